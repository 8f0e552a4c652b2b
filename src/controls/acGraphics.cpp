/*
 * Two constant tables pair extra cursor and colour names with numbers, and two templates search
 * such a table by name or by value before turning to the standard names. Four thin functions bind
 * the templates to one table and one identifier type each, which gives them the plain signatures
 * that RegisterIntegerConsts takes. RegisterCursorsAndColors fills the screen's cursor slots,
 * mostly from image resources called after the table's own names, and then registers those four
 * functions.
 */
#include "controls/acGraphics.h"

#include <QString>

#include "platform/toolkit/Cursors.h"
#include "platform/files/Text.h"

// The values rise by one from entry to entry without a gap, and cursorEntry relies on this to turn
// a number into a position. An entry put in or moved out of sequence would pair later numbers with
// the wrong names.
const std::array<IdentEntry, 43> CursorIdents = {{
    {"crZoomOut", -193},
    {"crZoomIn", -192},
    {"crTool", -191},
    {"crPen", -190},
    {"crItBeam", -189},
    {"crHand", -188},
    {"crDragSelectionPlus", -187},
    {"crDragSelection", -186},
    {"crDragFiles", -185},
    {"crDragFile", -184},
    {"crArrowSW", -183},
    {"crArrowResize", -182},
    {"crArrowSize", -181},
    {"crArrowSE", -180},
    {"crArrowScrollVert", -179},
    {"crArrowScrollHorz", -178},
    {"crArrowNW", -177},
    {"crArrowNE", -176},
    {"cr3dUpArrow", -175},
    {"cr3dTool", -174},
    {"cr3dSizeWE", -173},
    {"cr3dSizeNWSE", -172},
    {"cr3dSizeNS", -171},
    {"cr3dSizeNESW", -170},
    {"cr3dSize", -169},
    {"cr3dNo", -168},
    {"cr3dIBeam", -167},
    {"cr3dHourGlass", -166},
    {"cr3dHelp", -165},
    {"cr3dHandwriting", -164},
    {"cr3dDragSelectionPlus", -163},
    {"cr3dDragSelection", -162},
    {"cr3dCross", -161},
    {"cr3dArrowWarning", -160},
    {"cr3dArrowResize", -159},
    {"cr3dArrowSize", -158},
    {"cr3dArrowScrollVert", -157},
    {"cr3dArrowScrollHorz", -156},
    {"cr3dArrowNE", -155},
    {"cr3dArrow", -154},
    {"cr3dAppStart", -153},
    {"crHandwriting", -152},
    {"crLinkSelect", -151},
}};

// Plain colours hold blue, green and red from the higher byte down: clOrange, 0x000068FF, is red
// 255, green 104 and blue 0. The first value needs its cast because the literal is too large for
// int32_t and braces refuse a narrowing conversion.
const std::array<IdentEntry, 24> ColorIdents = {{
    {"clHotLight", static_cast<int32_t>(0x8000001A)},
    {"clContextHelp", 0x00EEFFFF},
    {"clBrown", 0x00003090},
    {"clOliveGreen", 0x00003030},
    {"clDarkGreen", 0x00003000},
    {"clDarkTeal", 0x00603000},
    {"clIndigo", 0x00903030},
    {"clNight", 0x00303030},
    {"clOrange", 0x000068FF},
    {"clBlueGray", 0x00906060},
    {"clLightOrange", 0x000098FF},
    {"clSeaGreen", 0x00609830},
    {"clLightBlue", 0x00FF6830},
    {"clMetal", 0x00909090},
    {"clGold", 0x0000C8FF},
    {"clPlum", 0x00603090},
    {"clRose", 0x00D098FF},
    {"clTan", 0x00A0C8FF},
    {"clLightYellow", 0x0090FFFF},
    {"clLightGreen", 0x00D0FFD0},
    {"clLightTurquoise", 0x00FFFFC0},
    {"clPaleBlue", 0x00FFC890},
    {"clLavender", 0x00FF98C0},
    {"clDefault", 0x20000000},
}};

namespace {

// The extra table is searched first, so its entry wins over a standard name with the same
// spelling.
template <size_t N>
bool identToValue(const std::array<IdentEntry, N>& table, IdentType type, const std::string& ident, int32_t& value)
{
    for (const IdentEntry& entry : table)
        if (sameText(entry.name, ident)) {
            value = entry.value;
            return true;
        }
    return StandardIdentToInt(type, ident, value);
}

// The first entry holding the value gives the name, so if two entries shared a value the later
// name would never be returned.
template <size_t N>
bool valueToIdent(const std::array<IdentEntry, N>& table, IdentType type, int32_t value, std::string& ident)
{
    for (const IdentEntry& entry : table)
        if (entry.value == value) {
            ident = entry.name;
            return true;
        }
    return StandardIntToIdent(type, value, ident);
}

// The index must lie within -193 to -151, since nothing here checks it. For example, -153 gives
// position 40, which is cr3dAppStart.
const IdentEntry& cursorEntry(TCursor index)
{
    // The table runs from -193 up to -151.
    return CursorIdents[static_cast<size_t>(index + 193)];
}

}  // namespace

bool IdentToCursorExt(const std::string& ident, int32_t& value)
{
    return identToValue(CursorIdents, IdentType::Cursor, ident, value);
}

bool CursorToIdentExt(int32_t value, std::string& ident)
{
    return valueToIdent(CursorIdents, IdentType::Cursor, value, ident);
}

bool IdentToColorExt(const std::string& ident, int32_t& value)
{
    return identToValue(ColorIdents, IdentType::Color, ident, value);
}

bool ColorToIdentExt(int32_t value, std::string& ident)
{
    return valueToIdent(ColorIdents, IdentType::Color, value, ident);
}

void RegisterCursorsAndColors()
{
    static bool registered = false;
    if (registered)
        return;
    registered = true;
    // These two shapes come from the system's pointers rather than from resources, which is why
    // the loop below starts at -153, just under crHandwriting.
    Screen::setCursor(crLinkSelect, systemPointer(32649));
    Screen::setCursor(crHandwriting, systemPointer(32631));
    for (TCursor index = -153; index >= -193; --index) {
        // The table name in capitals is the resource name, so crPen at -190 loads CRPEN. Renaming
        // an entry therefore also changes the resource it asks for.
        const std::string resource = QString::fromLatin1(cursorEntry(index).name).toUpper().toStdString();
        std::optional<CursorImage> image = cursorResource(resource);
        // A resource that yields no image passes nullopt for its index, and the loop goes on to
        // the remaining cursors.
        Screen::setCursor(index, image ? std::optional<QCursor>(toQCursor(*image)) : std::nullopt);
    }
    RegisterIntegerConsts(IdentType::Cursor, IdentToCursorExt, CursorToIdentExt);
    RegisterIntegerConsts(IdentType::Color, IdentToColorExt, ColorToIdentExt);
}
