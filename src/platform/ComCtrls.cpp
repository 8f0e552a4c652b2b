/*
 * Adapts a progress bar to the platform's property names, leaving range and value in the toolkit's
 * widget.
 */
#include "platform/ComCtrls.h"

#include <algorithm>

TProgressBar::TProgressBar(TComponent* owner) : TControl(owner)
{
    setRange(0, 100);
    setValue(0);
    setTextVisible(false);
}

void TProgressBar::setMin(int v) { setMinimum(v); }
void TProgressBar::setMax(int v) { setMaximum(v); }

void TProgressBar::setPosition(int v)
{
    // Qt ignores a value outside the range, so it is clamped: 150 in 0..100 shows 100. The inner
    // max keeps clamp's bounds in order, which it requires.
    const int shown = std::clamp(v, minimum(), std::max(minimum(), maximum()));
    if (shown == value()) return;
    setValue(shown);
    // repaint draws at once, so progress shows even while the caller keeps the event loop waiting.
    if (isVisible()) repaint();
}

const ClassInfo& TProgressBar::classInfo() const
{
    static const ClassInfo info{
        "TProgressBar",
        &TControl::staticClassInfo(),
        {prop::integer<TProgressBar, int>("Min", &TProgressBar::Min, &TProgressBar::setMin, 0),
         prop::integer<TProgressBar, int>("Max", &TProgressBar::Max, &TProgressBar::setMax, 100),
         prop::integer<TProgressBar, int>("Position", &TProgressBar::Position, &TProgressBar::setPosition, 0),
         prop::boolean<TProgressBar>("Smooth", &TProgressBar::Smooth, &TProgressBar::setSmooth, false),
         prop::integer<TProgressBar, int>("Step", &TProgressBar::Step, &TProgressBar::setStep, 10)}};
    return info;
}
