/*
 * These functions work only on the state passed in: chooseLook ranks the looks, lookPasses turns
 * the winner into colours and a style, and two tests compare fonts to decide on a repaint.
 */
#include "controls/acLabelLook.h"

EffectOffset effectOffset(TacLabelEffectDirection direction)
{
    // Indexed by the enum's value, so the order must match TacLabelEffectDirection: edDownLeft is
    // 6 and gives {-1, 1}.
    static constexpr EffectOffset offsets[] = {{0, -1}, {0, 1}, {-1, 0}, {1, 0}, {-1, -1}, {1, -1}, {-1, 1}, {1, 1}};
    return offsets[direction];
}

LabelLook chooseLook(const LabelState& state)
{
    // Pressed outranks hover, but a pressed label whose click font is not in use falls through to
    // the hover or normal look.
    if (state.pressed && state.clickUsed)
        return LabelLook::Pressed;
    if (state.hover && state.hoverUsed)
        return LabelLook::Hover;
    return LabelLook::Normal;
}

LookPasses lookPasses(const LabelState& state)
{
    switch (chooseLook(state)) {
    case LabelLook::Pressed:
        return {state.fontClick.color, state.highlight.click, state.shadow.click, state.fontClick.style};
    case LabelLook::Hover:
        return {state.fontHover.color, state.highlight.hover, state.shadow.hover, state.fontHover.style};
    case LabelLook::Normal:
        break;
    }
    return {state.font.color, state.highlight.normal, state.shadow.normal, state.font.style};
}

bool hoverChangeRepaints(const LabelState& state)
{
    return state.hoverUsed && !state.pressed && state.font != state.fontHover;
}

bool pressChangeRepaints(const LabelState& state)
{
    if (!state.clickUsed)
        return false;
    const FontLook& unpressed = state.hover && state.hoverUsed ? state.fontHover : state.font;
    return unpressed != state.fontClick;
}
