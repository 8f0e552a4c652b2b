/*
 * Shows web pages in a Qt WebEngine view behind the WebEngine interface. Navigation calls go to
 * the view, while the page's signals and its navigation hook come back as the callbacks in
 * events_. Those callbacks are looked up when each event occurs, so they can be set or replaced
 * after construction, and an unset one is skipped.
 */
#include <QWebEngineHistory>
#include <QWebEnginePage>
#include <QWebEngineSettings>
#include <QWebEngineView>

#include "platform/Error.h"
#include "platform/WebBrowser.h"

namespace {

// Every navigation request, of the page and of each frame, is before-navigation; none is refused.
class ReportingPage : public QWebEnginePage {
public:
    ReportingPage(QObject* parent, std::function<void()> beforeNavigate)
        : QWebEnginePage(parent), beforeNavigate_(std::move(beforeNavigate))
    {
    }

protected:
    bool acceptNavigationRequest(const QUrl&, NavigationType, bool) override
    {
        beforeNavigate_();
        // True lets the navigation go ahead, after the callback has run.
        return true;
    }

private:
    std::function<void()> beforeNavigate_;
};

class QtWebEngine : public WebEngine {
public:
    explicit QtWebEngine(QWidget* parent) : view_(new QWebEngineView(parent))
    {
        // The view is the page's parent, so the page lives as long as the view that shows it.
        auto* page = new ReportingPage(view_, [this] {
            if (events_.beforeNavigate) events_.beforeNavigate();
        });
        view_->setPage(page);
        // The archive's pages are 8-bit text in the system code page.
        page->settings()->setDefaultTextEncoding(QStringLiteral("windows-1251"));
        QObject::connect(page, &QWebEnginePage::urlChanged, view_, [this] {
            if (events_.navigateComplete) events_.navigateComplete();
        });
        // The success flag of loadFinished is not passed on: a failed load also ends in
        // downloadComplete.
        QObject::connect(page, &QWebEnginePage::loadFinished, view_, [this] {
            if (events_.downloadComplete) events_.downloadComplete();
        });
    }

    QWidget* widget() override { return view_; }
    void navigate(const std::string& address) override { view_->load(addressToUrl(address)); }

    void goBack() override
    {
        // Qt would quietly do nothing at the end of the history; here the caller gets an error
        // instead.
        if (!view_->history()->canGoBack()) throw Error("Unspecified error");
        view_->back();
    }

    void goForward() override
    {
        if (!view_->history()->canGoForward()) throw Error("Unspecified error");
        view_->forward();
    }

private:
    QWebEngineView* view_;
};

}  // namespace

std::unique_ptr<WebEngine> createQtWebEngine(QWidget* parent) { return std::make_unique<QtWebEngine>(parent); }
