/*
 * Turns test input into runs of the xdotool program, each waited for before the next starts, so a
 * press never overtakes the move before it. A point in a widget is mapped to the screen first and
 * then clicked like any other.
 */
#include "e2e/XInput.h"

#include <QCursor>
#include <QProcess>
#include <QStringList>
#include <QWidget>
#include <stdexcept>

namespace xinput {
namespace {

void xdotool(const QStringList& arguments)
{
    QProcess process;
    process.start(QStringLiteral("xdotool"), arguments);
    // A program that cannot start or runs past 10 seconds fails here too, not only one with a
    // failing status.
    if (!process.waitForFinished(10000) || process.exitCode() != 0)
        throw std::runtime_error("xdotool " + arguments.join(' ').toStdString() +
                                 " failed: " + process.readAllStandardError().toStdString());
}

}  // namespace

void moveTo(QPoint global)
{
    // Waiting for the pointer to move would never end when it is there already.
    if (QCursor::pos() == global)
        return;
    xdotool({"mousemove", "--sync", QString::number(global.x()), QString::number(global.y())});
}

void drag(QPoint from, QPoint to)
{
    moveTo(from);
    xdotool({"mousedown", "1"});
    // From (0, 0) to (100, 40) the pointer stops at (50, 20) on the way.
    for (const QPoint at : {(from + to) / 2, to})
        xdotool({"mousemove", "--sync", QString::number(at.x()), QString::number(at.y())});
    xdotool({"mouseup", "1"});
}

void click(QPoint global)
{
    moveTo(global);
    xdotool({"click", "1"});
}

void doubleClick(QPoint global)
{
    moveTo(global);
    xdotool({"click", "--repeat", "2", "--delay", "80", "1"});
}

void click(const QWidget& widget) { clickAt(widget, widget.rect().center()); }

void clickAt(const QWidget& widget, QPoint local) { click(widget.mapToGlobal(local)); }

// After "--" a text that begins with a dash is typed, not read as an option.
void type(const std::string& utf8) { xdotool({"type", "--delay", "40", "--", QString::fromStdString(utf8)}); }

void key(const std::string& keysym) { xdotool({"key", "--delay", "40", QString::fromStdString(keysym)}); }

}  // namespace xinput
