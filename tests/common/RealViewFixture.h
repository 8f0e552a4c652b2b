#pragma once
#include <QPoint>
#include <QString>
#include <QVariant>
#include <cstdint>
#include <string>
#include <vector>

#include "common/BrowserFixture.h"

class QWebEngineView;

// The browser program with its real HTML view, on a list page of one link to page2.htm, recording the
// view's three events by name.
class RealView : public BrowserFixture {
protected:
    RealView() : BrowserFixture(true) {}

    void SetUp() override;
    // The program started again, its events recorded anew.
    void restartProgram();

    // Waits until the view has finished one more page and the page shown answers a script.
    void waitForPage();
    // Waits until the page has drawn what it shows now: two frames of its own have begun since.
    void waitForPageDrawn();
    size_t count(const std::string& name) const;
    QWebEngineView* engineView();
    // The widget the engine draws the page in, where the reader's input goes.
    QWidget* pageWidget();
    // The text of the page shown.
    QString plainText();
    // The script's value in the page shown.
    QVariant evaluate(const QString& script);
    // A press and release of the left button where the user would click, not a click from a script.
    void clickAt(QPoint point);
    QPoint centreOfFirstLink();
    // Makes window the one the keys go to, and waits until it is. Offscreen, only the application can say so
    // (Qt 6.8 would ask the window manager, which there is none of).
    static void makeActive(QWidget* window);
    static std::string fileAddress(const std::string& path);
    // The file address of the page shown.
    std::string shownUrl();
    void expectState(int32_t depth, int32_t forward, bool back, bool fwd);

    std::vector<std::string> events;

private:
    void recordEvents();
};
