#include "controls/acControls.h"

// The colour is written only when it is not clWindowText; style and switch always.
const ClassInfo& TStyleFont::classInfo() const
{
    static const ClassInfo info{
        "TStyleFont",
        nullptr,
        {
            prop::integer<TStyleFont, TColor>("Color", &TStyleFont::Color, &TStyleFont::setColor, clWindowText,
                                              PropKind::Color),
            prop::set<TStyleFont, TFontStyles>("Style", fontStyleInfo(), &TStyleFont::Style, &TStyleFont::setStyle,
                                               std::nullopt),
            prop::boolean<TStyleFont>("Used", &TStyleFont::Used, &TStyleFont::setUsed, std::nullopt),
        },
    };
    return info;
}
