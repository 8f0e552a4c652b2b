#include <QChildEvent>
#include <QTimer>
#include <QWebEngineHistory>
#include <QWebEnginePage>
#include <QWebEngineSettings>
#include <QWebEngineView>

#include "platform/files/Error.h"
#include "platform/web/LocalPages.h"
#include "platform/web/ViewTools.h"
#include "platform/web/ReaderMemory.h"
#include "platform/web/WebBrowser.h"

namespace {

// Stands in for the new window that a link asks for when its target names no frame of its page: it takes
// the first address the window would open and hands it on instead of loading it.
class NewWindowCatcher : public QWebEnginePage {
public:
    NewWindowCatcher(QWebEnginePage* opener, std::function<void(const QUrl&)> open)
        : QWebEnginePage(opener->profile(), opener), open_(std::move(open))
    {
    }

protected:
    bool acceptNavigationRequest(const QUrl& url, NavigationType, bool) override
    {
        // Not from inside the engine's own navigation call.
        QTimer::singleShot(0, parent(), [open = open_, url] { open(url); });
        deleteLater();
        return false;
    }

private:
    std::function<void(const QUrl&)> open_;
};

// Every navigation request, of the page and of each frame, is before-navigation; none is refused. A link
// meant for another window opens here, as a navigation of this page.
class ReportingPage : public QWebEnginePage {
public:
    ReportingPage(QObject* parent, std::function<void(bool isMainFrame)> beforeNavigate)
        : QWebEnginePage(parent), beforeNavigate_(std::move(beforeNavigate))
    {
    }

protected:
    bool acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame) override
    {
        // A link to a file that is not there opens its file address, where the engine shows its own page.
        if (isMainFrame && type != NavigationTypeBackForward && servesMissingFile(url)) {
            QTimer::singleShot(0, this, [this, file = fileUrl(url)] { load(file); });
            return false;
        }
        beforeNavigate_(isMainFrame);
        return true;
    }

    QWebEnginePage* createWindow(WebWindowType) override
    {
        return new NewWindowCatcher(this, [this](const QUrl& url) { load(url); });
    }

private:
    std::function<void(bool)> beforeNavigate_;
};

// A screen reader hears the view, and the widget of the engine inside it that takes the focus, as the page.
class PageName : public QObject {
public:
    explicit PageName(QWidget* view) : QObject(view)
    {
        view->setAccessibleName(name());
        view->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        // Polished, the engine's widget is whole and not yet shown.
        if (event->type() == QEvent::ChildPolished)
            if (auto* child = qobject_cast<QWidget*>(static_cast<QChildEvent*>(event)->child()))
                child->setAccessibleName(name());
        return false;
    }

private:
    static QString name() { return QStringLiteral("Страница"); }
};

ProcessEnd processEnd(QWebEnginePage::RenderProcessTerminationStatus status)
{
    switch (status) {
    case QWebEnginePage::NormalTerminationStatus: return ProcessEnd::normal;
    case QWebEnginePage::AbnormalTerminationStatus: return ProcessEnd::abnormal;
    case QWebEnginePage::CrashedTerminationStatus: return ProcessEnd::crashed;
    case QWebEnginePage::KilledTerminationStatus: return ProcessEnd::killed;
    }
    return ProcessEnd::abnormal;
}

class QtWebEngine : public WebEngine {
public:
    explicit QtWebEngine(QWidget* parent)
        : tools_(parent, {[this] { request(events_.backRequested); }, [this] { request(events_.forwardRequested); },
                          [this] { request(events_.zoomChanged); }}),
          view_(&tools_.view())
    {
        auto* page = new ReportingPage(view_, [this](bool isMainFrame) {
            if (isMainFrame) committed_ = false;
            if (events_.beforeNavigate) events_.beforeNavigate();
        });
        view_->setPage(page);
        new PageName(view_);
        serveLocalPages(*page->profile());
        // The archive's pages are 8-bit text in the system code page.
        page->settings()->setDefaultTextEncoding(QStringLiteral("windows-1251"));
        memory_ = std::make_unique<ReaderMemory>(*view_);
        tools_.extendMenu([memory = memory_.get()](QMenu& menu) { memory->addMenuItems(menu); });
        QObject::connect(page, &QWebEnginePage::urlChanged, view_, [this] {
            tools_.pageChanged();
            navigationComplete();
        });
        QObject::connect(page, &QWebEnginePage::loadFinished, view_, [this](bool ok) {
            tools_.pageLoaded();
            // Opening the address already shown changes no address, so nothing else told of its end.
            if (ok && !committed_) navigationComplete();
            if (events_.downloadComplete) events_.downloadComplete();
        });
        // The engine starts a new page process for the next page opened.
        QObject::connect(page, &QWebEnginePage::renderProcessTerminated, view_,
                         [this](QWebEnginePage::RenderProcessTerminationStatus status, int exitCode) {
                             processGone_ = true;
                             if (events_.processEnded) events_.processEnded(processEnd(status), exitCode);
                         });
    }

    QWidget* widget() override { return tools_.widget(); }
    void navigate(const std::string& address) override
    {
        start([this, url = servedUrl(addressToUrl(address))] { view_->load(url); });
    }

    void goBack() override
    {
        if (!view_->history()->canGoBack()) throw Error("Unspecified error");
        start([this] { view_->back(); });
    }

    void goForward() override
    {
        if (!view_->history()->canGoForward()) throw Error("Unspecified error");
        start([this] { view_->forward(); });
    }

    int zoom() const override { return tools_.zoom(); }
    void setZoom(int percent) override { tools_.setZoom(percent); }

private:
    static void request(const std::function<void()>& event)
    {
        if (event) event();
    }

    // With its page process gone, the engine reports the next navigation from inside the call that starts
    // it, before the caller has changed its counters; queued, it comes after them, as it always does.
    void start(const std::function<void()>& navigation)
    {
        if (!processGone_) return navigation();
        QTimer::singleShot(0, view_, [this, navigation] {
            processGone_ = false;
            navigation();
        });
    }

    void navigationComplete()
    {
        committed_ = true;
        if (events_.navigateComplete) events_.navigateComplete();
    }

    ViewTools tools_;
    QWebEngineView* view_;
    // Gone before the view, which it keeps the place of.
    std::unique_ptr<ReaderMemory> memory_;
    // Whether the page's latest navigation has reported its completion.
    bool committed_ = false;
    // From the end of the page process to the next navigation.
    bool processGone_ = false;
};

}  // namespace

std::unique_ptr<WebEngine> createQtWebEngine(QWidget* parent)
{
    // The engine takes schemes only before its first view.
    registerLocalPageScheme();
    return std::make_unique<QtWebEngine>(parent);
}
