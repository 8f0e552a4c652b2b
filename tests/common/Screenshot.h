#pragma once
#include <QImage>
#include <QPixmap>
#include <QString>
#include <vector>

class QWidget;

// The windows as they are on the screen: the screen's own picture where there is one, otherwise each
// window's picture laid over the first one's.
QPixmap shotOf(const std::vector<QWidget*>& windows);

// Whether pictures for people are saved: only then is it worth waiting for the windows to be drawn.
bool savingForPeople();

// Saves the picture under the name in the folder that PELORA_SCREENSHOT_DIR names, for people to look at;
// without the variable, nothing.
void saveForPeople(const QImage& picture, const QString& fileName);
