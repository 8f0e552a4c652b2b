#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include "browser/Startup.h"
#include "common/PropertyDump.h"
#include "common/TempFolder.h"
#include "platform/Application.h"
#include "platform/Forms.h"
#include "platform/FormWriter.h"

namespace {

// A window of any definition, whose every handler name binds to a handler that does nothing.
class AnyWindow : public TForm {
public:
    AnyWindow(std::string className, std::string path) : TForm(std::move(className), std::move(path)) {}
    TNotifyEvent findHandler(const std::string&) const override
    {
        return [](TObject*) {};
    }
};

std::unique_ptr<AnyWindow> loadWindow(const std::string& path)
{
    QFile file(QString::fromStdString(path));
    if (!file.open(QIODevice::ReadOnly)) throw std::runtime_error("cannot read " + path);
    const DefObject definition = parseFormDefinition(file.readAll().toStdString(), path);
    auto window = std::make_unique<AnyWindow>(definition.className, path);
    window->loadDefinition();
    return window;
}

TEST(ShippedDefinitions, EachReadsWritesAndReadsBackToTheSameWindow)
{
    TApplication application;
    startControlUnits();
    TempFolder folder;
    QStringList definitions;
    const QDir sources(QStringLiteral(PELORA_SOURCE_DIR "/src"));
    for (const QString& unitFolder : sources.entryList(QDir::Dirs | QDir::NoDotAndDotDot))
        for (const QString& name : QDir(sources.filePath(unitFolder)).entryList({"*.form"}, QDir::Files))
            definitions << sources.filePath(unitFolder + "/" + name);
    ASSERT_FALSE(definitions.isEmpty());
    for (const QString& path : definitions) {
        SCOPED_TRACE(path.toStdString());
        auto original = loadWindow(path.toStdString());
        const std::string written = writeWindowDefinition(*original);
        // Under the same file name, so that an error would name the same unit.
        const std::string copy = folder.file(QFileInfo(path).fileName().toStdString());
        writeFile(copy, written);
        auto reread = loadWindow(copy);
        EXPECT_EQ(dumpTree(*reread), dumpTree(*original));
        EXPECT_EQ(writeWindowDefinition(*reread), written);
    }
}

}  // namespace
