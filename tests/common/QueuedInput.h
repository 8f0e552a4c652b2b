#pragma once
#include <QCoreApplication>
#include <QGuiApplication>
#include <QWidget>
#include <QWindow>
#include <qpa/qwindowsysteminterface.h>

// Input given while a handler runs, as the window system gives it: it waits in the window system's queue,
// which the program reads only where it lets user input in.
inline void queueClick(QWidget* widget)
{
    QWindow* window = widget->window()->windowHandle();
    const QPoint center = widget->rect().center();
    const QPointF at = widget->mapTo(widget->window(), center);
    const QPointF global = widget->mapToGlobal(center);
    using Queued = QWindowSystemInterface::AsynchronousDelivery;
    QWindowSystemInterface::handleMouseEvent<Queued>(window, at, global, Qt::LeftButton, Qt::LeftButton,
                                                     QEvent::MouseButtonPress);
    QWindowSystemInterface::handleMouseEvent<Queued>(window, at, global, Qt::NoButton, Qt::LeftButton,
                                                     QEvent::MouseButtonRelease);
}

// The pointer moved to a point of the widget, no button held; a move to where it is already is no move.
inline void queueMove(QWidget* widget, QPoint to)
{
    QWindowSystemInterface::handleMouseEvent<QWindowSystemInterface::AsynchronousDelivery>(
        widget->window()->windowHandle(), widget->mapTo(widget->window(), to), widget->mapToGlobal(to), Qt::NoButton,
        Qt::NoButton, QEvent::MouseMove);
}

// Keys go to the widget with the focus, which the widget is given first.
inline void queueKey(QWidget* widget, Qt::Key key, const QString& text)
{
    widget->setFocus();
    QWindow* window = widget->window()->windowHandle();
    using Queued = QWindowSystemInterface::AsynchronousDelivery;
    QWindowSystemInterface::handleKeyEvent<Queued>(window, QEvent::KeyPress, key, Qt::NoModifier, text);
    QWindowSystemInterface::handleKeyEvent<Queued>(window, QEvent::KeyRelease, key, Qt::NoModifier, text);
}

inline bool busyPointerShown()
{
    // Null when no override pointer is set.
    const QCursor* cursor = QGuiApplication::overrideCursor();
    return cursor && cursor->shape() == Qt::WaitCursor;
}
