#pragma once
#include "platform/toolkit/Graphics.h"

// The colour and style of a label's hover or pressed look, applied only while Used is on. Plain stored
// values: a change repaints nothing by itself.
class TStyleFont : public TPersistent {
public:
    TColor Color() const { return color_; }
    void setColor(TColor v) { color_ = v; }
    TFontStyles Style() const { return style_; }
    void setStyle(TFontStyles v) { style_ = v; }
    bool Used() const { return used_; }
    void setUsed(bool v) { used_ = v; }

    const ClassInfo& classInfo() const override;

private:
    TColor color_ = clWindowText;
    TFontStyles style_ = 0;
    bool used_ = false;
};
