/*
 * Translates the numbers and names that definitions use for colours, cursors and fonts into Qt
 * objects and back. Name lookups go through IdentToInt and IntToIdent, which prefer the pair of
 * functions registered last for a type and otherwise search the standard tables. Cursor shapes sit
 * in a separate table that the program can change, keyed by the same numbers as the cursor names.
 * TFont keeps its size as a height and turns into a QFont on request.
 */
#include "platform/toolkit/Graphics.h"

#include <QApplication>
#include <QPalette>
#include <algorithm>
#include <cmath>
#include <map>
#include <vector>

#include "platform/files/Text.h"

// The highest bit marks a system colour, whose low byte selects a palette role; other values hold
// the colour itself. System colours are looked up in the application palette on each call, so a
// result kept by the caller does not follow a later palette change.
QColor toQColor(TColor color)
{
    if (static_cast<uint32_t>(color) & 0x80000000u) {
        // The position in this array is the offset from clSystem in standardColors: clBtnFace is
        // clSystem + 15, and roles[15] is Button. Inserting or removing an entry would shift the
        // colours after it.
        static const QPalette::ColorRole roles[] = {QPalette::Base,
                                                    QPalette::Window,
                                                    QPalette::Highlight,
                                                    QPalette::Window,
                                                    QPalette::Window,
                                                    QPalette::Base,
                                                    QPalette::Shadow,
                                                    QPalette::WindowText,
                                                    QPalette::Text,
                                                    QPalette::HighlightedText,
                                                    QPalette::Window,
                                                    QPalette::Window,
                                                    QPalette::Dark,
                                                    QPalette::Highlight,
                                                    QPalette::HighlightedText,
                                                    QPalette::Button,
                                                    QPalette::Mid,
                                                    QPalette::PlaceholderText,
                                                    QPalette::ButtonText,
                                                    QPalette::WindowText,
                                                    QPalette::Light,
                                                    QPalette::Shadow,
                                                    QPalette::Midlight,
                                                    QPalette::ToolTipText,
                                                    QPalette::ToolTipBase,
                                                    QPalette::Window,
                                                    QPalette::Link};
        uint32_t n = static_cast<uint32_t>(color) & 0xFFu;
        QPalette palette = QApplication::palette();
        // Grey text needs the disabled colour group, which the array cannot express. Its entry at
        // 17 is not reached and just keeps the later ones in place.
        if (n == 17)
            return palette.color(QPalette::Disabled, QPalette::Text);
        // Offsets past the end of the array fall back to the window colour.
        return palette.color(n < std::size(roles) ? roles[n] : QPalette::Window);
    }
    // The two special values must be caught before the bytes are split: clNone would otherwise
    // come out as white and clDefault as black.
    if (color == clNone)
        return Qt::transparent;
    if (color == clDefault)
        return QApplication::palette().color(QPalette::Base);
    // Red is in the lowest byte and blue in the third: clSkyBlue, 0xF0CAA6, gives red 166, green
    // 202 and blue 240.
    return QColor(color & 0xFF, (color >> 8) & 0xFF, (color >> 16) & 0xFF);
}

namespace {

struct Named {
    const char* name;
    int32_t value;
};

// The numbers are also the keys of the cursor table in Screen, so a new name needs a shape there
// as well. There is no entry for -5, so the standard lookup finds no name for it.
const std::vector<Named>& standardCursors()
{
    static const std::vector<Named> table = {
        {"crDefault", 0},     {"crNone", -1},     {"crArrow", -2},    {"crCross", -3},     {"crIBeam", -4},
        {"crSizeNESW", -6},   {"crSizeNS", -7},   {"crSizeNWSE", -8}, {"crSizeWE", -9},    {"crUpArrow", -10},
        {"crHourGlass", -11}, {"crDrag", -12},    {"crNoDrop", -13},  {"crHSplit", -14},   {"crVSplit", -15},
        {"crMultiDrag", -16}, {"crSQLWait", -17}, {"crNo", -18},      {"crAppStart", -19}, {"crHelp", -20},
        {"crHandPoint", -21}, {"crSizeAll", -22}};
    return table;
}

// The plain colours are written blue, green, red from the high byte down, so clRed is 0x0000FF and
// clBlue 0xFF0000. No value occurs twice, which lets StandardIntToIdent return the one name that
// fits.
const std::vector<Named>& standardColors()
{
    static const std::vector<Named> table = {{"clBlack", 0x000000},
                                             {"clMaroon", 0x000080},
                                             {"clGreen", 0x008000},
                                             {"clOlive", 0x008080},
                                             {"clNavy", 0x800000},
                                             {"clPurple", 0x800080},
                                             {"clTeal", 0x808000},
                                             {"clGray", 0x808080},
                                             {"clSilver", 0xC0C0C0},
                                             {"clRed", 0x0000FF},
                                             {"clLime", 0x00FF00},
                                             {"clYellow", 0x00FFFF},
                                             {"clBlue", 0xFF0000},
                                             {"clFuchsia", 0xFF00FF},
                                             {"clAqua", 0xFFFF00},
                                             {"clWhite", 0xFFFFFF},
                                             {"clMoneyGreen", 0xC0DCC0},
                                             {"clSkyBlue", 0xF0CAA6},
                                             {"clCream", 0xF0FBFF},
                                             {"clMedGray", 0xA4A0A0},
                                             {"clNone", 0x1FFFFFFF},
                                             {"clDefault", 0x20000000},
                                             {"clScrollBar", clSystem + 0},
                                             {"clBackground", clSystem + 1},
                                             {"clActiveCaption", clSystem + 2},
                                             {"clInactiveCaption", clSystem + 3},
                                             {"clMenu", clSystem + 4},
                                             {"clWindow", clSystem + 5},
                                             {"clWindowFrame", clSystem + 6},
                                             {"clMenuText", clSystem + 7},
                                             {"clWindowText", clSystem + 8},
                                             {"clCaptionText", clSystem + 9},
                                             {"clActiveBorder", clSystem + 10},
                                             {"clInactiveBorder", clSystem + 11},
                                             {"clAppWorkSpace", clSystem + 12},
                                             {"clHighlight", clSystem + 13},
                                             {"clHighlightText", clSystem + 14},
                                             {"clBtnFace", clSystem + 15},
                                             {"clBtnShadow", clSystem + 16},
                                             {"clGrayText", clSystem + 17},
                                             {"clBtnText", clSystem + 18},
                                             {"clInactiveCaptionText", clSystem + 19},
                                             {"clBtnHighlight", clSystem + 20},
                                             {"cl3DDkShadow", clSystem + 21},
                                             {"cl3DLight", clSystem + 22},
                                             {"clInfoText", clSystem + 23},
                                             {"clInfoBk", clSystem + 24}};
    return table;
}

// Every type other than Cursor is looked up among the colours, so a further IdentType needs its
// own case here.
const std::vector<Named>& standardNames(IdentType type)
{
    return type == IdentType::Cursor ? standardCursors() : standardColors();
}

// The two directions are registered together, so a name that one accepts can be given back by the
// other.
struct Conversion {
    IdentToIntFn toInt;
    IntToIdentFn toIdent;
};

// Held inside a function so that it is built on first use; a registration made during static
// initialisation in another source file then finds it ready.
std::map<IdentType, std::vector<Conversion>>& registered()
{
    static std::map<IdentType, std::vector<Conversion>> table;
    return table;
}

}  // namespace

// Leaves value untouched when the name is unknown, so callers must look at the result before using
// it.
bool StandardIdentToInt(IdentType type, const std::string& ident, int32_t& value)
{
    for (const Named& n : standardNames(type))
        if (sameText(ident, n.name)) {
            value = n.value;
            return true;
        }
    return false;
}

bool StandardIntToIdent(IdentType type, int32_t value, std::string& ident)
{
    for (const Named& n : standardNames(type))
        if (n.value == value) {
            ident = n.name;
            return true;
        }
    return false;
}

// A later registration for the same type takes precedence over earlier ones, which stay in the
// list but are no longer asked.
void RegisterIntegerConsts(IdentType type, IdentToIntFn toInt, IntToIdentFn toIdent)
{
    registered()[type].push_back({toInt, toIdent});
}

bool IdentToInt(IdentType type, const std::string& ident, int32_t& value)
{
    auto& list = registered()[type];
    // A registered function replaces the standard lookup rather than adding to it: when it returns
    // false, the standard names are not tried. A converter that just adds names should call
    // StandardIdentToInt itself for the rest.
    if (!list.empty())
        return list.back().toInt(ident, value);
    return StandardIdentToInt(type, ident, value);
}

// Works by the same rule as IdentToInt. The definition writer relies on the false result to write
// a number instead of a name.
bool IntToIdent(IdentType type, int32_t value, std::string& ident)
{
    auto& list = registered()[type];
    if (!list.empty())
        return list.back().toIdent(value, ident);
    return StandardIntToIdent(type, value, ident);
}

namespace Screen {

namespace {
// The first call must come after the application object has been created, since Qt's cursors
// depend on it. Several numbers share a shape where Qt has no separate one, as with -12 and -16.
std::map<TCursor, QCursor>& table()
{
    static std::map<TCursor, QCursor> cursors = {
        {0, QCursor(Qt::ArrowCursor)},          {-1, QCursor(Qt::BlankCursor)},
        {-2, QCursor(Qt::ArrowCursor)},         {-3, QCursor(Qt::CrossCursor)},
        {-4, QCursor(Qt::IBeamCursor)},         {-6, QCursor(Qt::SizeBDiagCursor)},
        {-7, QCursor(Qt::SizeVerCursor)},       {-8, QCursor(Qt::SizeFDiagCursor)},
        {-9, QCursor(Qt::SizeHorCursor)},       {-10, QCursor(Qt::UpArrowCursor)},
        {-11, QCursor(Qt::WaitCursor)},         {-12, QCursor(Qt::DragCopyCursor)},
        {-13, QCursor(Qt::ForbiddenCursor)},    {-14, QCursor(Qt::SplitHCursor)},
        {-15, QCursor(Qt::SplitVCursor)},       {-16, QCursor(Qt::DragCopyCursor)},
        {-17, QCursor(Qt::BusyCursor)},         {-18, QCursor(Qt::ForbiddenCursor)},
        {-19, QCursor(Qt::BusyCursor)},         {-20, QCursor(Qt::WhatsThisCursor)},
        {-21, QCursor(Qt::PointingHandCursor)}, {-22, QCursor(Qt::SizeAllCursor)}};
    return cursors;
}
}  // namespace

// An index without an entry, such as -5, gives the arrow instead of failing; hasCursor tells the
// two cases apart.
QCursor cursor(TCursor index)
{
    auto it = table().find(index);
    return it == table().end() ? QCursor(Qt::ArrowCursor) : it->second;
}

bool hasCursor(TCursor index) { return table().contains(index); }

void setCursor(TCursor index, const std::optional<QCursor>& shape)
{
    // The old entry is erased first because emplace does not overwrite an existing key. Without a
    // shape the index just disappears, and cursor() then gives the arrow for it, even for a
    // standard number; the standard shape is not restored.
    table().erase(index);
    if (shape)
        table().emplace(index, *shape);
}

}  // namespace Screen

// Each name's position is its bit number in a style mask, matching the shifts in withStyles: bold
// with underline is 1 + 4 = 5.
const EnumInfo& fontStyleInfo()
{
    static const EnumInfo info{"TFontStyle", {"fsBold", "fsItalic", "fsUnderline", "fsStrikeOut"}};
    return info;
}

// Converts between points and pixels at a fixed 96 dots per inch, whatever the screen has. Height
// -11 is 8.25 points and reads as 8, and setSize(8) gives 10.67, rounded to a height of -11. A
// positive height reads as a negative size.
int TFont::Size() const { return static_cast<int>(std::lround(-height_ * 72.0 / 96.0)); }
// The height is stored negative because that sign means character height, the measure a point size
// refers to.
void TFont::setSize(int points) { setHeight(-static_cast<int>(std::lround(points * 96.0 / 72.0))); }

// Sets each of the four styles on or off, so styles the given font already had are cleared when
// their bit is missing.
QFont withStyles(QFont font, TFontStyles styles)
{
    font.setBold(styles & (1 << fsBold));
    font.setItalic(styles & (1 << fsItalic));
    font.setUnderline(styles & (1 << fsUnderline));
    font.setStrikeOut(styles & (1 << fsStrikeOut));
    return font;
}

// The height becomes a pixel size: -11 gives 11, and a positive 20 gives 16. The lower limit of 1
// covers height 0 and also 1, where the integer division gives 0; Qt does not accept a pixel size
// of 0.
QFont TFont::toQFont() const
{
    QFont font(QString::fromStdString(name_));
    // A negative height is the character height; a positive one the cell height, of which the character
    // takes about four fifths.
    font.setPixelSize(std::max(1, height_ < 0 ? -height_ : height_ * 4 / 5));
    return withStyles(font, style_);
}

// Writes the fields directly instead of using the setters, so changed() runs once and after all
// five are in place. The OnChange handler is not copied; each font keeps its own owner's.
void TFont::assign(const TFont& other)
{
    name_ = other.name_;
    height_ = other.height_;
    color_ = other.color_;
    style_ = other.style_;
    charset_ = other.charset_;
    changed();
}

const ClassInfo& TFont::classInfo() const
{
    // TFont has no parent class information, so the list is complete in itself. A form publishes
    // it as the group Font, which is how these names get their dotted prefix in a definition.
    static const ClassInfo info{
        "TFont",
        nullptr,
        {
            prop::integer<TFont, int>("Charset", &TFont::Charset, &TFont::setCharset, 1),
            prop::integer<TFont, TColor>("Color", &TFont::Color, &TFont::setColor, clWindowText, PropKind::Color),
            prop::integer<TFont, int>("Height", &TFont::Height, &TFont::setHeight, std::nullopt),
            prop::text<TFont>("Name", &TFont::Name, &TFont::setName, std::nullopt),
            // Height carries the size; Size only rounds it.
            prop::integer<TFont, int>("Size", &TFont::Size, &TFont::setSize, std::nullopt).storedAs(stored::never()),
            prop::set<TFont, TFontStyles>("Style", fontStyleInfo(), &TFont::Style, &TFont::setStyle, 0),
        },
    };
    return info;
}

// Qt turns to these lists when a family named in a definition is not installed and takes the first
// substitute it finds. The Liberation fonts come first because their character widths match Arial,
// Courier New and Times New Roman, so texts keep the room designed for them. It should run before
// windows create their fonts.
void registerFontSubstitutions()
{
    QFont::insertSubstitutions("MS Sans Serif", {"Liberation Sans", "DejaVu Sans"});
    QFont::insertSubstitutions("Arial", {"Liberation Sans", "DejaVu Sans"});
    QFont::insertSubstitutions("Courier New", {"Liberation Mono", "DejaVu Sans Mono"});
    QFont::insertSubstitutions("Times New Roman", {"Liberation Serif", "DejaVu Serif"});
}
