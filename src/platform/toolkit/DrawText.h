#pragma once
#include <QFont>
#include <QRect>
#include <QSize>
#include <QString>
#include <vector>

class QPainter;

// The draw-text flags of the classic platform, with their values there.
enum DrawTextFlag : unsigned {
    DT_LEFT = 0x0,
    DT_CENTER = 0x1,
    DT_RIGHT = 0x2,
    DT_WORDBREAK = 0x10,
    DT_EXPANDTABS = 0x40,
    DT_NOPREFIX = 0x800,
    DT_EDITCONTROL = 0x2000,
    DT_PATH_ELLIPSIS = 0x4000,
    DT_END_ELLIPSIS = 0x8000,
};
using DrawTextFlags = unsigned;

// One line as drawn: its characters, those underlined by an accelerator prefix, and its left edge.
struct TextLine {
    QString text;
    std::vector<int> underlined;  // indices into text
    int left = 0;
    int width = 0;
};

// A line's character cell: the font's ascent and descent each rounded up to whole pixels, as the classic
// platform measures them.
struct LineMetrics {
    int ascent, height;
};
LineMetrics lineMetrics(const QFont& font);

// Lays the text out in a rectangle: line breaks always start a new line, the flags do the rest. Lines are
// one cell height apart from the rectangle's top; an edit-control layout leaves out a partly visible last line.
std::vector<TextLine> layoutText(const QFont& font, const QString& text, const QRect& rect, DrawTextFlags flags);

// Draws the text into the rectangle, clipped to it, in the painter's font and pen, without a background.
void DrawText(QPainter& painter, const QString& text, const QRect& rect, DrawTextFlags flags);

// The extent of the text laid out with the flags (ellipses and clipping aside); with a word break the lines
// break at the given width.
QSize textExtent(const QFont& font, const QString& text, int width, DrawTextFlags flags);

// The characters the text shows with the flags: without its accelerator prefixes unless DT_NOPREFIX.
QString shownText(const QString& text, DrawTextFlags flags);
