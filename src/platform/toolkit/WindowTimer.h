#pragma once
#include <functional>
#include <memory>
#include <string>

// A window timer: single-threaded, its ticks arrive through the message loop of the user-interface thread.
class WindowTimer {
public:
    static const std::string notEnoughTimers;  // "Not enough timers available"

    virtual ~WindowTimer() = default;
    // (Re)starts the timer; raises Error(notEnoughTimers) when the system refuses it.
    void start(int milliseconds);
    virtual void stop() = 0;
    virtual bool active() const = 0;

    // Runs at every tick; an error goes to the application's error box.
    std::function<void()> OnTimer;

protected:
    // False when the system refuses the timer.
    virtual bool tryStart(int milliseconds) = 0;
    void elapsed();
};

// A new timer of the system, or of the factory a test has put in its place.
std::unique_ptr<WindowTimer> createWindowTimer();
using WindowTimerFactory = std::function<std::unique_ptr<WindowTimer>()>;
// Test hook: tests install timers of their own; an empty factory brings back the system's timers.
void setWindowTimerFactory(WindowTimerFactory factory);
