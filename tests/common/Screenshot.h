#pragma once
#include <QPixmap>
#include <vector>

class QWidget;

// The windows as they are on the screen: the screen's own picture where there is one, otherwise each
// window's picture laid over the first one's.
QPixmap shotOf(const std::vector<QWidget*>& windows);
