/*
 * Takes pictures of windows for tests to check and for people to look at. shotWhen first lets
 * awaitOnScreen see every window shown, then repeats shotOf until the caller's condition accepts
 * the picture. Saving is separate and depends on an environment variable.
 */
#include "common/Screenshot.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QPainter>
#include <QScreen>
#include <QTest>
#include <QWidget>
#include <QWindow>
#include <algorithm>

#include "common/Wait.h"

QPixmap shotOf(const std::vector<QWidget*>& windows)
{
    QRect area;
    for (QWidget* window : windows)
        area |= window->frameGeometry();
    // The screen's own picture includes the window frames. This branch needs at least one window,
    // since the first one names the screen.
    if (QGuiApplication::platformName() == "xcb")
        return windows.front()->screen()->grabWindow(0, area.x(), area.y(), area.width(), area.height());
    QPixmap shot(area.size());
    shot.fill(Qt::darkGray);
    QPainter painter(&shot);
    // Positions are relative to the joint area: a client area at (110, 130) in an area starting at
    // (100, 100) is drawn at (10, 30). Later windows cover earlier ones.
    for (QWidget* window : windows)
        painter.drawPixmap(window->geometry().topLeft() - area.topLeft(), window->grab());
    return shot;
}

bool awaitOnScreen(const std::vector<QWidget*>& windows, int milliseconds)
{
    QElapsedTimer timer;
    timer.start();
    // All windows share one time limit: if the first took 4000 of 10000 ms, 6000 are left for the
    // rest.
    const auto left = [&] { return std::max(0, milliseconds - static_cast<int>(timer.elapsed())); };
    for (QWidget* window : windows) {
        const std::string name = window->objectName().toStdString();
        if (!QTest::qWaitForWindowExposed(window, left())) {
            ADD_FAILURE() << name << " was not exposed in " << milliseconds << " ms";
            return false;
        }
        if (QGuiApplication::platformName() == "xcb" &&
            !waitFor([&] { return !window->windowHandle()->frameMargins().isNull(); }, left())) {
            ADD_FAILURE() << "no window manager framed " << name << " in " << milliseconds << " ms";
            return false;
        }
        window->repaint();
    }
    return true;
}

QImage shotWhen(const std::vector<QWidget*>& windows, const std::function<bool(const QImage&)>& ready, int milliseconds)
{
    QImage shot;
    // If the windows never appear, awaitOnScreen has already added the failure, and a null image
    // is returned. Otherwise the drawing gets a full time limit of its own.
    if (awaitOnScreen(windows, milliseconds) &&
        !waitFor([&] { return ready(shot = shotOf(windows).toImage()); }, milliseconds))
        ADD_FAILURE() << "the windows were not drawn as awaited in " << milliseconds << " ms";
    return shot;
}

bool savingForPeople() { return !qEnvironmentVariable("PELORA_SCREENSHOT_DIR").isEmpty(); }

void saveForPeople(const QImage& picture, const QString& fileName)
{
    if (!savingForPeople())
        return;
    const QString folder = qEnvironmentVariable("PELORA_SCREENSHOT_DIR");
    const QString path = QDir(folder).filePath(fileName);
    ASSERT_TRUE(QDir().mkpath(folder));
    ASSERT_TRUE(picture.save(path)) << path.toStdString();
}
