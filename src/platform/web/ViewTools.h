#pragma once
#include <QObject>
#include <QPoint>
#include <QString>
#include <functional>

class FindBar;
class QMenu;
class QWebEngineView;
class QWidget;
class ViewFrame;

// The reader's tools of the view, beside its navigation: the find bar under the page, the zoom, printing and
// saving as PDF, the view's own menu, and the keys and mouse buttons that reach them. Back and Forward by
// key or button are handed on for the owner to decide; the view itself never moves on them.
class ViewTools {
public:
    struct Hooks {
        std::function<void()> back, forward, zoomChanged;
        // F3 or Shift+F3 with the find bar closed: steps through the page's own marks, false when it has none.
        std::function<bool(bool backward)> stepMarks;
    };

    ViewTools(QWidget* parent, Hooks hooks);
    ~ViewTools();
    ViewTools(const ViewTools&) = delete;
    ViewTools& operator=(const ViewTools&) = delete;

    // The view and its find bar, laid out together.
    QWidget* widget();
    QWebEngineView& view() { return *view_; }

    int zoom() const { return zoom_; }
    void setZoom(int percent);
    // Another page is shown: it gets the reader's zoom.
    void pageChanged();
    // A page has loaded: the open find bar finds its text in it.
    void pageLoaded();
    // What the view's menu holds beyond its own, added as it opens.
    void extendMenu(std::function<void(QMenu&)> more) { moreMenu_ = std::move(more); }

private:
    void changeZoom(int percent);
    void applyZoom();
    void openFindBar();
    void findAgainOrOpen(bool backward);
    void find(const QString& text, bool backward);
    void findClosed();
    void showMenu(QPoint at);

    Hooks hooks_;
    ViewFrame* frame_;
    QWebEngineView* view_;
    FindBar* findBar_;
    int zoom_;
    // The focus last left the page because the engine hid the widget it drew the page in.
    bool pageWidgetHidFocus_ = false;
    QMetaObject::Connection focusWatch_;
    std::function<void(QMenu&)> moreMenu_;
};
