/*
 * Drops the user's input while a handler runs. BusyInput objects enter and leave one shared
 * InputGate, an event filter on the application; only the outermost pair sets the cursor and
 * drains the queue. While the depth is above zero the filter swallows acting input. At zero it
 * records presses, so that the second press of a double click whose first one started the handler
 * can be dropped too. watchUserInput creates the gate ahead of time, so that the first click is
 * already recorded.
 */
#include "platform/toolkit/BusyInput.h"

#include <QApplication>
#include <QCursor>
#include <QElapsedTimer>
#include <QMouseEvent>
#include <QPointer>
#include <QStyleHints>

namespace {

bool isMouseButton(QEvent::Type type)
{
    switch (type) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::NonClientAreaMouseButtonPress:
    case QEvent::NonClientAreaMouseButtonRelease:
    case QEvent::NonClientAreaMouseButtonDblClick:
        return true;
    default:
        return false;
    }
}

bool isPress(QEvent::Type type)
{
    return type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick ||
           type == QEvent::NonClientAreaMouseButtonPress || type == QEvent::NonClientAreaMouseButtonDblClick;
}

// Input that acts: buttons, keys, the wheel, touch and pen. The pointer's moves only hover, and pass.
bool isActingInput(QEvent::Type type)
{
    switch (type) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::Shortcut:
    case QEvent::Wheel:
    case QEvent::ContextMenu:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TabletPress:
    case QEvent::TabletRelease:
        return true;
    default:
        return isMouseButton(type);
    }
}

class InputGate : public QObject {
public:
    static InputGate& instance()
    {
        static QPointer<InputGate> gate;
        // The application owns the gate and deletes it as its child; the QPointer then reads null,
        // and a later application gets a new gate.
        if (!gate) {
            gate = new InputGate(QCoreApplication::instance());
            QCoreApplication::instance()->installEventFilter(gate);
        }
        return *gate;
    }

    void enter()
    {
        if (depth_++ > 0)
            return;
        QGuiApplication::setOverrideCursor(Qt::WaitCursor);
        // A press younger than the double-click time is taken to have started the handler; a key
        // press in between has set lastPress_ to 0.
        startedByClick_ = lastPress_ != 0 && sincePress_.isValid() && sincePress_.elapsed() < doubleClickInterval();
    }

    void leave()
    {
        if (depth_ == 1) {
            // What waits in the queue came while the handler ran: it is delivered now, and the input dropped.
            QCoreApplication::processEvents(QEventLoop::AllEvents);
            QGuiApplication::restoreOverrideCursor();
            restOfDoubleClick_ = startedByClick_;
            droppingRelease_ = false;
            sinceEnd_.start();
        }
        // Lowered only after the queue is drained: at depth 0 the filter would let the waiting
        // input through.
        --depth_;
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (!isActingInput(event->type()))
            return false;
        if (depth_ > 0)
            return true;
        if (!isMouseButton(event->type())) {
            // A handler that a key starts was no click's.
            if (event->type() == QEvent::KeyPress)
                lastPress_ = 0;
            return false;
        }
        const auto* mouse = static_cast<QMouseEvent*>(event);
        const quint64 timestamp = mouse->timestamp();
        if (isPress(event->type())) {
            // A press soon after the handler, at the place and within the double-click time of the click
            // that started it, ends that double click; any other press is a click of its own.
            const auto interval = static_cast<quint64>(doubleClickInterval());
            const QPoint at = mouse->globalPosition().toPoint();
            // sinceEnd_ bounds the wait after the handler, the timestamps the gap between the
            // presses themselves. With an interval of 400 ms, presses stamped 1000 and 1300 can
            // pair, 1000 and 1500 cannot. Testing the order first keeps the unsigned difference
            // from wrapping.
            if (restOfDoubleClick_ && sinceEnd_.elapsed() < doubleClickInterval() && timestamp >= lastPress_ &&
                timestamp - lastPress_ < interval &&
                (at - lastPressAt_).manhattanLength() <= QGuiApplication::styleHints()->startDragDistance()) {
                // The release that follows must go as well, or a window would get a release
                // without its press.
                droppingRelease_ = true;
                return true;
            }
            restOfDoubleClick_ = false;
            lastPress_ = timestamp;
            lastPressAt_ = at;
            sincePress_.start();
            return false;
        }
        if (droppingRelease_) {
            droppingRelease_ = false;
            return true;
        }
        return false;
    }

private:
    using QObject::QObject;

    static qint64 doubleClickInterval() { return QGuiApplication::styleHints()->mouseDoubleClickInterval(); }

    int depth_ = 0;
    quint64 lastPress_ = 0;
    QPoint lastPressAt_;
    QElapsedTimer sincePress_, sinceEnd_;
    bool startedByClick_ = false;
    bool restOfDoubleClick_ = false;
    bool droppingRelease_ = false;
};

}  // namespace

BusyInput::BusyInput() { InputGate::instance().enter(); }
BusyInput::~BusyInput() { InputGate::instance().leave(); }

void watchUserInput() { InputGate::instance(); }
