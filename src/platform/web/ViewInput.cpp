#include "platform/web/ViewInput.h"

#include <QChildEvent>
#include <QKeySequence>
#include <QMouseEvent>
#include <QShortcut>
#include <QWebEngineView>
#include <QWheelEvent>
#include <vector>

namespace {

// Catches the mouse's history buttons and the Ctrl wheel on the view and on the widget the engine draws the
// page in, which it makes anew for a new page process.
class PageMouse : public QObject {
public:
    PageMouse(QWebEngineView& view, const ViewCommands& commands) : QObject(&view), commands_(commands)
    {
        view.installEventFilter(this);
        for (QObject* child : view.children())
            watch(child);
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::ChildAdded:
            watch(static_cast<QChildEvent*>(event)->child());
            return false;
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
            return historyButton(static_cast<QMouseEvent*>(event));
        case QEvent::Wheel:
            return zoomWheel(static_cast<QWheelEvent*>(event));
        default:
            return false;
        }
    }

private:
    void watch(QObject* child)
    {
        if (child->isWidgetType())
            child->installEventFilter(this);
    }

    // The press runs the command; its release and double click are swallowed with it.
    bool historyButton(QMouseEvent* event)
    {
        const std::function<void()>* command = nullptr;
        if (event->button() == Qt::BackButton)
            command = &commands_.back;
        else if (event->button() == Qt::ForwardButton)
            command = &commands_.forward;
        if (!command)
            return false;
        if (event->type() == QEvent::MouseButtonPress && *command)
            (*command)();
        return true;
    }

    // One step per notch of the wheel; a touchpad's small turns add up to notches.
    bool zoomWheel(QWheelEvent* event)
    {
        if (!(event->modifiers() & Qt::ControlModifier))
            return false;
        constexpr int kNotch = QWheelEvent::DefaultDeltasPerStep;
        wheelTurn_ += event->angleDelta().y();
        for (; wheelTurn_ >= kNotch; wheelTurn_ -= kNotch)
            run(commands_.zoomIn);
        for (; wheelTurn_ <= -kNotch; wheelTurn_ += kNotch)
            run(commands_.zoomOut);
        return true;
    }

    static void run(const std::function<void()>& command)
    {
        if (command)
            command();
    }

    ViewCommands commands_;
    int wheelTurn_ = 0;
};

void bindKeys(QWebEngineView& view, const std::vector<QKeySequence>& keys, const std::function<void()>& command)
{
    if (!command)
        return;
    for (const QKeySequence& key : keys) {
        auto* shortcut = new QShortcut(key, &view, [command] { command(); });
        // The keys work wherever the focus is in the view's window, as a browser's do.
        shortcut->setContext(Qt::WindowShortcut);
    }
}

std::vector<QKeySequence> standard(QKeySequence::StandardKey keys, std::vector<QKeySequence> more = {})
{
    QList<QKeySequence> bindings = QKeySequence::keyBindings(keys);
    more.insert(more.begin(), bindings.begin(), bindings.end());
    return more;
}

}  // namespace

void bindViewInput(QWebEngineView& view, ViewCommands commands)
{
    bindKeys(view, standard(QKeySequence::Back), commands.back);
    bindKeys(view, standard(QKeySequence::Forward), commands.forward);
    // Ctrl and the key of "=" and "+", unshifted, as browsers take it.
    bindKeys(view, standard(QKeySequence::ZoomIn, {QKeySequence(Qt::CTRL | Qt::Key_Equal)}), commands.zoomIn);
    bindKeys(view, standard(QKeySequence::ZoomOut), commands.zoomOut);
    bindKeys(view, {QKeySequence(Qt::CTRL | Qt::Key_0)}, commands.zoomReset);
    bindKeys(view, standard(QKeySequence::Find), commands.find);
    bindKeys(view, standard(QKeySequence::FindNext), commands.findNext);
    bindKeys(view, standard(QKeySequence::FindPrevious), commands.findPrevious);
    bindKeys(view, standard(QKeySequence::Print), commands.print);
    bindKeys(view, standard(QKeySequence::Save), commands.savePdf);
    new PageMouse(view, commands);
}
