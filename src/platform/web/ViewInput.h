#pragma once
#include <functional>

class QWebEngineView;

// What the reader's keys and mouse buttons ask of the view. An empty command leaves its keys unbound.
struct ViewCommands {
    std::function<void()> back, forward;
};

// Binds the view's keys in its window and the mouse's back and forward buttons over the page to the
// commands. The engine never sees those keys and buttons, so it cannot move in its history by itself.
void bindViewInput(QWebEngineView& view, ViewCommands commands);
