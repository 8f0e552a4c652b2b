/*
 * Lets label tests control time, pointer and painting. The fixture installs a factory that hands
 * out scripted timers and keeps a pointer to each, so a test can tick them by hand. Mouse events
 * are built and sent straight to a label, and their effect is read from the picture, the paint
 * count or the recorded errors.
 */
#pragma once
#include <gtest/gtest.h>

#include <QApplication>
#include <QCursor>
#include <QEnterEvent>
#include <QImage>
#include <QMouseEvent>
#include <QTest>
#include <string>
#include <vector>

#include "controls/acLabels.h"
#include "platform/toolkit/Application.h"
#include "platform/toolkit/Forms.h"
#include "platform/toolkit/WindowTimer.h"

// A timer that ticks when the test says so, and refuses to start when asked to.
class ScriptedTimer : public WindowTimer {
public:
    void stop() override { running = false; }
    bool active() const override { return running; }
    // Does not look at running, so a test can also deliver a tick to a stopped timer.
    void tick() { elapsed(); }

    bool refuse = false;
    bool running = false;
    std::vector<int> starts;  // the durations it was started with, in order

protected:
    bool tryStart(int milliseconds) override
    {
        // A refused start leaves both running and starts as they were.
        if (refuse)
            return false;
        starts.push_back(milliseconds);
        running = true;
        return true;
    }
};

// Counts the paints a widget receives.
class PaintCounter : public QObject {
public:
    explicit PaintCounter(QWidget* widget) { widget->installEventFilter(this); }
    int count = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            ++count;
        // False lets the event go on to the widget, so counting does not stop the painting.
        return false;
    }
};

class LabelTestWindow : public TForm {
public:
    LabelTestWindow() : TForm("TLabelTestWindow", "") {}
};

// An application with an error recorder, scripted timers for the labels and a test window of 320 x 160
// client pixels.
class LabelWindowFixture : public ::testing::Test {
protected:
    LabelWindowFixture()
    {
        application.setErrorBox([this](const std::string&, const std::string& text) { errors.push_back(text); });
        setWindowTimerFactory([this] {
            auto timer = std::make_unique<ScriptedTimer>();
            // The factory's caller owns the timer; timers holds only a plain pointer, valid as
            // long as that owner keeps it.
            timers.push_back(timer.get());
            return timer;
        });
        window.setClientWidth(320);
        window.setClientHeight(160);
    }
    // The factory captures this fixture, so it must be removed before the fixture is gone.
    ~LabelWindowFixture() override { setWindowTimerFactory(nullptr); }

    template <class T = TacLabel>
    T* place(int left, int top, const std::string& caption)
    {
        auto* control = new T(&window);
        control->setParentComponent(&window);
        control->SetBounds(left, top, 10, 10);
        control->setCaption(caption);
        return control;
    }

    // The pointer is put away from the window, so that only the test's own events reach the labels.
    void showWindow()
    {
        QCursor::setPos(5000, 5000);
        window.Show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        // Handles what showing the window left in the queue before the test goes on.
        QApplication::processEvents();
    }

    // One fixed pixel format, so that pictures can be compared without regard to how grab()
    // delivered them.
    QImage picture() { return window.centralWidget()->grab().toImage().convertToFormat(QImage::Format_RGB32); }

    // Delivers the event at once, without the queue, at a point inside the 10 x 10 bounds that
    // place() sets.
    static void send(QWidget* widget, QEvent::Type type, Qt::MouseButton button = Qt::LeftButton)
    {
        const QPointF at(2, 2);
        if (type == QEvent::Enter) {
            QEnterEvent event(at, at, widget->mapToGlobal(at));
            QApplication::sendEvent(widget, &event);
        } else if (type == QEvent::Leave) {
            QEvent event(QEvent::Leave);
            QApplication::sendEvent(widget, &event);
        } else {
            // The held buttons are the state after the event: a left press has Left as button and
            // as held, a left release has Left and none, a move has none for both.
            const Qt::MouseButtons held = type == QEvent::MouseButtonRelease || type == QEvent::MouseMove ? Qt::NoButton
                                                                                                          : button;
            QMouseEvent event(type, at, widget->mapToGlobal(at), type == QEvent::MouseMove ? Qt::NoButton : button,
                              held, Qt::NoModifier);
            QApplication::sendEvent(widget, &event);
        }
    }

    TApplication application;
    std::vector<std::string> errors;
    std::vector<ScriptedTimer*> timers;
    // Declared last and so destroyed first, while the application, the error list and the timer
    // list still exist.
    LabelTestWindow window;
};
