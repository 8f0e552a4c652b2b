#pragma once
#include <functional>

class QMenu;
class QWebEngineView;

// What the view's own menu offers beside the page's copying; an empty command has no item.
struct ViewMenuCommands {
    std::function<void()> find, print;
};

// The menu for the place of the page the reader last asked a menu for: copy (with a selection), select all,
// the link's address on a link, then find and print. Nothing that moves the view: its history is the main
// window's, through its buttons and counters.
QMenu* createViewMenu(QWebEngineView& view, const ViewMenuCommands& commands);
