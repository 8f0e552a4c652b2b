#pragma once
#include "platform/toolkit/Graphics.h"

// The effect label's look rules as plain data: which look a state shows, the colours of its three passes,
// and whether a change of the hover or pressed state can change what is shown.

enum TacLabelEffectDirection { edUp, edDown, edLeft, edRight, edUpLeft, edUpRight, edDownLeft, edDownRight };

struct EffectOffset {
    int dx, dy;
    bool operator==(const EffectOffset&) const = default;
};
// The unit offset of a direction: x grows to the right, y downwards.
EffectOffset effectOffset(TacLabelEffectDirection direction);

struct FontLook {
    TColor color = clWindowText;
    TFontStyles style = 0;
    bool operator==(const FontLook&) const = default;
};

struct EffectColors {
    TColor normal = clWindowText, hover = clBlack, click = clBlack;
};

struct LabelState {
    bool hover = false, pressed = false;
    FontLook font;
    FontLook fontHover, fontClick;
    bool hoverUsed = false, clickUsed = false;
    EffectColors highlight, shadow;
};

enum class LabelLook { Normal, Hover, Pressed };
LabelLook chooseLook(const LabelState& state);

struct LookPasses {
    TColor text, highlight, shadow;
    TFontStyles style;
    bool operator==(const LookPasses&) const = default;
};
LookPasses lookPasses(const LabelState& state);

// With the new hover state stored: whether the text's colour or style changes (effect colours alone repaint
// nothing).
bool hoverChangeRepaints(const LabelState& state);
// With the new pressed state stored: whether the pressed look's font differs from the look shown without the
// press.
bool pressChangeRepaints(const LabelState& state);
