#pragma once
#include <cstdint>
#include <optional>
#include <string>

#include <QColor>
#include <QCursor>
#include <QFont>

#include "platform/toolkit/Classes.h"

using TColor = int32_t;  // 0x00BBGGRR, or 0x80000000 + a system colour's number
using TCursor = int16_t;

constexpr TColor clBlack = 0x000000, clMaroon = 0x000080, clGreen = 0x008000, clNavy = 0x800000, clBlue = 0xFF0000,
                 clRed = 0x0000FF, clWhite = 0xFFFFFF, clTeal = 0x808000;
constexpr TColor clSystem = static_cast<TColor>(0x80000000);
constexpr TColor clWindow = clSystem + 5, clWindowText = clSystem + 8, clBtnFace = clSystem + 15,
                 clHighlightText = clSystem + 14, clGrayText = clSystem + 17;
constexpr TColor clNone = 0x1FFFFFFF, clDefault = 0x20000000;

constexpr TCursor crDefault = 0, crArrow = -2, crIBeam = -4, crHandPoint = -21;

// System colours come from the matching role of the application palette.
QColor toQColor(TColor color);

// The identifier conversions of a value type, asked by the window-definition reader and writer. For a type,
// the pair registered last is asked first; it falls back to the standard names.
enum class IdentType { Cursor, Color };
using IdentToIntFn = bool (*)(const std::string& ident, int32_t& value);
using IntToIdentFn = bool (*)(int32_t value, std::string& ident);
void RegisterIntegerConsts(IdentType type, IdentToIntFn toInt, IntToIdentFn toIdent);
bool IdentToInt(IdentType type, const std::string& ident, int32_t& value);
bool IntToIdent(IdentType type, int32_t value, std::string& ident);
// The standard names alone, for registered conversions to fall back on.
bool StandardIdentToInt(IdentType type, const std::string& ident, int32_t& value);
bool StandardIntToIdent(IdentType type, int32_t value, std::string& ident);

// The screen cursor table: an index without an entry shows the arrow.
namespace Screen {
QCursor cursor(TCursor index);
bool hasCursor(TCursor index);  // test hook
// Puts a shape at an index, first removing any entry it had; no shape leaves the index without an entry.
void setCursor(TCursor index, const std::optional<QCursor>& shape);
}  // namespace Screen

// Font settings of a control, a settings group of the definitions (Font.Name, Font.Height, ...).
enum TFontStyle { fsBold, fsItalic, fsUnderline, fsStrikeOut };
using TFontStyles = uint8_t;  // bit (1 << TFontStyle)
const EnumInfo& fontStyleInfo();
// The font with bold, italic, underline and strike-out as the styles say.
QFont withStyles(QFont font, TFontStyles styles);

class TFont : public TPersistent {
public:
    std::string Name() const { return name_; }
    void setName(const std::string& v)
    {
        name_ = v;
        changed();
    }
    int Height() const { return height_; }
    void setHeight(int v)
    {
        height_ = v;
        changed();
    }
    int Size() const;  // points at 96 dots per inch
    void setSize(int points);
    TColor Color() const { return color_; }
    void setColor(TColor v)
    {
        color_ = v;
        changed();
    }
    TFontStyles Style() const { return style_; }
    void setStyle(TFontStyles v)
    {
        style_ = v;
        changed();
    }
    int Charset() const { return charset_; }
    void setCharset(int v)
    {
        charset_ = v;
        changed();
    }

    QFont toQFont() const;
    void assign(const TFont& other);

    // Called after every change.
    std::function<void()> OnChange;

    const ClassInfo& classInfo() const override;

private:
    void changed()
    {
        if (OnChange)
            OnChange();
    }
    std::string name_ = "MS Sans Serif";
    int height_ = -11;
    TColor color_ = clWindowText;
    TFontStyles style_ = 0;
    int charset_ = 1;  // default character set
};

// Anything whose font its child controls take by default.
class TFontHolder {
public:
    virtual ~TFontHolder() = default;
    virtual TFont& Font() = 0;
};

// Maps the definitions' face names to installed faces of the same metrics.
void registerFontSubstitutions();
