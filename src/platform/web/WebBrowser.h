#pragma once
#include <QWidget>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/toolkit/Controls.h"
#include "platform/web/WordMarker.h"

class QUrl;

// Prepares the process for the engine, before the application object exists: its sandbox, its
// accessibility, its shared graphics contexts.
void prepareViewProcess();

// Registers the view control with the window-definition reader; the toolkit itself does not know it.
void registerViewClasses();

// How the view's page process ended, and the text that reports it.
enum class ProcessEnd { normal, abnormal, crashed, killed };
std::string processEndText(ProcessEnd how, int exitCode);

// What the HTML view is behind TWebBrowser: open an address, go back, go forward, three events, and the
// end of its page process. A failure of the view raises Error.
class WebEngine {
public:
    struct Events {
        std::function<void()> beforeNavigate, navigateComplete, downloadComplete;
        std::function<void(ProcessEnd how, int exitCode)> processEnded;
        // The reader asks for Back or Forward by a key or a mouse button of the view.
        std::function<void()> backRequested, forwardRequested;
        // The reader changed the zoom.
        std::function<void()> zoomChanged;
    };
    virtual ~WebEngine() = default;
    virtual QWidget* widget() = 0;
    // The address is 8-bit text: a file path (relative ones against the current folder) or a URL.
    virtual void navigate(const std::string& address) = 0;
    virtual void goBack() = 0;
    virtual void goForward() = 0;
    // The zoom in percent, for every page that follows.
    virtual int zoom() const = 0;
    virtual void setZoom(int percent) = 0;
    // A page that the reader opens by a link of the page at address (8-bit, as for navigate) gets the words
    // that marker finds marked, which F3 and Shift+F3 step through while the find bar is closed; an empty
    // marker marks nothing. Holds for that page's links until it is called again.
    virtual void markLinkedPages(const std::string& address, WordMarker marker) = 0;
    void setEvents(Events events) { events_ = std::move(events); }

protected:
    Events events_;
};

// The HTML view on Qt WebEngine.
std::unique_ptr<WebEngine> createQtWebEngine(QWidget* parent);
// The address as the view opens it: URLs as they are, paths as local files; an empty address and a folder
// give a blank page.
QUrl addressToUrl(const std::string& address);

// Which view new TWebBrowser controls get; tests install the scripted one.
using WebEngineFactory = std::function<std::unique_ptr<WebEngine>(QWidget* parent)>;
void setWebEngineFactory(WebEngineFactory factory);

// The HTML view control with its three events. The end of the view's page process goes to the error box.
class TWebBrowser : public QWidget, public TControl {
    Q_OBJECT
public:
    explicit TWebBrowser(TComponent* owner);
    ~TWebBrowser() override;
    QWidget* widget() override { return this; }

    void Navigate(const std::string& address) { engine_->navigate(address); }
    void GoBack() { engine_->goBack(); }
    void GoForward() { engine_->goForward(); }
    int Zoom() const { return engine_->zoom(); }
    void setZoom(int percent) { engine_->setZoom(percent); }
    void MarkLinkedPages(const std::string& address, WordMarker marker)
    {
        engine_->markLinkedPages(address, std::move(marker));
    }
    WebEngine& engine() { return *engine_; }

    TNotifyEvent OnBeforeNavigate2, OnNavigateComplete2, OnDownloadComplete;
    // Back and Forward asked for by the view's keys and mouse buttons; the view itself does not move.
    TNotifyEvent OnGoBackRequest, OnGoForwardRequest;
    // The reader changed the zoom by a key or the wheel.
    TNotifyEvent OnZoomChange;

    const ClassInfo& classInfo() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    std::unique_ptr<WebEngine> engine_;
};
