#include "platform/web/WebBrowser.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QUrl>
#include <unistd.h>

#include "platform/toolkit/Guarded.h"
#include "platform/files/Cp1251.h"
#include "platform/files/Error.h"
#include "platform/web/LocalPages.h"

void prepareViewProcess()
{
    // Chromium refuses to start its sandbox as root; ordinary users keep it.
    if (geteuid() == 0 && qEnvironmentVariableIsEmpty("QTWEBENGINE_DISABLE_SANDBOX"))
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    // The view's pages reach a screen reader; the engine builds their tree only while one is listening.
    if (!qEnvironmentVariableIsSet("QTWEBENGINE_ENABLE_LINUX_ACCESSIBILITY"))
        qputenv("QTWEBENGINE_ENABLE_LINUX_ACCESSIBILITY", "1");
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    // The engine takes schemes only before its first view, whoever makes it.
    registerLocalPageScheme();
}

void registerViewClasses() { RegisterClass<TWebBrowser>("TWebBrowser"); }

QUrl addressToUrl(const std::string& address)
{
    QString text = fromAnsi(address);
    QUrl url(text);
    // One letter before a colon is a drive, not a scheme.
    if (!url.isValid() || url.scheme().size() <= 1)
        url = QUrl::fromLocalFile(QDir::current().absoluteFilePath(text));
    // The engine would answer a folder with a redirect of its own and a listing: two navigations where a
    // page gives one.
    if (text.isEmpty() || (url.isLocalFile() && QFileInfo(url.toLocalFile()).isDir()))
        return QUrl("data:text/html,");
    return url;
}

std::string processEndText(ProcessEnd how, int exitCode)
{
    const char* what = "";
    switch (how) {
    case ProcessEnd::normal:
        what = "ended";
        break;
    case ProcessEnd::abnormal:
        what = "ended abnormally";
        break;
    case ProcessEnd::crashed:
        what = "crashed";
        break;
    case ProcessEnd::killed:
        what = "was killed";
        break;
    }
    return std::string("The HTML view's page process ") + what + " (exit code " + std::to_string(exitCode) +
           "); opening a page starts it again";
}

namespace {
WebEngineFactory& factory()
{
    static WebEngineFactory current = createQtWebEngine;
    return current;
}
}  // namespace

void setWebEngineFactory(WebEngineFactory f) { factory() = f ? std::move(f) : WebEngineFactory(createQtWebEngine); }

TWebBrowser::TWebBrowser(TComponent* owner) : TControl(owner), engine_(factory()(this))
{
    auto fire = [this](TNotifyEvent TWebBrowser::* event) {
        return [this, event] {
            if (this->*event)
                guarded([this, event] { (this->*event)(this); });
        };
    };
    engine_->setEvents(
        {fire(&TWebBrowser::OnBeforeNavigate2), fire(&TWebBrowser::OnNavigateComplete2),
         fire(&TWebBrowser::OnDownloadComplete),
         [](ProcessEnd how, int exitCode) { guarded([&] { throw Error(processEndText(how, exitCode)); }); },
         fire(&TWebBrowser::OnGoBackRequest), fire(&TWebBrowser::OnGoForwardRequest),
         fire(&TWebBrowser::OnZoomChange)});
    // The view is a tab stop like any control; the focus goes into the page itself.
    setFocusPolicy(Qt::StrongFocus);
    setFocusProxy(engine_->widget());
}

TWebBrowser::~TWebBrowser() = default;

void TWebBrowser::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    engine_->widget()->setGeometry(rect());
}

const ClassInfo& TWebBrowser::classInfo() const
{
    static const ClassInfo info{
        "TWebBrowser",
        &TControl::staticClassInfo(),
        {
            prop::event<TWebBrowser>("OnBeforeNavigate2", &TWebBrowser::OnBeforeNavigate2),
            prop::event<TWebBrowser>("OnNavigateComplete2", &TWebBrowser::OnNavigateComplete2),
            prop::event<TWebBrowser>("OnDownloadComplete", &TWebBrowser::OnDownloadComplete),
        },
    };
    return info;
}
