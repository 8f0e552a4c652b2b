/*
 * Checks how text is broken into lines, shortened, placed, measured and painted by layoutText,
 * textExtent and DrawText. Expected positions come from the same font's metrics instead of fixed
 * pixel numbers, so a case states which text must just fit. Most cases go through the fixture's
 * layout(), which lays a text out in a rectangle at the origin, and texts(), which keeps only the
 * strings. The last test paints into an image and looks for pixels that are no longer white.
 */
#include <gtest/gtest.h>

#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <vector>

#include "common/Requirements.h"
#include "platform/toolkit/DrawText.h"

namespace {

// The size is in pixels, not points, so it does not change with the resolution of the screen.
QFont testFont()
{
    QFont font("DejaVu Sans");
    font.setPixelSize(13);
    return font;
}

class DrawTextTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Qt quietly substitutes another face for a missing one. A skip in SetUp also keeps the
        // test's body from running.
        if (!fontInstalled("DejaVu Sans"))
            GTEST_SKIP() << "needs the face DejaVu Sans (fonts-dejavu-core)";
    }

    std::vector<TextLine> layout(const QString& text, int width, DrawTextFlags flags, int height = 1000)
    {
        return layoutText(font, text, QRect(0, 0, width, height), flags);
    }
    static std::vector<QString> texts(const std::vector<TextLine>& lines)
    {
        std::vector<QString> result;
        for (const TextLine& line : lines)
            result.push_back(line.text);
        return result;
    }
    int width(const QString& s) const { return metrics.horizontalAdvance(s); }

    // The font has to stay declared first: members are initialised in the order of declaration,
    // and both the metrics and the cell height are computed from it.
    const QFont font = testFont();
    const QFontMetrics metrics{font};
    const int cell = lineMetrics(font).height;
};

TEST_F(DrawTextTest, LinesPrefixesBreaksAndEllipses)
{
    const QString path = QStringLiteral("C:\\Archive\\issues\\pelora12.htm");
    struct Case {
        const char* name;
        QString text;
        QString fitting;  // the rectangle is as wide as this text; empty: wide enough for all
        DrawTextFlags flags;
        std::vector<QString> lines;
    } cases[] = {
        {"line breaks of every kind", "a\r\nb\nc\rd", "", 0, {"a", "b", "c", "d"}},
        {"prefixes", "&File && &Edit&", "", 0, {"File & Edit"}},
        {"no prefix handling", "&File && x", "", DT_NOPREFIX, {"&File && x"}},
        {"word break", "one two three", "one two", DT_WORDBREAK, {"one two", "three"}},
        {"word break keeps leading blanks", "  one two", "  one", DT_WORDBREAK, {"  one", "two"}},
        {"a long word stands alone", "abcdefghij xy", "abc", DT_WORDBREAK, {"abcdefghij", "xy"}},
        {"line breaks inside a word break", "one\ntwo three", "two three", DT_WORDBREAK, {"one", "two three"}},
        {"too long without a break", "one two three", "one", 0, {"one two three"}},
        {"end ellipsis", "abcdefgh", "abc...", DT_END_ELLIPSIS, {"abc..."}},
        {"end ellipsis leaves a fitting line", "abc", "abc", DT_END_ELLIPSIS, {"abc"}},
        {"path ellipsis keeps the last part",
         path,
         "C:\\Ar...\\pelora12.htm",
         DT_PATH_ELLIPSIS,
         {"C:\\Ar...\\pelora12.htm"}},
        {"path ellipsis, last part alone too long", path, "...\\pelo", DT_PATH_ELLIPSIS, {"...\\pelo"}},
        {"path ellipsis without a backslash cuts the end", "abcdefgh", "abc...", DT_PATH_ELLIPSIS, {"abc..."}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The rectangle is exactly as wide as the fitting text, so a line of just that width must
        // still count as fitting. At the width of "one two", the text "one two three" breaks
        // before "three".
        EXPECT_EQ(texts(layout(c.text, c.fitting.isEmpty() ? 10000 : width(c.fitting), c.flags)), c.lines);
    }
}

TEST_F(DrawTextTest, PrefixUnderlinesTheNextCharacter)
{
    // Positions count in the shown text of their own line, after the prefixes are gone: "sa&ve"
    // becomes "save" with "v" at 2. The doubled "&&" leaves a plain "&" and no underline.
    const std::vector<TextLine> lines = layout("&Open &&\nsa&ve", 1000, 0);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].underlined, std::vector<int>{0});
    EXPECT_EQ(lines[1].underlined, std::vector<int>{2});
    // In "C:\a\file" the "f" stands at 5; in the shortened "...\file" it stands at 4.
    EXPECT_EQ(layout("C:\\a\\&file", width("...\\file"), DT_PATH_ELLIPSIS)[0].underlined, std::vector<int>{4})
        << "the underline moves with the shortened text";
}

TEST_F(DrawTextTest, AlignmentTabsAndEditControl)
{
    // The rectangle starts at 10 and not at 0, so a layout that forgets to add the left edge fails
    // in all three alignments.
    const QRect rect(10, 0, 200, 1000);
    const int w = width("abc");
    EXPECT_EQ(layoutText(font, "abc", rect, DT_LEFT)[0].left, 10);
    EXPECT_EQ(layoutText(font, "abc", rect, DT_RIGHT)[0].left, 210 - w);
    EXPECT_EQ(layoutText(font, "abc", rect, DT_CENTER)[0].left, 10 + (200 - w) / 2);

    // Tab stops lie eight average characters apart. "a" ends before the first stop, so one tab
    // puts "b" at that stop and two tabs put it at the second.
    const int stop = 8 * metrics.averageCharWidth();
    EXPECT_EQ(layout("a\tb", 1000, DT_EXPANDTABS)[0].width, stop + width("b"));
    EXPECT_EQ(layout("a\t\tb", 1000, DT_EXPANDTABS)[0].width, 2 * stop + width("b"));

    // Multiplied before it is halved, so an odd height loses less than a pixel: a cell of 15 gives
    // 37, two whole lines and 7 pixels of the third.
    const int twoAndAHalf = cell * 5 / 2;
    EXPECT_EQ(layout("1\n2\n3", 100, DT_EDITCONTROL, twoAndAHalf).size(), 2u)
        << "a partly visible last line is left out";
    EXPECT_EQ(layout("1\n2\n3", 100, 0, twoAndAHalf).size(), 3u) << "otherwise clipped";
}

TEST_F(DrawTextTest, ExtentIsTheWidestLineByTheLines)
{
    EXPECT_EQ(textExtent(font, "one\nthree", 0, 0), QSize(width("three"), 2 * cell));
    // The spare pixel shows that the extent is the width of the widest line and not that of the
    // rectangle given.
    EXPECT_EQ(textExtent(font, "one two three", width("one two") + 1, DT_WORDBREAK), QSize(width("one two"), 2 * cell));
    EXPECT_EQ(textExtent(font, "abcdefgh", 5, DT_END_ELLIPSIS), QSize(width("abcdefgh"), cell))
        << "ellipses do not shorten what is measured";
}

TEST_F(DrawTextTest, DrawsClippedToTheRectangle)
{
    QImage image(60, 40, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        // The inner block ends the painter before the image's pixels are read.
        QPainter painter(&image);
        painter.setFont(font);
        painter.setPen(Qt::black);
        DrawText(painter, "WWWWWWWWWW\n&WWWWWWWWW", QRect(0, 0, 30, cell), 0);
    }
    auto inked = [&](const QRect& part) {
        // QRect's bottom() and right() are the last row and column inside it, hence the <= in both
        // loops.
        for (int y = part.top(); y <= part.bottom(); ++y)
            for (int x = part.left(); x <= part.right(); ++x)
                if (image.pixel(x, y) != qRgb(255, 255, 255))
                    return true;
        return false;
    };
    // Proves that something was drawn at all; without it the two checks for untouched areas would
    // pass on a blank image.
    EXPECT_TRUE(inked(QRect(0, 0, 30, cell)));
    EXPECT_FALSE(inked(QRect(30, 0, 30, 40)));
    EXPECT_FALSE(inked(QRect(0, cell, 60, 40 - cell)));
}

}  // namespace
