#include "platform/web/ViewTools.h"

#include <QApplication>
#include <QMenu>
#include <QWebEngineFindTextResult>
#include <QWebEngineView>

#include "platform/web/FindBar.h"
#include "platform/web/PagePrinting.h"
#include "platform/web/ViewFrame.h"
#include "platform/web/ViewInput.h"
#include "platform/web/ViewMenu.h"
#include "platform/web/ZoomSteps.h"

namespace {
void run(const std::function<void()>& hook)
{
    if (hook)
        hook();
}
}  // namespace

ViewTools::ViewTools(QWidget* parent, Hooks hooks)
    : hooks_(std::move(hooks)), frame_(new ViewFrame(parent)), view_(new QWebEngineView(frame_)),
      findBar_(new FindBar(
          frame_, {[this](const QString& text, bool backward) { find(text, backward); }, [this] { findClosed(); }})),
      zoom_(kNormalZoom)
{
    frame_->setParts(view_, findBar_);
    bindViewInput(
        *view_, {[this] { run(hooks_.back); }, [this] { run(hooks_.forward); }, [this] { changeZoom(zoomedIn(zoom_)); },
                 [this] { changeZoom(zoomedOut(zoom_)); }, [this] { changeZoom(kNormalZoom); },
                 [this] { openFindBar(); }, [this] { findAgainOrOpen(false); }, [this] { findAgainOrOpen(true); },
                 [this] { printPage(*view_); }, [this] { savePageAsPdf(*view_); }});
    // The view's own menu, with nothing in it that would move the view behind its owner's back.
    view_->setContextMenuPolicy(Qt::CustomContextMenu);
    QObject::connect(view_, &QWidget::customContextMenuRequested, view_, [this](QPoint at) { showMenu(at); });
    // The engine may hide the widget it draws a page in and draw the next page in a new one; Qt then hands
    // the focus to the next control of the window, which the reader did not choose.
    focusWatch_ = QObject::connect(qApp, &QApplication::focusChanged, view_, [this](QWidget* old, QWidget*) {
        pageWidgetHidFocus_ = old && view_->isAncestorOf(old) && !old->isVisible();
    });
}

// The view outlives its tools, and its end moves the focus too.
ViewTools::~ViewTools() { QObject::disconnect(focusWatch_); }

QWidget* ViewTools::widget() { return frame_; }

void ViewTools::setZoom(int percent)
{
    zoom_ = boundedZoom(percent);
    applyZoom();
}

void ViewTools::pageChanged() { applyZoom(); }

void ViewTools::pageLoaded()
{
    applyZoom();
    // A page that loaded has the keyboard, as after a plain link, unless the reader gave it to another
    // control. It is given anew, so that the engine hears of it: it may have drawn the page in a widget of
    // its own that nothing gave the focus, or, after a link that asked for a window, think the page has none.
    QWidget* focus = QApplication::focusWidget();
    QWidget* page = view_->focusProxy();
    if (page && view_->isVisible() && (!focus || view_->isAncestorOf(focus) || pageWidgetHidFocus_)) {
        if (page->hasFocus())
            page->clearFocus();
        page->setFocus(Qt::OtherFocusReason);
    }
    pageWidgetHidFocus_ = false;
    if (findBar_->isOpen())
        findBar_->findAgain(false);
}

void ViewTools::changeZoom(int percent)
{
    if (percent == zoom_)
        return;
    setZoom(percent);
    run(hooks_.zoomChanged);
}

// The engine keeps a zoom per site; the reader's holds for every page the view shows.
void ViewTools::applyZoom()
{
    const qreal factor = zoom_ / 100.0;
    if (!qFuzzyCompare(view_->zoomFactor(), factor))
        view_->setZoomFactor(factor);
}

void ViewTools::openFindBar()
{
    findBar_->open();
    frame_->arrange();
}

void ViewTools::findAgainOrOpen(bool backward)
{
    if (findBar_->isOpen())
        findBar_->findAgain(backward);
    else if (!hooks_.stepMarks || !hooks_.stepMarks(backward))
        openFindBar();
}

// The engine finds in the page and in its frames, letters in any case, and marks every match.
void ViewTools::find(const QString& text, bool backward)
{
    view_->findText(text, backward ? QWebEnginePage::FindBackward : QWebEnginePage::FindFlags(),
                    [bar = findBar_](const QWebEngineFindTextResult& found) {
                        bar->showResult(found.activeMatch(), found.numberOfMatches());
                    });
}

// Finding nothing takes the marks away.
void ViewTools::findClosed()
{
    view_->findText(QString());
    frame_->arrange();
    view_->setFocus();
}

void ViewTools::showMenu(QPoint at)
{
    QMenu* menu = createViewMenu(*view_, {[this] { openFindBar(); }, [this] { printPage(*view_); }});
    if (moreMenu_)
        moreMenu_(*menu);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(view_->mapToGlobal(at));
}
