/*
 * Divides its area between a page view and a find bar along the bottom edge, anew at each resize.
 */
#include "platform/web/ViewFrame.h"

#include "platform/web/FindBar.h"

ViewFrame::ViewFrame(QWidget* parent) : QWidget(parent) {}

void ViewFrame::setParts(QWidget* view, FindBar* bar)
{
    view_ = view;
    bar_ = bar;
    setFocusProxy(view);
    arrange();
}

void ViewFrame::arrange()
{
    if (!view_ || !bar_)
        return;
    const int barHeight = bar_->sizeHint().height();
    // A bar 30 pixels high needs a frame of at least 60; at 59 it hides though still open.
    const bool fits = height() >= 2 * barHeight;
    bar_->setVisible(bar_->isOpen() && fits);
    if (!bar_->isVisible())
        return view_->setGeometry(rect());
    view_->setGeometry(0, 0, width(), height() - barHeight);
    bar_->setGeometry(0, height() - barHeight, width(), barHeight);
}

void ViewFrame::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    arrange();
}
