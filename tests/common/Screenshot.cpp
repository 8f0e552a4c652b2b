/*
 * Makes one picture of several windows, and saves pictures only when an environment variable names
 * a folder for them.
 */
#include "common/Screenshot.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QGuiApplication>
#include <QPainter>
#include <QScreen>
#include <QWidget>

QPixmap shotOf(const std::vector<QWidget*>& windows)
{
    QRect area;
    // The smallest rectangle around all the windows, frames included. The list must not be empty.
    for (QWidget* window : windows) area |= window->frameGeometry();
    if (QGuiApplication::platformName() == "xcb")
        return windows.front()->screen()->grabWindow(0, area.x(), area.y(), area.width(), area.height());
    QPixmap shot(area.size());
    shot.fill(Qt::darkGray);
    QPainter painter(&shot);
    // Only the client area is drawn: a frame at (10, 10) with its client area at (14, 34) puts the
    // picture at (4, 24), leaving grey around it. Later windows cover earlier ones.
    for (QWidget* window : windows) painter.drawPixmap(window->geometry().topLeft() - area.topLeft(), window->grab());
    return shot;
}

bool savingForPeople() { return !qEnvironmentVariable("PELORA_SCREENSHOT_DIR").isEmpty(); }

void saveForPeople(const QImage& picture, const QString& fileName)
{
    if (!savingForPeople()) return;
    const QString folder = qEnvironmentVariable("PELORA_SCREENSHOT_DIR");
    const QString path = QDir(folder).filePath(fileName);
    ASSERT_TRUE(QDir().mkpath(folder));
    ASSERT_TRUE(picture.save(path)) << path.toStdString();
}
