#include "platform/web/ViewInput.h"

#include <QChildEvent>
#include <QKeySequence>
#include <QMouseEvent>
#include <QShortcut>
#include <QWebEngineView>

namespace {

// Catches the mouse's history buttons on the view and on the widget the engine draws the page in, which it
// makes anew for a new page process.
class HistoryButtons : public QObject {
public:
    HistoryButtons(QWebEngineView& view, const ViewCommands& commands)
        : QObject(&view), back_(commands.back), forward_(commands.forward)
    {
        view.installEventFilter(this);
        for (QObject* child : view.children()) watch(child);
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::ChildAdded: watch(static_cast<QChildEvent*>(event)->child()); return false;
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick: return historyButton(static_cast<QMouseEvent*>(event));
        default: return false;
        }
    }

private:
    void watch(QObject* child)
    {
        if (child->isWidgetType()) child->installEventFilter(this);
    }

    // The press runs the command; its release and double click are swallowed with it.
    bool historyButton(QMouseEvent* event)
    {
        const std::function<void()>* command = nullptr;
        if (event->button() == Qt::BackButton) command = &back_;
        else if (event->button() == Qt::ForwardButton) command = &forward_;
        if (!command) return false;
        if (event->type() == QEvent::MouseButtonPress && *command) (*command)();
        return true;
    }

    std::function<void()> back_, forward_;
};

void bindKeys(QWebEngineView& view, QKeySequence::StandardKey keys, const std::function<void()>& command)
{
    if (!command) return;
    for (const QKeySequence& key : QKeySequence::keyBindings(keys)) {
        auto* shortcut = new QShortcut(key, &view, [command] { command(); });
        // The keys work wherever the focus is in the view's window, as a browser's do.
        shortcut->setContext(Qt::WindowShortcut);
    }
}

}  // namespace

void bindViewInput(QWebEngineView& view, ViewCommands commands)
{
    bindKeys(view, QKeySequence::Back, commands.back);
    bindKeys(view, QKeySequence::Forward, commands.forward);
    new HistoryButtons(view, commands);
}
