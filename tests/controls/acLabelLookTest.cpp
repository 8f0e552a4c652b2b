/*
 * Checks the rules that choose a label's colours and style, and those that decide whether a
 * pointer or button change needs a repaint. The functions take a plain LabelState and return
 * values, so no window is needed.
 */
#include <gtest/gtest.h>

#include "controls/acLabelLook.h"

namespace {

// Gives each look its own numbers, so that a result shows where it came from: 1, 2 and 3 are the
// normal, hover and pressed font colours, 11 to 13 the highlights and 21 to 23 the shadows.
LabelState distinctLooks(bool hover, bool hoverUsed, bool pressed, bool clickUsed)
{
    LabelState s;
    s.hover = hover;
    s.hoverUsed = hoverUsed;
    s.pressed = pressed;
    s.clickUsed = clickUsed;
    s.font = {1, 0};
    s.fontHover = {2, 1 << fsUnderline};
    s.fontClick = {3, 1 << fsBold};
    s.highlight = {11, 12, 13};
    s.shadow = {21, 22, 23};
    return s;
}

TEST(LabelLook, FirstHoldingRowOfTheTableDecides)
{
    const LookPasses normal{1, 11, 21, 0}, hover{2, 12, 22, 1 << fsUnderline}, pressed{3, 13, 23, 1 << fsBold};
    // Pressed wins if its look is used, with or without the pointer over the label; then hover, if
    // used; otherwise normal. Pressed without a pressed look falls through, so true, true, true,
    // false gives hover.
    struct Row {
        bool hover, hoverUsed, pressed, clickUsed;
        LookPasses expected;
    } rows[] = {
        {false, false, false, false, normal}, {true, false, false, false, normal}, {true, true, false, false, hover},
        {false, true, false, false, normal},  {true, true, true, false, hover},    {true, true, true, true, pressed},
        {false, false, true, true, pressed},  {false, false, true, false, normal}, {true, false, true, true, pressed},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(testing::Message() << r.hover << r.hoverUsed << r.pressed << r.clickUsed);
        EXPECT_EQ(lookPasses(distinctLooks(r.hover, r.hoverUsed, r.pressed, r.clickUsed)), r.expected);
    }
}

TEST(LabelLook, DirectionsGiveTheirUnitOffsets)
{
    // Indexed by the direction's number, so the order must be that of the enumeration. Offsets are
    // x, then y, with y growing downwards.
    const EffectOffset expected[] = {{0, -1}, {0, 1}, {-1, 0}, {1, 0}, {-1, -1}, {1, -1}, {-1, 1}, {1, 1}};
    for (int d = edUp; d <= edDownRight; ++d)
        EXPECT_EQ(effectOffset(static_cast<TacLabelEffectDirection>(d)), expected[d]) << d;
}

TEST(LabelLook, HoverRepaintsOnlyWhenTheTextLookChanges)
{
    LabelState s = distinctLooks(true, true, false, false);
    EXPECT_TRUE(hoverChangeRepaints(s));
    s.hoverUsed = false;
    EXPECT_FALSE(hoverChangeRepaints(s)) << "hover look off";
    s = distinctLooks(true, true, true, false);
    EXPECT_FALSE(hoverChangeRepaints(s)) << "pressed";
    s = distinctLooks(true, true, false, false);
    // The highlights still differ here, 11 against 12, but only the fonts are compared.
    s.fontHover = s.font;
    EXPECT_FALSE(hoverChangeRepaints(s)) << "hover font equal to the font, effect colours aside";
}

TEST(LabelLook, PressRepaintsWhenThePressedFontDiffersFromTheLookWithoutIt)
{
    LabelState s = distinctLooks(true, true, true, true);
    EXPECT_TRUE(pressChangeRepaints(s));
    // Without the press the label would show the hover font, which is now the same, so nothing
    // changes on screen.
    s.fontClick = s.fontHover;
    EXPECT_FALSE(pressChangeRepaints(s)) << "pressed font as the hover font, pointer over the label";
    // Now the look without the press is the normal one, colour 1 against 2.
    s.hover = false;
    EXPECT_TRUE(pressChangeRepaints(s)) << "pointer gone: the normal look comes back";
    s = distinctLooks(true, true, true, false);
    EXPECT_FALSE(pressChangeRepaints(s)) << "pressed look off";
}

}  // namespace
