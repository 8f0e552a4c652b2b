#pragma once
#include <string>
#include <vector>

#include "platform/web/WebBrowser.h"

// A view for tests: records requests and sends the events that a test asks for, in the order asked.
class ScriptedWebEngine : public WebEngine {
public:
    explicit ScriptedWebEngine(QWidget* parent);
    QWidget* widget() override { return widget_; }
    void navigate(const std::string& address) override;
    void goBack() override;
    void goForward() override;
    int zoom() const override { return zoom_; }
    void setZoom(int percent) override { zoom_ = percent; }
    void markLinkedPages(const std::string& address, WordMarker marker) override
    {
        markedLinksOf = address;
        marker_ = std::move(marker);
    }

    // The page whose links lead to marked pages, and its marker.
    std::string markedLinksOf;
    const WordMarker& marker() const { return marker_; }

    // "open <address>", "back", "forward", in order.
    std::vector<std::string> requests;
    // The next request fails with this text.
    std::string failNext;

    void fireBeforeNavigate() { events_.beforeNavigate(); }
    void fireNavigateComplete() { events_.navigateComplete(); }
    void fireDownloadComplete() { events_.downloadComplete(); }
    void fireProcessEnded(ProcessEnd how, int exitCode) { events_.processEnded(how, exitCode); }
    void fireBackRequested() { events_.backRequested(); }
    void fireForwardRequested() { events_.forwardRequested(); }
    void fireZoomChanged(int percent)
    {
        zoom_ = percent;
        events_.zoomChanged();
    }
    // One before-navigation, one navigation-complete and one download-complete, as for a page without frames.
    void firePageLoad();

private:
    void request(const std::string& what);
    QWidget* widget_;
    int zoom_ = 100;
    WordMarker marker_;
};
