/*
 * A label's text is shown and hidden in turns by a timer that is armed afresh for each phase. The
 * current phase is not kept here: it is the label's own TextVisible flag, which tick flips and
 * UpdateTimer reads to pick the delay.
 */
#include "controls/acLabelBlinking.h"

#include "controls/acLabels.h"

TacLabelBlinking::TacLabelBlinking(TacLabel& label) : label_(label), timer_(createWindowTimer())
{
    timer_->OnTimer = [this] { tick(); };
    label_.setTextVisible(true);
}

TacLabelBlinking::~TacLabelBlinking() { timer_->stop(); }

void TacLabelBlinking::setEnabled(bool v)
{
    if (enabled_ == v)
        return;
    enabled_ = v;
    UpdateTimer();
}

void TacLabelBlinking::setDelayVisible(int32_t v)
{
    if (delayVisible_ == v)
        return;
    delayVisible_ = v;
    UpdateTimer();
}

void TacLabelBlinking::setDelayInvisible(int32_t v)
{
    if (delayInvisible_ == v)
        return;
    delayInvisible_ = v;
    UpdateTimer();
}

void TacLabelBlinking::UpdateTimer()
{
    timer_->stop();
    // With the initial delays, visible text arms 700 and hidden text 400. When blinking does not
    // apply, the text is shown again, so switching off during the hidden phase cannot leave the
    // label blank.
    if (enabled_ && delayVisible_ > 0 && delayInvisible_ > 0)
        timer_->start(label_.TextVisible() ? delayVisible_ : delayInvisible_);
    else
        label_.setTextVisible(true);
    label_.Repaint();
}

// Each tick enters the other phase and arms the timer with that phase's duration.
void TacLabelBlinking::tick()
{
    // The flip has to precede UpdateTimer, which takes the delay from the new state; otherwise
    // each phase would last as long as the other one should.
    label_.setTextVisible(!label_.TextVisible());
    label_.Repaint();
    UpdateTimer();
}

// The switch is always written, the delays only when not 700 and 400.
const ClassInfo& TacLabelBlinking::classInfo() const
{
    using B = TacLabelBlinking;
    static const ClassInfo info{
        "TacLabelBlinking",
        nullptr,
        {
            prop::boolean<B>("Enabled", &B::Enabled, &B::setEnabled, std::nullopt),
            prop::integer<B, int32_t>("DelayVisible", &B::DelayVisible, &B::setDelayVisible, 700),
            prop::integer<B, int32_t>("DelayInvisible", &B::DelayInvisible, &B::setDelayInvisible, 400),
        },
    };
    return info;
}
