#pragma once
#include <QApplication>
#include <QMouseEvent>

#include "platform/toolkit/Forms.h"

// A mouse event on the window's client area at a global point.
inline void clientAreaMouse(TForm& form, QEvent::Type type, QPoint global, Qt::MouseButtons buttons)
{
    QWidget* client = form.clientArea();
    QMouseEvent event(type, client->mapFromGlobal(QPointF(global)), QPointF(global), Qt::LeftButton, buttons,
                      Qt::NoModifier);
    QApplication::sendEvent(client, &event);
}

// Presses the background of the window's client area at from and lets go at the global point, as a drag
// that docks the window or moves it.
inline void dragClientArea(TForm& form, QPoint from, QPoint global)
{
    const QPoint start = form.clientArea()->mapToGlobal(from);
    clientAreaMouse(form, QEvent::MouseButtonPress, start, Qt::LeftButton);
    clientAreaMouse(form, QEvent::MouseMove, (start + global) / 2, Qt::LeftButton);
    clientAreaMouse(form, QEvent::MouseMove, global, Qt::LeftButton);
    clientAreaMouse(form, QEvent::MouseButtonRelease, global, Qt::NoButton);
}
