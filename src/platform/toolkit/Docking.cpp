#include "platform/toolkit/Docking.h"

#include <QApplication>
#include <QDockWidget>
#include <QMouseEvent>
#include <QPointer>
#include <QRubberBand>
#include <algorithm>
#include <memory>
#include <optional>

#include "platform/toolkit/Application.h"
#include "platform/toolkit/Forms.h"

namespace {

// Follows one window: drags of its client area, and its showing and hiding while docked.
class DockController : public QObject {
    Q_OBJECT
public:
    explicit DockController(TForm& form) : QObject(&form), form_(form)
    {
        form.clientArea()->installEventFilter(this);
        form.installEventFilter(this);
    }

    ~DockController() override
    {
        if (frame_)
            frame_->deleteLater();
    }

    QDockWidget* frame() const { return frame_; }

    // The window leaves the site it is docked in and waits hidden, a window of its own again.
    void release()
    {
        if (frame_)
            takeOutOfFrame();
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == form_.clientArea())
            return dragEvent(event);
        if (watched == &form_ && frame_ && !form_.reparenting())
            followForm(event);
        if (watched == room_ && frame_ && (event->type() == QEvent::Resize || event->type() == QEvent::Move))
            fitIntoRoom(frame_->pos());
        if (watched == site_ && event->type() == QEvent::Hide && frame_ && !site_->isVisible()) {
            // The main window does not vanish with a window it is docked in: it floats again.
            undock(form_.mapToGlobal(QPoint(0, 0)));
            return false;
        }
        if (watched == frame_ && event->type() == QEvent::Close) {
            // The frame's close button closes the window itself, with its close handling.
            event->ignore();
            form_.Close();
            return true;
        }
        return false;
    }

private:
    bool draggable() const { return form_.DragKind() == dkDock && form_.DragMode() == dmAutomatic; }

    // The client area's own background starts a drag; its controls keep their clicks.
    bool dragEvent(QEvent* event)
    {
        switch (event->type()) {
        case QEvent::MouseButtonPress: {
            auto* mouse = static_cast<QMouseEvent*>(event);
            if (!draggable() || mouse->button() != Qt::LeftButton ||
                form_.clientArea()->childAt(mouse->position().toPoint()))
                return false;
            pressedAt_ = mouse->globalPosition().toPoint();
            grabOffset_ = *pressedAt_ - form_.clientArea()->mapToGlobal(QPoint(0, 0));
            return true;
        }
        case QEvent::MouseMove: {
            if (!pressedAt_)
                return false;
            const QPoint at = static_cast<QMouseEvent*>(event)->globalPosition().toPoint();
            if (!outline_ && (at - *pressedAt_).manhattanLength() >= QApplication::startDragDistance())
                outline_ = std::make_unique<QRubberBand>(QRubberBand::Rectangle);
            if (outline_) {
                outline_->setGeometry(QRect(at - grabOffset_, form_.clientArea()->size()));
                outline_->show();
            }
            return true;
        }
        case QEvent::MouseButtonRelease: {
            if (!pressedAt_)
                return false;
            const bool dragged = outline_ != nullptr;
            outline_.reset();
            pressedAt_.reset();
            if (dragged)
                drop(static_cast<QMouseEvent*>(event)->globalPosition().toPoint());
            return true;
        }
        default:
            return false;
        }
    }

    void drop(QPoint at)
    {
        const QPoint clientTopLeft = at - grabOffset_;
        if (TForm* site = siteAt(at))
            dockInto(*site, site->clientArea()->mapFromGlobal(clientTopLeft));
        else if (frame_)
            undock(clientTopLeft);
        else
            form_.move(form_.pos() + clientTopLeft - form_.clientArea()->mapToGlobal(QPoint(0, 0)));
    }

    // A shown dock site, other than the window itself, whose client area lies under the point.
    TForm* siteAt(QPoint at) const
    {
        for (QWidget* window : QApplication::topLevelWidgets())
            if (auto* site = dynamic_cast<TForm*>(window);
                site && site != &form_ && site->isVisible() && site->DockSite() &&
                site->clientArea()->rect().contains(site->clientArea()->mapFromGlobal(at)))
                return site;
        return nullptr;
    }

    void dockInto(TForm& site, QPoint clientTopLeft)
    {
        const Reparenting reparenting(*this);
        if (!frame_ || frame_->parentWidget() != site.clientArea()) {
            if (frame_)
                takeOutOfFrame();
            ownSize_ = form_.size();
            frame_ = new QDockWidget(form_.windowTitle(), site.clientArea());
            frame_->setFeatures(QDockWidget::DockWidgetClosable | QDockWidget::DockWidgetFloatable);
            frame_->installEventFilter(this);
            // Queued: the frame has just made itself a window and is still busy with that.
            connect(
                frame_, &QDockWidget::topLevelChanged, this,
                [this](bool floating) {
                    if (floating && frame_)
                        undock(form_.mapToGlobal(QPoint(0, 0)));
                },
                Qt::QueuedConnection);
            frame_->setWidget(&form_);
            if (Application && Application->MainForm() == &form_) {
                site_ = &site;
                site.installEventFilter(this);
            }
            form_.show();
            // The window keeps its own size in the frame, as far as the site has room for it.
            const QSize formHint = form_.sizeHint().expandedTo(form_.minimumSize()).boundedTo(form_.maximumSize());
            frameSize_ = ownSize_ + frame_->sizeHint() - formHint;
            room_ = site.dockRoomControl();
            room_->installEventFilter(this);
        }
        fitIntoRoom(clientTopLeft);
        frame_->show();
        frame_->raise();
    }

    // The frame lies within the site's room for docked windows, as near the given place as it can: it takes
    // its room from there (the main window's view), never from the controls beside it.
    void fitIntoRoom(QPoint clientTopLeft)
    {
        const QRect room = siteRoom();
        frame_->resize(frameSize_.boundedTo(room.size()));
        const QSize slack = room.size() - frame_->size();
        frame_->move(room.x() + std::clamp(clientTopLeft.x() - room.x(), 0, std::max(0, slack.width())),
                     room.y() + std::clamp(clientTopLeft.y() - room.y(), 0, std::max(0, slack.height())));
    }

    QRect siteRoom() const
    {
        // The frame lies in the site's client area, whose parent is the site.
        auto* site = dynamic_cast<TForm*>(frame_->parentWidget()->parentWidget());
        return site ? site->dockRoom() : frame_->parentWidget()->rect();
    }

    // The window floats again with its client area at the given place of the screen.
    void undock(QPoint clientTopLeft)
    {
        const Reparenting reparenting(*this);
        takeOutOfFrame();
        form_.move(clientTopLeft);
        form_.show();
        raiseWindow(form_);
    }

    void takeOutOfFrame()
    {
        const Reparenting reparenting(*this);
        if (site_)
            site_->removeEventFilter(this);
        site_ = nullptr;
        if (room_)
            room_->removeEventFilter(this);
        room_ = nullptr;
        QDockWidget* frame = frame_;
        frame_ = nullptr;
        frame->setWidget(nullptr);
        form_.setParent(nullptr);
        // Its size from before it was docked, and from the border style its flags and its size rules.
        form_.resize(ownSize_);
        form_.setBorderStyle(form_.BorderStyle());
        frame->hide();
        frame->deleteLater();
    }

    // While docked the frame is shown and hidden with the window.
    void followForm(QEvent* event)
    {
        if (event->type() == QEvent::ShowToParent) {
            frame_->show();
            frame_->raise();
        } else if (event->type() == QEvent::HideToParent) {
            frame_->hide();
        }
    }

    // A change of parent hides and shows the window; for the window and its handlers that is no hiding or
    // showing, and the system runs no code of its own on docking.
    class Reparenting {
    public:
        explicit Reparenting(DockController& controller) : form_(controller.form_), before_(form_.reparenting())
        {
            form_.setReparenting(true);
        }
        ~Reparenting() { form_.setReparenting(before_); }

    private:
        TForm& form_;
        bool before_;
    };

    TForm& form_;
    QPointer<QDockWidget> frame_;
    QPointer<TForm> site_;    // watched while the main window is docked in it
    QSize ownSize_;           // the window's size when it was docked
    QSize frameSize_;         // the frame's size around that
    QPointer<QWidget> room_;  // the site's room for docked windows, watched while docked
    std::optional<QPoint> pressedAt_;
    QPoint grabOffset_;
    std::unique_ptr<QRubberBand> outline_;
};

DockController* controllerOf(const TForm& form)
{
    return form.findChild<DockController*>(QString(), Qt::FindDirectChildrenOnly);
}

}  // namespace

void enableDocking(TForm& form)
{
    if (!controllerOf(form))
        new DockController(form);
}

void endDocking(TForm& form)
{
    for (QDockWidget* frame : form.clientArea()->findChildren<QDockWidget*>(QString(), Qt::FindDirectChildrenOnly))
        if (auto* docked = dynamic_cast<TForm*>(frame->widget()))
            if (DockController* controller = controllerOf(*docked))
                controller->release();
    delete controllerOf(form);
}

QDockWidget* dockFrameOf(const TForm& form)
{
    const DockController* controller = controllerOf(form);
    return controller ? controller->frame() : nullptr;
}

#include "Docking.moc"
