#include "platform/toolkit/ComCtrls.h"

#include <QCoreApplication>
#include <QWindow>
#include <algorithm>

REGISTER_CLASS(TProgressBar)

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
    const int shown = std::clamp(v, minimum(), std::max(minimum(), maximum()));
    if (shown == value())
        return;
    // The bar repaints itself at once whenever the change shows in its pixels.
    setValue(shown);
    // A window shown by the running handler is not on the screen until the window system has exposed it.
    // Its exposure is fetched then, user input left waiting, and paints the window with the new position.
    const QWindow* handle = window()->windowHandle();
    if (isVisible() && handle && !handle->isExposed())
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

const ClassInfo& TProgressBar::classInfo() const
{
    static const ClassInfo info{
        "TProgressBar",
        &TControl::staticClassInfo(),
        {
            prop::integer<TProgressBar, int>("Min", &TProgressBar::Min, &TProgressBar::setMin, 0),
            prop::integer<TProgressBar, int>("Max", &TProgressBar::Max, &TProgressBar::setMax, 100),
            prop::integer<TProgressBar, int>("Position", &TProgressBar::Position, &TProgressBar::setPosition, 0),
            prop::boolean<TProgressBar>("Smooth", &TProgressBar::Smooth, &TProgressBar::setSmooth, false),
            prop::integer<TProgressBar, int>("Step", &TProgressBar::Step, &TProgressBar::setStep, 10),
        },
    };
    return info;
}
