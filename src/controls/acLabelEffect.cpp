/*
 * The settings of one text copy are stored through a single helper, change, which calls the
 * owner's callback only when a value really differs. The painter takes the colours as a group and
 * the position from offset, which combines direction and depth. Property access uses the same
 * setters, so a value written that way notifies the owner too.
 */
#include "controls/acLabelEffect.h"

const EnumInfo& labelEffectDirectionInfo()
{
    static const EnumInfo info{
        "TacLabelEffectDirection",
        {"edUp", "edDown", "edLeft", "edRight", "edUpLeft", "edUpRight", "edDownLeft", "edDownRight"}};
    return info;
}

// The field is stored before the callback runs, so a repaint made inside the callback already sees
// the new value.
template <class T>
void TacLabelEffect::change(T& field, T value)
{
    if (field == value)
        return;
    field = value;
    changed_();
}

void TacLabelEffect::setEnabled(bool v) { change(enabled_, v); }
void TacLabelEffect::setColor(TColor v) { change(colors_.normal, v); }
void TacLabelEffect::setColorHover(TColor v) { change(colors_.hover, v); }
void TacLabelEffect::setColorClick(TColor v) { change(colors_.click, v); }
void TacLabelEffect::setDepth(uint8_t v) { change(depth_, v); }
void TacLabelEffect::setDirection(TacLabelEffectDirection v) { change(direction_, v); }

EffectOffset TacLabelEffect::offset() const
{
    // The unit step is scaled by the depth: edUpLeft at depth 3 gives {-3, -3}. Depth 0 gives {0,
    // 0}, which puts the copy exactly under the text.
    const EffectOffset unit = effectOffset(direction_);
    return {unit.dx * depth_, unit.dy * depth_};
}

// Every property is written, at its initial value too.
const ClassInfo& TacLabelEffect::classInfo() const
{
    using E = TacLabelEffect;
    static const ClassInfo info{
        "TacLabelEffect",
        nullptr,
        {
            prop::boolean<E>("Enabled", &E::Enabled, &E::setEnabled, std::nullopt),
            prop::integer<E, TColor>("Color", &E::Color, &E::setColor, std::nullopt, PropKind::Color),
            prop::integer<E, TColor>("ColorHover", &E::ColorHover, &E::setColorHover, std::nullopt, PropKind::Color),
            prop::integer<E, TColor>("ColorClick", &E::ColorClick, &E::setColorClick, std::nullopt, PropKind::Color),
            prop::integer<E, uint8_t>("Depth", &E::Depth, &E::setDepth, std::nullopt),
            prop::enumeration<E, TacLabelEffectDirection>("Direction", labelEffectDirectionInfo(), &E::Direction,
                                                          &E::setDirection, std::nullopt),
        },
    };
    return info;
}
