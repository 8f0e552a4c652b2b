/*
 * Runs a repeating timer behind an interface whose maker can be replaced. start() leaves the work
 * to tryStart() and turns its refusal into an error, and each tick comes back through elapsed() to
 * OnTimer, under guarded().
 */
#include "platform/toolkit/WindowTimer.h"

#include <QObject>
#include <QTimerEvent>

#include "platform/toolkit/Guarded.h"
#include "platform/files/Error.h"

const std::string WindowTimer::notEnoughTimers = "Not enough timers available";

void WindowTimer::start(int milliseconds)
{
    if (!tryStart(milliseconds))
        throw Error(notEnoughTimers);
}

void WindowTimer::elapsed()
{
    if (OnTimer)
        guarded(OnTimer);
}

namespace {

// The hidden object on which the system timer runs.
class SystemTimer : public QObject, public WindowTimer {
public:
    void stop() override
    {
        if (id_)
            killTimer(id_);
        id_ = 0;
    }
    bool active() const override { return id_ != 0; }

protected:
    bool tryStart(int milliseconds) override
    {
        // Without this a restart would leave the old system timer running under a forgotten id.
        // startTimer() gives 0 on failure, the same value that means inactive.
        stop();
        id_ = startTimer(milliseconds);
        return id_ != 0;
    }
    void timerEvent(QTimerEvent* event) override
    {
        if (event->timerId() == id_)
            elapsed();
    }

private:
    int id_ = 0;
};

WindowTimerFactory& factory()
{
    static WindowTimerFactory current;
    return current;
}

}  // namespace

std::unique_ptr<WindowTimer> createWindowTimer()
{
    if (factory())
        return factory()();
    return std::make_unique<SystemTimer>();
}

void setWindowTimerFactory(WindowTimerFactory f) { factory() = std::move(f); }
