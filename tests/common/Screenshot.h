#pragma once
#include <QImage>
#include <QPixmap>
#include <QString>
#include <functional>
#include <vector>

class QWidget;

// The windows as they are on the screen: the screen's own picture where there is one, otherwise each
// window's picture laid over the first one's.
QPixmap shotOf(const std::vector<QWidget*>& windows);

// Waits, for at most milliseconds, until each window is on the screen as people see it: exposed, drawn
// and, on the X platform, where a window manager frames windows, in its frame. False, with what was missing
// added as a failure, when the time is up.
bool awaitOnScreen(const std::vector<QWidget*>& windows, int milliseconds = 10000);

// The windows' picture once they are on the screen and ready holds of it, taken again until then (an HTML
// view draws its page some time after the page has loaded); the last one, with a failure, when milliseconds
// have passed.
QImage shotWhen(const std::vector<QWidget*>& windows, const std::function<bool(const QImage&)>& ready,
                int milliseconds = 10000);

// Whether pictures for people are saved: only then is it worth waiting for the windows to be drawn.
bool savingForPeople();

// Saves the picture under the name in the folder that PELORA_SCREENSHOT_DIR names, for people to look at;
// without the variable, nothing.
void saveForPeople(const QImage& picture, const QString& fileName);
