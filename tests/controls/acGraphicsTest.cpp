/*
 * Checks the two-way conversion between cursor or colour names and their numbers, the pointer
 * images behind the cursor indices, and how both appear in a written window definition. The
 * conversion tests call the Ext functions directly, while the others first call
 * RegisterCursorsAndColors, which fills Screen's cursors and adds the names to IdentToInt and
 * IntToIdent. CursorIdents and the expected rows in cursorTable are walked in step, so their order
 * has to agree. Screen keeps its cursors from one test to the next, so a test that replaces one
 * has to put it back.
 */
#include <gtest/gtest.h>

#include <QPainter>
#include <QPixmap>

#include "EditTestWindow.h"
#include "common/Screenshot.h"
#include "controls/acGraphics.h"
#include "platform/toolkit/Cursors.h"
#include "platform/toolkit/ExtCtrls.h"
#include "platform/toolkit/FormWriter.h"

namespace {

// One name to look up, whether it must be found, and the number it must then give. For an unknown
// name the number is a filler that no check reads.
struct Conversion {
    const char* ident;
    bool known;
    int32_t value;
};

// Each name reads as its value, or is unknown and leaves nothing to compare.
template <size_t N>
void expectConversions(const Conversion (&cases)[N], bool (*identToValue)(const std::string&, int32_t&))
{
    for (const Conversion& c : cases) {
        SCOPED_TRACE(c.ident);
        // A start value that no row expects, so a converter that reports success without writing
        // its result fails the comparison.
        int32_t value = 12345;
        EXPECT_EQ(identToValue(c.ident, value), c.known);
        if (c.known) {
            EXPECT_EQ(value, c.value);
        }
    }
}

TEST(IdentConversions, NamesReadInAnyLetterCaseAndFallBackToTheStandardNames)
{
    // Mixes added names such as crLinkSelect with a standard one, crHandPoint. The last two rows
    // must fail: crLinkSelected begins with a known name, so a prefix match is not enough, and
    // clBrown is a colour, which the cursor lookup must not find.
    const Conversion cursors[] = {
        {"crLinkSelect", true, -151}, {"CRLINKSELECT", true, -151}, {"crlinkSELECT", true, -151},
        {"cr3dAppStart", true, -153}, {"crZoomOut", true, -193},    {"crHandPoint", true, -21},
        {"crDefault", true, 0},       {"crLinkSelected", false, 0}, {"clBrown", false, 0},
    };
    expectConversions(cursors, IdentToCursorExt);
    // Red sits in the lowest byte, as clRed shows, so 0x00003090 is red 0x90, green 0x30 and blue
    // 0. The values with the top bit set do not fit a positive int32_t, hence the casts, and they
    // come back as negative numbers.
    const Conversion colours[] = {
        {"clBrown", true, 0x00003090},
        {"CLLAVENDER", true, 0x00FF98C0},
        {"clHotLight", true, static_cast<int32_t>(0x8000001A)},
        {"clDefault", true, 0x20000000},
        {"clRed", true, 0x000000FF},
        {"clBtnFace", true, static_cast<int32_t>(0x8000000F)},
        {"crLinkSelect", false, 0},
        {"clBrownish", false, 0},
    };
    expectConversions(colours, IdentToColorExt);
}

struct Name {
    int32_t value;
    const char* ident;  // nullptr: no name
};

TEST(IdentConversions, ValuesGetTheFirstNameOfTheTableThenAStandardName)
{
    // The added cursors run from -193 to -151. The neighbours -194 and -150 must have no name,
    // which catches a range that is off by one at either end.
    const Name cursors[] = {{-151, "crLinkSelect"}, {-152, "crHandwriting"}, {-193, "crZoomOut"},
                            {-21, "crHandPoint"},   {-150, nullptr},         {-194, nullptr}};
    for (const Name& n : cursors) {
        SCOPED_TRACE(n.value);
        // Compared only after a success, where this text would show that the function returned
        // true without setting the name.
        std::string ident = "unchanged";
        EXPECT_EQ(CursorToIdentExt(n.value, ident), n.ident != nullptr);
        if (n.ident) {
            EXPECT_EQ(ident, n.ident);
        }
    }
    const Name colours[] = {{0x00003090, "clBrown"},
                            {0x20000000, "clDefault"},
                            {0x0000FF, "clRed"},
                            {static_cast<int32_t>(0x8000001A), "clHotLight"},
                            {0x00123456, nullptr}};
    for (const Name& n : colours) {
        SCOPED_TRACE(n.value);
        std::string ident = "unchanged";
        EXPECT_EQ(ColorToIdentExt(n.value, ident), n.ident != nullptr);
        if (n.ident) {
            EXPECT_EQ(ident, n.ident);
        }
    }
}

// What one pointer must look like. The position of a row gives its index as -193 + position:
// crZoomOut in row 0 is -193, and crLinkSelect in row 42 is -151. Inserting or moving a row
// therefore shifts the rows after it.
struct CursorRow {
    const char* name;
    int colours;  // 0: a system pointer
    int x, y;
};

// The pointer table: colours and hot spot of each image.
const CursorRow cursorTable[] = {
    {"crZoomOut", 2, 6, 6},
    {"crZoomIn", 2, 6, 6},
    {"crTool", 2, 0, 0},
    {"crPen", 2, 0, 16},
    {"crItBeam", 2, 4, 7},
    {"crHand", 2, 8, 7},
    {"crDragSelectionPlus", 2, 0, 0},
    {"crDragSelection", 2, 0, 0},
    {"crDragFiles", 2, 9, 9},
    {"crDragFile", 2, 5, 9},
    {"crArrowSW", 2, 0, 18},
    {"crArrowResize", 2, 0, 0},
    {"crArrowSize", 2, 0, 0},
    {"crArrowSE", 2, 10, 18},
    {"crArrowScrollVert", 2, 0, 0},
    {"crArrowScrollHorz", 2, 0, 0},
    {"crArrowNW", 2, 0, 0},
    {"crArrowNE", 2, 10, 0},
    {"cr3dUpArrow", 16, 4, 1},
    {"cr3dTool", 16, 0, 0},
    {"cr3dSizeWE", 16, 10, 4},
    {"cr3dSizeNWSE", 16, 6, 7},
    {"cr3dSizeNS", 16, 4, 10},
    {"cr3dSizeNESW", 16, 6, 6},
    {"cr3dSize", 16, 11, 11},
    {"cr3dNo", 16, 10, 9},
    {"cr3dIBeam", 16, 4, 8},
    {"cr3dHourGlass", 16, 6, 10},
    {"cr3dHelp", 16, 0, 0},
    {"cr3dHandwriting", 16, 0, 0},
    {"cr3dDragSelectionPlus", 16, 0, 0},
    {"cr3dDragSelection", 16, 0, 0},
    {"cr3dCross", 16, 8, 8},
    {"cr3dArrowWarning", 16, 0, 0},
    {"cr3dArrowResize", 16, 0, 0},
    {"cr3dArrowSize", 16, 0, 0},
    {"cr3dArrowScrollVert", 16, 0, 0},
    {"cr3dArrowScrollHorz", 16, 0, 0},
    {"cr3dArrowNE", 16, 10, 0},
    {"cr3dArrow", 16, 0, 0},
    {"cr3dAppStart", 16, 0, 0},
    {"crHandwriting", 0, 0, 0},
    {"crLinkSelect", 0, 0, 0},
};

TEST(ScreenCursors, EveryIndexHasItsShapeWithTheTablesHotSpot)
{
    RegisterCursorsAndColors();
    // Has to stop the test on a mismatch, since the loop reads cursorTable at positions counted in
    // CursorIdents and could run past its end.
    ASSERT_EQ(std::size(cursorTable), CursorIdents.size());
    for (size_t i = 0; i < CursorIdents.size(); ++i) {
        const CursorRow& row = cursorTable[i];
        const auto index = static_cast<TCursor>(CursorIdents[i].value);
        SCOPED_TRACE(row.name);
        EXPECT_STREQ(CursorIdents[i].name, row.name);
        // The numbers must run without a gap: row 18, cr3dUpArrow, has to be -175.
        EXPECT_EQ(index, -193 + static_cast<int>(i));
        // The last two rows have no image of their own, so the image checks do not apply; they are
        // looked at after the loop.
        if (row.colours == 0)
            continue;
        // Resources go by the name in capitals, so crZoomIn is looked up as CRZOOMIN.
        const QString resource = QString::fromLatin1(row.name).toUpper();
        const std::optional<CursorImage> image = cursorResource(resource.toStdString());
        ASSERT_TRUE(image) << "no cursor resource " << resource.toStdString();
        EXPECT_EQ(image->colours, row.colours);
        EXPECT_EQ(image->image.size(), QSize(32, 32));
        EXPECT_EQ(image->hotSpot, QPoint(row.x, row.y));
        // Together with the next check this tests the mask: if it were ignored, the far corner
        // would be opaque, and if it were inverted, the hot spot would be transparent.
        EXPECT_EQ(qAlpha(image->image.pixel(image->hotSpot)), 255) << "the hot spot lies on no drawn pixel";
        EXPECT_EQ(qAlpha(image->image.pixel(31, 31)), 0) << "the mask leaves nothing out";

        ASSERT_TRUE(Screen::hasCursor(index));
        const QCursor shape = Screen::cursor(index);
        EXPECT_EQ(shape.shape(), Qt::BitmapCursor);
        EXPECT_EQ(shape.hotSpot(), QPoint(row.x, row.y));
        // A pixmap may hold its pixels in another format, and QImages of different formats compare
        // unequal even with the same picture, hence the conversion.
        EXPECT_EQ(shape.pixmap().toImage().convertToFormat(QImage::Format_ARGB32), image->image);
    }
    // The link-select hand is the platform's pointing hand; the platform has no handwriting pen.
    ASSERT_TRUE(Screen::hasCursor(crLinkSelect));
    EXPECT_EQ(Screen::cursor(crLinkSelect).shape(), Qt::PointingHandCursor);
    EXPECT_FALSE(Screen::hasCursor(crHandwriting));
    // Asking for an index without a cursor gives the plain arrow, so hasCursor is the way to tell
    // the two apart.
    EXPECT_EQ(Screen::cursor(crHandwriting).shape(), Qt::ArrowCursor);
}

TEST(ScreenCursors, RegisteringASecondTimeDoesNothing)
{
    RegisterCursorsAndColors();
    // -160 is cr3dArrowWarning, row 33 of the table. A second registration that did its work again
    // would replace this cross with the image.
    Screen::setCursor(-160, QCursor(Qt::CrossCursor));
    RegisterCursorsAndColors();
    EXPECT_EQ(Screen::cursor(-160).shape(), Qt::CrossCursor);
    // Passing nullopt removes the entry, after which the lookup falls back to the arrow.
    Screen::setCursor(-160, std::nullopt);
    EXPECT_FALSE(Screen::hasCursor(-160));
    EXPECT_EQ(Screen::cursor(-160).shape(), Qt::ArrowCursor);
    // Puts the registered image back. Another call to RegisterCursorsAndColors would not do it,
    // and without this line the sheet test, run later in the same process, would count 40 pictures
    // instead of 41.
    Screen::setCursor(-160, toQCursor(*cursorResource("CR3DARROWWARNING")));
}

TEST(ScreenCursors, RegistrationPutsTheNamesInFrontOfTheStandardOnes)
{
    RegisterCursorsAndColors();
    int32_t value = 0;
    std::string ident;
    EXPECT_TRUE(IdentToInt(IdentType::Cursor, "CrLinkSelect", value));
    EXPECT_EQ(value, -151);
    EXPECT_TRUE(IdentToInt(IdentType::Color, "clDefault", value));
    EXPECT_EQ(value, 0x20000000);
    EXPECT_TRUE(IntToIdent(IdentType::Color, 0x00003090, ident));
    EXPECT_EQ(ident, "clBrown");
    // The added table has no -21, so the search must go on to the standard names.
    EXPECT_TRUE(IntToIdent(IdentType::Cursor, -21, ident));
    EXPECT_EQ(ident, "crHandPoint");
    // One past the end of the added run and no standard cursor either, so there is no name to
    // give.
    EXPECT_FALSE(IntToIdent(IdentType::Cursor, -150, ident));
}

class LabelWriting : public EditWindowFixture {};

TEST_F(LabelWriting, CursorsAndColoursAreWrittenByNameOrAsNumbers)
{
    RegisterCursorsAndColors();
    window.setName("Form1");
    window.setCaption("Test");
    auto* label = place<TLabel>(8, 16, 40, 13);
    label->setName("Label1");
    label->setCaption("Link");
    // Label1 gets an added cursor and an added colour. Setting the colour also turns ParentColor
    // off, which is why the expected text has that line although nothing here sets it.
    label->setCursorIndex(crLinkSelect);
    label->setColor(0x00003090);
    auto* other = place<TLabel>(8, 40, 40, 13);
    other->setName("Label2");
    other->setCaption("Hand");
    other->setCursorIndex(crHandPoint);
    auto* bare = place<TLabel>(8, 64, 40, 13);
    bare->setName("Label3");
    bare->setCaption("None");
    // Without a name for -150, the writer has to fall back to the bare number.
    bare->setCursorIndex(-150);
    // Makes AutoSize differ from its default, so it is written for this label and left out for the
    // other two.
    bare->setAutoSize(false);

    // Auto-size has given the labels the size of their captions.
    auto width = [](const TLabel* l) { return "    Width = " + std::to_string(l->Width()) + "\n"; };
    auto height = [](const TLabel* l) { return "    Height = " + std::to_string(l->Height()) + "\n"; };
    const std::string text = writeWindowDefinition(window);
    // Drops the window's own properties, which are not compared. The rest runs from the first
    // label to the window's closing "end".
    const auto body = text.substr(text.find("  object Label1"));
    EXPECT_EQ(body,
              "  object Label1: TLabel\n"
              "    Left = 8\n    Top = 16\n" +
                  width(label) + height(label) +
                  "    Cursor = crLinkSelect\n    Color = clBrown\n    ParentColor = False\n    Caption = 'Link'\n"
                  "  end\n"
                  "  object Label2: TLabel\n"
                  "    Left = 8\n    Top = 40\n" +
                  width(other) + height(other) +
                  "    Cursor = crHandPoint\n    Caption = 'Hand'\n"
                  "  end\n"
                  "  object Label3: TLabel\n"
                  "    Left = 8\n    Top = 64\n" +
                  width(bare) + height(bare) +
                  "    Cursor = -150\n    AutoSize = False\n    Caption = 'None'\n"
                  "  end\n"
                  "end\n");
}

// A sheet of all 43 pointers with their names. With PELORA_SCREENSHOT_DIR set, it is written as cursors.png
// for people to look at:
//   PELORA_SCREENSHOT_DIR=docs/screenshots build/test_controls --gtest_filter=ScreenCursors.*
TEST(ScreenCursors, SheetOfAllPointers)
{
    RegisterCursorsAndColors();
    // Twice the size, so that each pixel of an image can be seen.
    constexpr int columns = 4, cellWidth = 230, cellHeight = 76;
    // Rounds up so that a part-filled last row gets its space: (43 + 3) / 4 = 11 rows, which makes
    // the sheet 11 * 76 = 836 pixels high.
    const int rows = (static_cast<int>(CursorIdents.size()) + columns - 1) / columns;
    QImage sheet(columns * cellWidth, rows * cellHeight, QImage::Format_ARGB32);
    sheet.fill(QColor(0xE0, 0xE8, 0xF0));
    QPainter painter(&sheet);
    QFont font("DejaVu Sans");
    font.setPixelSize(11);
    painter.setFont(font);
    int shown = 0;
    for (size_t i = 0; i < CursorIdents.size(); ++i) {
        const auto index = static_cast<TCursor>(CursorIdents[i].value);
        // Cells fill from left to right and then downwards: i = 5 is column 1 of row 1, at (230,
        // 76).
        const QPoint cell(static_cast<int>(i) % columns * cellWidth, static_cast<int>(i) / columns * cellHeight);
        QPixmap picture;
        if (Screen::hasCursor(index)) {
            const QCursor shape = Screen::cursor(index);
            // A system shape has no pixmap to draw, so its frame stays empty and it is not counted
            // as shown.
            picture = shape.shape() == Qt::BitmapCursor ? shape.pixmap() : QPixmap();
        }
        const QPoint origin = cell + QPoint(6, 6);
        painter.setPen(Qt::black);
        // drawRect paints its outline one pixel beyond the given size, so 65 from one pixel up and
        // left encloses the 64 by 64 picture without covering it.
        painter.drawRect(QRect(origin - QPoint(1, 1), QSize(65, 65)));
        if (!picture.isNull()) {
            painter.drawPixmap(QRect(origin, QSize(64, 64)), picture);
            // Ticks on the frame mark the hot spot's column and row.
            const QPoint hot = origin + Screen::cursor(index).hotSpot() * 2;
            // The hot spot was doubled along with the picture: for crPen, (0, 16) becomes a row
            // tick 32 pixels below the picture's top.
            painter.fillRect(QRect(hot.x(), origin.y() - 4, 2, 3), Qt::red);
            painter.fillRect(QRect(origin.x() - 4, hot.y(), 3, 2), Qt::red);
            ++shown;
        }
        const QString name = QString::fromLatin1(CursorIdents[i].name);
        // Tells the two empty frames apart: crLinkSelect is registered as a system shape, while
        // crHandwriting has no cursor at all.
        const QString note = picture.isNull() ? (Screen::hasCursor(index) ? " (system shape)" : " (none here)") : "";
        painter.drawText(QRect(cell + QPoint(78, 4), QSize(cellWidth - 80, 68)), Qt::AlignVCenter | Qt::TextWordWrap,
                         name + "\n" + QString::number(index) + note);
    }
    painter.end();
    // 43 names less the two without a picture, crHandwriting and crLinkSelect.
    EXPECT_EQ(shown, 41);

    // A fatal check inside a helper function only leaves that helper, so the macro is needed to
    // end the test as well.
    ASSERT_NO_FATAL_FAILURE(saveForPeople(sheet, "cursors.png"));
}

// One way to spoil a good file: cut it short, or overwrite a single byte. A row uses either
// `length` or `byte`, depending on `at`, and the other one is not read.
struct BrokenFile {
    const char* what;
    qsizetype at;  // byte changed, or -1: the file cut to `length`
    char byte;
    qsizetype length;
};

TEST(CursorFiles, ABrokenFileGivesNoImage)
{
    QFile file(":/cursors/CRZOOMIN.cur");
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray good = file.readAll();
    // The untouched file must decode first, or the refusals below would prove nothing about the
    // damage done.
    ASSERT_TRUE(decodeCursorFile(good));
    // The sums follow the cursor format: a 6-byte header, a 16-byte directory entry, then the
    // bitmap header. So 6 + 16 + 14 = 36 is the bit count and 6 + 4 = 10 the hot spot's x, where
    // 40 lies outside an image 32 pixels wide. Byte 2 tells an icon (1) from a cursor (2).
    const BrokenFile cases[] = {
        {"empty", -1, 0, 0},
        {"directory only", -1, 0, 6},
        {"cut in the mask", -1, 0, good.size() - 1},
        {"an icon, not a cursor", 2, 1, 0},
        {"image offset past the end", 18, 0x7F, 0},
        {"unknown colour depth", 6 + 16 + 14, 3, 0},
        {"compressed", 6 + 16 + 16, 1, 0},
        {"hot spot outside the image", 6 + 4, 40, 0},
    };
    for (const BrokenFile& c : cases) {
        SCOPED_TRACE(c.what);
        // A QByteArray shares its data until it is written to, so changing this copy leaves `good`
        // whole for the next case.
        QByteArray data = c.at < 0 ? good.left(c.length) : good;
        if (c.at >= 0)
            data[c.at] = c.byte;
        EXPECT_FALSE(decodeCursorFile(data));
    }
}

}  // namespace
