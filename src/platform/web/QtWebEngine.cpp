#include <QChildEvent>
#include <QDateTime>
#include <QTimer>
#include <QWebEngineHistory>
#include <QWebEngineLoadingInfo>
#include <QWebEngineNewWindowRequest>
#include <QWebEnginePage>
#include <QWebEngineSettings>
#include <QWebEngineView>

#include "platform/files/Error.h"
#include "platform/web/DialogLimit.h"
#include "platform/web/LocalPages.h"
#include "platform/web/PageMarks.h"
#include "platform/web/PageRequests.h"
#include "platform/web/ProgramPageTarget.h"
#include "platform/web/ViewTools.h"
#include "platform/web/ReaderMemory.h"
#include "platform/web/WebBrowser.h"

namespace {

// Every navigation request, of the page and of each frame, is before-navigation; a redirect goes on with
// the navigation already reported. None is refused but one of the page whose address is not the one to
// open, which is opened instead and reported then; one under another origin than its file's is sent to its
// own by the page guard. A link meant for another window opens here, as a navigation of this page, when
// the reader clicked it; a window that a script asks for by itself is refused, and costs nothing. A page's
// dialogs are limited.
class ReportingPage : public QWebEnginePage {
public:
    ReportingPage(QObject* parent, std::function<void(bool isMainFrame)> beforeNavigate)
        : QWebEnginePage(parent), beforeNavigate_(std::move(beforeNavigate)), marks_(new PageMarks(*this))
    {
        connect(this, &QWebEnginePage::newWindowRequested, this, [this](QWebEngineNewWindowRequest& request) {
            if (request.isUserInitiated())
                load(servedUrl(fileUrl(request.requestedUrl())));
        });
        connect(this, &QWebEnginePage::loadStarted, this, [this] { dialogs_.reset(); });
    }

protected:
    bool acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame) override
    {
        if (type == NavigationTypeRedirect)
            return true;
        if (isMainFrame)
            marks_->navigationRequested(url, type == NavigationTypeLinkClicked);
        // A file address opens served, and a file that is not there its file address, where the engine
        // shows its own page.
        if (isMainFrame && type != NavigationTypeBackForward && (servedUrl(url) != url || servesMissingFile(url))) {
            refused_ = url;
            QTimer::singleShot(0, this, [this, own = servedUrl(fileUrl(url))] { load(own); });
            return false;
        }
        beforeNavigate_(isMainFrame);
        return true;
    }

    void javaScriptAlert(const QUrl& origin, const QString& text) override
    {
        if (dialogAllowed())
            QWebEnginePage::javaScriptAlert(origin, text);
    }

    bool javaScriptConfirm(const QUrl& origin, const QString& text) override
    {
        return dialogAllowed() && QWebEnginePage::javaScriptConfirm(origin, text);
    }

    bool javaScriptPrompt(const QUrl& origin, const QString& text, const QString& value, QString* result) override
    {
        return dialogAllowed() && QWebEnginePage::javaScriptPrompt(origin, text, value, result);
    }

public:
    PageMarks& marks() { return *marks_; }

    // Whether a load's end is that of the navigation refused above, which newer engines report as a load
    // of its own: it is no page of ours.
    bool endsRefusedNavigation(const QWebEngineLoadingInfo& load)
    {
        if (load.status() == QWebEngineLoadingInfo::LoadSucceededStatus || load.url() != refused_)
            return false;
        refused_.clear();
        return true;
    }

private:
    bool dialogAllowed() { return dialogs_.allows(QDateTime::currentMSecsSinceEpoch()); }

    std::function<void(bool)> beforeNavigate_;
    QUrl refused_;
    DialogLimit dialogs_;
    PageMarks* marks_;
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
    case QWebEnginePage::NormalTerminationStatus:
        return ProcessEnd::normal;
    case QWebEnginePage::AbnormalTerminationStatus:
        return ProcessEnd::abnormal;
    case QWebEnginePage::CrashedTerminationStatus:
        return ProcessEnd::crashed;
    case QWebEnginePage::KilledTerminationStatus:
        return ProcessEnd::killed;
    }
    return ProcessEnd::abnormal;
}

class QtWebEngine : public WebEngine {
public:
    explicit QtWebEngine(QWidget* parent)
        : tools_(parent, {[this] { request(events_.backRequested); }, [this] { request(events_.forwardRequested); },
                          [this] { request(events_.zoomChanged); },
                          [this](bool backward) { return page_->marks().step(backward); }}),
          view_(&tools_.view())
    {
        auto* page = page_ = new ReportingPage(view_, [this](bool isMainFrame) {
            if (isMainFrame)
                committed_ = false;
            if (events_.beforeNavigate)
                events_.beforeNavigate();
        });
        view_->setPage(page);
        new PageName(view_);
        serveLocalPages(*page->profile());
        guardPageRequests(*page->profile());
        nameProgramPagesMain(*page);
        // The archive's pages are 8-bit text in the system code page.
        page->settings()->setDefaultTextEncoding(QStringLiteral("windows-1251"));
        memory_ = std::make_unique<ReaderMemory>(*view_);
        tools_.extendMenu([memory = memory_.get()](QMenu& menu) { memory->addMenuItems(menu); });
        QObject::connect(page, &QWebEnginePage::urlChanged, view_, [this] {
            tools_.pageChanged();
            navigationComplete();
        });
        QObject::connect(page, &QWebEnginePage::loadingChanged, view_, [this, page](const QWebEngineLoadingInfo& load) {
            if (load.status() == QWebEngineLoadingInfo::LoadStartedStatus || page->endsRefusedNavigation(load))
                return;
            const bool ok = load.status() == QWebEngineLoadingInfo::LoadSucceededStatus;
            tools_.pageLoaded();
            if (ok)
                page->marks().pageLoaded();
            // Opening the address already shown changes no address, so nothing else told of its end.
            if (ok && !committed_)
                navigationComplete();
            if (events_.downloadComplete)
                events_.downloadComplete();
        });
        // The engine starts a new page process for the next page opened.
        QObject::connect(page, &QWebEnginePage::renderProcessTerminated, view_,
                         [this](QWebEnginePage::RenderProcessTerminationStatus status, int exitCode) {
                             processGone_ = true;
                             if (events_.processEnded)
                                 events_.processEnded(processEnd(status), exitCode);
                         });
    }

    QWidget* widget() override { return tools_.widget(); }
    void navigate(const std::string& address) override
    {
        start([this, url = servedUrl(addressToUrl(address))] { view_->load(url); });
    }

    void goBack() override
    {
        if (!view_->history()->canGoBack())
            throw Error("Unspecified error");
        start([this] { view_->back(); });
    }

    void goForward() override
    {
        if (!view_->history()->canGoForward())
            throw Error("Unspecified error");
        start([this] { view_->forward(); });
    }

    int zoom() const override { return tools_.zoom(); }
    void setZoom(int percent) override { tools_.setZoom(percent); }
    void markLinkedPages(const std::string& address, WordMarker marker) override
    {
        page_->marks().markLinkedPages(addressToUrl(address), std::move(marker));
    }

private:
    static void request(const std::function<void()>& event)
    {
        if (event)
            event();
    }

    // With its page process gone, the engine reports the next navigation from inside the call that starts
    // it, before the caller has changed its counters; queued, it comes after them, as it always does.
    void start(const std::function<void()>& navigation)
    {
        if (!processGone_)
            return navigation();
        QTimer::singleShot(0, view_, [this, navigation] {
            processGone_ = false;
            navigation();
        });
    }

    void navigationComplete()
    {
        committed_ = true;
        if (events_.navigateComplete)
            events_.navigateComplete();
    }

    ViewTools tools_;
    QWebEngineView* view_;
    // Gone before the view, which it keeps the place of.
    std::unique_ptr<ReaderMemory> memory_;
    // Whether the page's latest navigation has reported its completion.
    bool committed_ = false;
    // From the end of the page process to the next navigation.
    bool processGone_ = false;
    ReportingPage* page_ = nullptr;
};

}  // namespace

std::unique_ptr<WebEngine> createQtWebEngine(QWidget* parent)
{
    // The engine takes schemes only before its first view.
    registerLocalPageScheme();
    return std::make_unique<QtWebEngine>(parent);
}
