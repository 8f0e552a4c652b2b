/*
 * Posts clicks and keys to Qt's event queue instead of sending them, press before release, and
 * tells whether the wait pointer is set for the whole application.
 */
#pragma once
#include <QCoreApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWidget>

// Input given while a handler runs: it waits in the queue until the handler has returned.
inline void queueClick(QWidget* widget)
{
    const QPointF at = widget->rect().center();
    const QPointF global = widget->mapToGlobal(at);
    // The queue takes ownership of a posted event and deletes it after delivery, so it must come
    // from new.
    QCoreApplication::postEvent(widget, new QMouseEvent(QEvent::MouseButtonPress, at, global, Qt::LeftButton,
                                                        Qt::LeftButton, Qt::NoModifier));
    // The last button argument is what is still held: the left button at the press, none at the
    // release.
    QCoreApplication::postEvent(widget, new QMouseEvent(QEvent::MouseButtonRelease, at, global, Qt::LeftButton,
                                                        Qt::NoButton, Qt::NoModifier));
}

inline void queueKey(QWidget* widget, Qt::Key key, const QString& text)
{
    QCoreApplication::postEvent(widget, new QKeyEvent(QEvent::KeyPress, key, Qt::NoModifier, text));
    QCoreApplication::postEvent(widget, new QKeyEvent(QEvent::KeyRelease, key, Qt::NoModifier, text));
}

inline bool busyPointerShown()
{
    // Null when no override pointer is set.
    const QCursor* cursor = QGuiApplication::overrideCursor();
    return cursor && cursor->shape() == Qt::WaitCursor;
}
