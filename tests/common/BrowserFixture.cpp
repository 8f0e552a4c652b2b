#include "common/BrowserFixture.h"

#include "browser/IBrowser.h"
#include "browser/Startup.h"

BrowserFixture::BrowserFixture(bool realView)
{
    if (!realView) setWebEngineFactory([](QWidget* parent) { return std::make_unique<ScriptedWebEngine>(parent); });
    application = std::make_unique<TApplication>();
    application->setErrorBox([this](const std::string& caption, const std::string& text) { errors.push_back({caption, text}); });
    startBrowser(*application);
}

BrowserFixture::~BrowserFixture()
{
    application.reset();
    setWebEngineFactory(nullptr);
}

void BrowserFixture::writeConfiguration(const std::string& folder)
{
    std::string dir = folder.empty() ? this->folder.path() : folder;
    writeFile(dir + "/plrbrows.ini", dir + "/plrlst.htm\r\n" + dir + "\r\n");
}

ScriptedWebEngine& BrowserFixture::view() { return dynamic_cast<ScriptedWebEngine&>(Form1->WebBrowser1->engine()); }

void BrowserFixture::startAndLoad()
{
    Form1->Show();
    view().firePageLoad();
}
