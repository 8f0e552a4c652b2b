#pragma once
#include <functional>

class QWebEngineView;

// What the reader's keys and mouse buttons ask of the view. An empty command leaves its keys unbound.
struct ViewCommands {
    std::function<void()> back, forward;
    std::function<void()> zoomIn, zoomOut, zoomReset;
    std::function<void()> find, findNext, findPrevious;
    std::function<void()> print, savePdf;
};

// Binds the view's keys in its window, and over the page the mouse's back and forward buttons and the wheel
// with Ctrl held, to the commands. The engine never sees those keys and buttons, so it cannot move in its
// history or zoom by itself.
void bindViewInput(QWebEngineView& view, ViewCommands commands);
