#pragma once
#include <QWidget>
#include <functional>
#include <memory>
#include <string>

#include "platform/web/WebBrowser.h"

class QWebEngineView;

// The two ways the view benchmarks show a page: the program's view, which serves the disk's pages itself,
// and a bare engine view that reads the same files through its own file handling.

void startQtOnce();
// Runs the event loop until done, for at most ten minutes; false when it ran out.
bool runUntil(const std::function<bool()>& done);

// What one way of showing a page gives the measurement: the engine view, and opening a page in it.
struct Viewer {
    // The widget that shows the page (the view, or the view control around it) and the engine view in it.
    QWidget* shown;
    QWebEngineView* view;
    std::function<void(const std::string& page)> open;
    std::unique_ptr<WebEngine> engine;
};

// The program's view, serving the archive whose list page the first page opened is.
Viewer programView(QWidget* parent);
Viewer bareView(QWidget* parent);

// The page's first contentful paint as milliseconds since the epoch, once the page whose path ends so is
// shown and the engine has recorded it.
double firstPaintEpochMs(QWebEngineView& view, const QString& pathEnd = QStringLiteral(".htm"));
// The script's value in the page shown.
QVariant evaluate(QWebEngineView& view, const QString& script);
