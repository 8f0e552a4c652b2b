/*
 * Checks a label's blinking without waiting for real time: scripted timers record each start and
 * fire when tick() is called. Setters reached through Blinking() start or stop the timer, a tick
 * moves on to the other phase, and the tests read the result from TextVisible, the timer and the
 * painted pixels.
 */
#include <gtest/gtest.h>

#include "LabelTestWindow.h"
#include "platform/files/Error.h"

namespace {

class LabelBlinking : public LabelWindowFixture {
protected:
    LabelBlinking()
    {
        label = place(8, 8, "Blink");
        label->setColor(clWhite);
        label->Font().setColor(clBlack);
        // Read right after the label is placed, while the newest timer in the list is still its
        // own.
        timer = timers.back();
    }

    // Whether the label's pixels show anything but its background.
    bool showsText()
    {
        const QImage shot = picture();
        const QRect area = label->geometry();
        // One pixel that is not white is enough, which relies on the white background set in the
        // constructor.
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x)
                if (shot.pixel(x, y) != qRgb(255, 255, 255))
                    return true;
        return false;
    }

    TacLabel* label;
    ScriptedTimer* timer;
};

TEST_F(LabelBlinking, TicksAlternateThePhasesWithTheirDurations)
{
    showWindow();
    label->Blinking().setEnabled(true);
    EXPECT_TRUE(timer->running);
    EXPECT_TRUE(label->TextVisible());
    EXPECT_TRUE(showsText());
    timer->tick();
    EXPECT_FALSE(label->TextVisible());
    EXPECT_FALSE(showsText()) << "hidden: only the background";
    timer->tick();
    EXPECT_TRUE(label->TextVisible());
    EXPECT_TRUE(showsText());
    timer->tick();
    // Enabling starts the visible phase with 700, and the three ticks add 400, 700 and 400: each
    // start uses the length of the phase being entered.
    EXPECT_EQ(timer->starts, (std::vector<int>{700, 400, 700, 400}));

    // A new duration restarts the current (hidden) phase with it.
    label->Blinking().setDelayInvisible(250);
    EXPECT_EQ(timer->starts.back(), 250);
    EXPECT_FALSE(label->TextVisible());

    PaintCounter paints(label);
    timer->tick();
    EXPECT_EQ(paints.count, 2) << "the tick repaints, then the timer update";
    EXPECT_TRUE(errors.empty());
}

TEST_F(LabelBlinking, StopsAndShowsTheTextWhenItNoLongerApplies)
{
    struct Case {
        const char* name;
        std::function<void(TacLabelBlinking&)> stop;
    } cases[] = {
        {"switched off", [](TacLabelBlinking& b) { b.setEnabled(false); }},
        {"no visible phase", [](TacLabelBlinking& b) { b.setDelayVisible(0); }},
        {"negative hidden phase", [](TacLabelBlinking& b) { b.setDelayInvisible(-5); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // An earlier case may have left a duration of 0 or -5, with which no timer would start.
        label->Blinking().setDelayVisible(700);
        label->Blinking().setDelayInvisible(400);
        label->Blinking().setEnabled(true);
        // Goes into the hidden phase first, so that visible text afterwards can only come from the
        // stop.
        timer->tick();
        ASSERT_FALSE(label->TextVisible());
        c.stop(label->Blinking());
        EXPECT_FALSE(timer->running);
        EXPECT_TRUE(label->TextVisible());
        // Two of the cases stop the timer with Enabled still true; this lets the next case begin
        // from the disabled state.
        label->Blinking().setEnabled(false);
    }
    label->Blinking().setDelayInvisible(0);
    label->Blinking().setEnabled(true);
    EXPECT_FALSE(timer->running) << "enabled with a hidden phase of 0: no timer";
    EXPECT_TRUE(label->TextVisible());
}

TEST_F(LabelBlinking, RefusedTimerRaisesAndKeepsTheNewValue)
{
    timer->refuse = true;
    try {
        label->Blinking().setEnabled(true);
        ADD_FAILURE() << "no error";
    } catch (const Error& e) {
        EXPECT_STREQ(e.what(), "Not enough timers available");
    }
    // The error does not undo the setting: blinking stays enabled, with no timer running and the
    // text showing.
    EXPECT_TRUE(label->Blinking().Enabled());
    EXPECT_FALSE(timer->running);
    EXPECT_TRUE(label->TextVisible());

    // At a tick the error goes to the error box; the text stays in the phase the tick entered.
    timer->refuse = false;
    // Tries again with the settings as they stand and begins the visible phase, so the tick below
    // enters the hidden one.
    label->Blinking().UpdateTimer();
    timer->refuse = true;
    timer->tick();
    // The box shows the message with a full stop that the exception's own text lacks.
    EXPECT_EQ(errors, std::vector<std::string>{"Not enough timers available."});
    EXPECT_FALSE(label->TextVisible());
    EXPECT_FALSE(timer->running);
}

}  // namespace
