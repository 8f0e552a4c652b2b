#pragma once
#include <cstdint>
#include <functional>
#include <utility>

#include "controls/acLabelLook.h"
#include "platform/toolkit/Classes.h"

const EnumInfo& labelEffectDirectionInfo();

// One offset copy of a label's text, drawn under it: the highlight or the shadow. Every setter stores a
// changed value and tells its owner at once, which repaints.
class TacLabelEffect : public TPersistent {
public:
    explicit TacLabelEffect(std::function<void()> changed) : changed_(std::move(changed)) {}

    bool Enabled() const { return enabled_; }
    void setEnabled(bool v);
    TColor Color() const { return colors_.normal; }
    void setColor(TColor v);
    TColor ColorHover() const { return colors_.hover; }
    void setColorHover(TColor v);
    TColor ColorClick() const { return colors_.click; }
    void setColorClick(TColor v);
    uint8_t Depth() const { return depth_; }
    void setDepth(uint8_t v);
    TacLabelEffectDirection Direction() const { return direction_; }
    void setDirection(TacLabelEffectDirection v);

    const EffectColors& colors() const { return colors_; }
    // Where the copy lies from the text.
    EffectOffset offset() const;

    const ClassInfo& classInfo() const override;

private:
    template <class T>
    void change(T& field, T value);

    std::function<void()> changed_;
    bool enabled_ = true;
    EffectColors colors_;
    uint8_t depth_ = 1;
    TacLabelEffectDirection direction_ = edUp;
};
