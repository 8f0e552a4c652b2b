#include "common/BrowserFixture.h"

#include <QSettings>

#include "browser/IBrowser.h"
#include "browser/Navigation.h"
#include "browser/Startup.h"

BrowserFixture::BrowserFixture(bool realView) : savedConfigurationHome_(qgetenv("XDG_CONFIG_HOME"))
{
    // What the program keeps in the user's configuration folder stays in the test's folder.
    qputenv("XDG_CONFIG_HOME", QByteArray::fromStdString(folder.file("config")));
    // So does what Qt keeps there itself (the file dialog's state): it reads its folder once a process, and
    // would otherwise make the first test's folder again for a later one.
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, QString::fromStdString(folder.file("config")));
    if (!realView)
        setWebEngineFactory([](QWidget* parent) { return std::make_unique<ScriptedWebEngine>(parent); });
    start();
}

BrowserFixture::~BrowserFixture()
{
    application.reset();
    setWebEngineFactory(nullptr);
    if (savedConfigurationHome_.isNull())
        qunsetenv("XDG_CONFIG_HOME");
    else
        qputenv("XDG_CONFIG_HOME", savedConfigurationHome_);
}

void BrowserFixture::start()
{
    application = std::make_unique<TApplication>();
    application->setErrorBox(
        [this](const std::string& caption, const std::string& text) { errors.push_back({caption, text}); });
    startBrowser(*application);
}

void BrowserFixture::restart()
{
    // Without this, start() would build the second application while the first still lives.
    application.reset();
    start();
}

void BrowserFixture::writeConfiguration(const std::string& folder)
{
    std::string dir = folder.empty() ? this->folder.path() : folder;
    writeFile(dir + "/plrbrows.ini", dir + "/plrlst.htm\r\n" + dir + "\r\n");
}

// The cast throws std::bad_cast when the fixture was made with realView.
ScriptedWebEngine& BrowserFixture::view() { return dynamic_cast<ScriptedWebEngine&>(Form1->WebBrowser1->engine()); }

void BrowserFixture::startAndLoad()
{
    Form1->Show();
    view().firePageLoad();
}

void BrowserFixture::setCounters(int32_t historyDepth, int32_t forwardAllowance)
{
    Navigation = {historyDepth, forwardAllowance};
    applyBackRule(*Form1->BitBtn1);
    applyForwardRule(*Form1->BitBtn2);
}

BrowserFixture::MainWindowState BrowserFixture::mainWindowState()
{
    return {view().requests, Navigation.historyDepth, Navigation.forwardAllowance, Form1->BitBtn1->isEnabled(),
            Form1->BitBtn2->isEnabled()};
}
