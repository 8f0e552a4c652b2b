#pragma once
#include <cstdint>
#include <memory>

#include "platform/toolkit/Classes.h"
#include "platform/toolkit/WindowTimer.h"

class TacLabel;

// Shows and hides a label's text in turns on a timer of its own. Every setter stores a changed value and
// runs UpdateTimer.
class TacLabelBlinking : public TPersistent {
public:
    // Shows the label's text.
    explicit TacLabelBlinking(TacLabel& label);
    ~TacLabelBlinking() override;
    TacLabelBlinking(const TacLabelBlinking&) = delete;
    TacLabelBlinking& operator=(const TacLabelBlinking&) = delete;

    bool Enabled() const { return enabled_; }
    void setEnabled(bool v);
    int32_t DelayVisible() const { return delayVisible_; }
    void setDelayVisible(int32_t v);
    int32_t DelayInvisible() const { return delayInvisible_; }
    void setDelayInvisible(int32_t v);

    // Restarts the current phase when blinking applies (enabled, both delays positive), otherwise shows the
    // text; then repaints. Raises "Not enough timers available" when the system refuses the timer.
    void UpdateTimer();
    bool timerActive() const { return timer_->active(); }  // test hook

    const ClassInfo& classInfo() const override;

private:
    void tick();

    TacLabel& label_;
    std::unique_ptr<WindowTimer> timer_;
    bool enabled_ = false;
    int32_t delayVisible_ = 700;
    int32_t delayInvisible_ = 400;
};
