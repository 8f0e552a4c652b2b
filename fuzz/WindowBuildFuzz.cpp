// Building a window from any definition that parses: its components are made and every line is applied
// through the setters, or an Error is raised; nothing else escapes and nothing crashes. Every handler
// name is known, so that definitions reach the lines after their events.
#include <QApplication>
#include <memory>

#include "FuzzInput.h"
#include "common/ScriptedWebEngine.h"
#include "controls/acEdit.h"
#include "platform/toolkit/Application.h"
#include "platform/files/Error.h"
#include "platform/toolkit/FormDefinition.h"
#include "platform/toolkit/FormReader.h"
#include "platform/toolkit/Forms.h"
#include "platform/web/WebBrowser.h"

namespace {

class AnyHandlerHost : public FormReaderHost {
public:
    explicit AnyHandlerHost(std::string className) : className_(std::move(className)) {}
    const std::string& formClassName() const override { return className_; }
    TNotifyEvent findHandler(const std::string&) const override
    {
        return [](TObject*) {};
    }
    void bindField(const std::string&, TComponent*) override {}

private:
    std::string className_;
};

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "fuzz_WindowBuild";
    static char* argv[] = {name, nullptr};
    // Both live for the whole run.
    new QApplication(argc, argv);
    auto* application = new TApplication();
    application->setErrorBox([](const std::string&, const std::string& text) {
        reportMismatch("no handler runs while a window is built", "", text);
    });
    registerEditClasses();
    setWebEngineFactory([](QWidget* parent) { return std::make_unique<ScriptedWebEngine>(parent); });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    DefObject definition;
    try {
        definition = parseFormDefinition(inputText(data, size), "fuzz.form");
    } catch (const Error&) {
        return -1;  // the parser's own target covers these
    }
    AnyHandlerHost host(definition.className);
    TForm window(definition.className, "");
    try {
        readWindowDefinition(window, host, definition, "fuzz.form");
    } catch (const Error&) {
    }
    return 0;
}
