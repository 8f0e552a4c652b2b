#pragma once
#include <QPoint>
#include <string>

class QWidget;

// Real input through the X server, as a user gives it: the pointer moves and clicks where the widget
// shows on the screen, and keys go to whichever window the window manager has focused.
namespace xinput {

void click(QPoint global);
void click(const QWidget& widget);                  // at its centre
void clickAt(const QWidget& widget, QPoint local);  // at a point of it
void doubleClick(QPoint global);
void moveTo(QPoint global);
void drag(QPoint from, QPoint to);  // the left button held down on the way
void type(const std::string& utf8);
void key(const std::string& keysym);  // "ctrl+a", "Return", "BackSpace"

}  // namespace xinput
