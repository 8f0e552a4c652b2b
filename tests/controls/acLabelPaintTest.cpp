/*
 * Checks what a label paints by taking a picture of the test window and examining its pixels. For
 * the effects, text, highlight and shadow each get a pure colour, so that boxOf can find where
 * each was drawn and the boxes can be compared. The transparency test holds the picture against
 * the image beneath, and the last test lays out the different looks on one sheet and checks a few
 * of their colours.
 */
#include <gtest/gtest.h>

#include <QImage>

#include "LabelTestWindow.h"
#include "common/Screenshot.h"
#include "platform/toolkit/ExtCtrls.h"

namespace {

class LabelPaint : public LabelWindowFixture {
protected:
    // A bold label in clear colours: black text, red highlight, blue shadow, on white.
    TacLabel* colouredLabel(int left, int top, int depth)
    {
        TacLabel* label = place(left, top, "H");
        label->Font().setName("Arial");
        label->Font().setHeight(-32);
        // Styles are sets of bits, so a style goes in as 1 shifted by its number; several are
        // joined with |.
        label->Font().setStyle(1 << fsBold);
        label->Font().setColor(clBlack);
        label->setColor(clWhite);
        label->Highlight().setColor(clRed);
        label->Shadow().setColor(clBlue);
        label->Highlight().setDepth(static_cast<uint8_t>(depth));
        label->Shadow().setDepth(static_cast<uint8_t>(depth));
        return label;
    }
};

// The bounding box of the pixels of exactly one colour within a part of a picture.
QRect boxOf(const QImage& picture, const QRect& part, QRgb colour)
{
    // A default QRect is null, and uniting it with another gives that other one. The first match
    // thus sets the box, and without a match it stays empty, which callers test with isEmpty().
    QRect box;
    // The comparison is exact, so edge pixels blended by smoothing are passed over and do not
    // widen the box.
    for (int y = part.top(); y <= part.bottom(); ++y)
        for (int x = part.left(); x <= part.right(); ++x)
            if (picture.pixel(x, y) == colour)
                box |= QRect(x, y, 1, 1);
    return box;
}

TEST_F(LabelPaint, HighlightLiesUpLeftAndShadowDownRightUnderTheText)
{
    for (int depth : {1, 3}) {
        SCOPED_TRACE(depth);
        TacLabel* label = colouredLabel(20, 20, depth);
        showWindow();
        const QImage shot = picture();
        const QRect text = boxOf(shot, label->geometry(), qRgb(0, 0, 0));
        const QRect highlight = boxOf(shot, label->geometry(), qRgb(255, 0, 0));
        const QRect shadow = boxOf(shot, label->geometry(), qRgb(0, 0, 255));
        ASSERT_FALSE(text.isEmpty());
        // The text covers part of each copy, so only the corner that sticks out is compared. With
        // depth 3 and a text box starting at (25, 24), the highlight's box must start at (22, 21).
        EXPECT_EQ(highlight.topLeft(), text.topLeft() - QPoint(depth, depth));
        EXPECT_EQ(shadow.bottomRight(), text.bottomRight() + QPoint(depth, depth));
        // The next depth puts its label in the same place, so this one has to go first.
        delete label;
    }
}

TEST_F(LabelPaint, DepthZeroDrawsTheCopiesExactlyUnderTheText)
{
    TacLabel* label = colouredLabel(20, 20, 0);
    showWindow();
    const QImage shot = picture();
    // With no offset the three drawings coincide and the text comes last, so black remains and no
    // pure red or blue shows through.
    EXPECT_FALSE(boxOf(shot, label->geometry(), qRgb(0, 0, 0)).isEmpty());
    EXPECT_TRUE(boxOf(shot, label->geometry(), qRgb(255, 0, 0)).isEmpty());
    EXPECT_TRUE(boxOf(shot, label->geometry(), qRgb(0, 0, 255)).isEmpty());
}

TEST_F(LabelPaint, TransparentLabelShowsThePictureUnderItsText)
{
    auto* image = new TImage(&window);
    image->setParentComponent(&window);
    image->SetBounds(0, 0, 200, 160);
    image->setPicture("ABOUTBACK");
    TacLabel* label = place(10, 10, "Ab");
    label->setAutoSize(false);
    // Bounds wider than the two letters leave a part of the label without text; auto-size would
    // have shrunk it to the caption.
    label->SetBounds(10, 10, 150, 40);
    label->Font().setHeight(-20);
    label->setTransparent(true);
    showWindow();

    const QImage under = image->pixmap().toImage().convertToFormat(QImage::Format_RGB32);
    const QImage shot = picture();
    // Right of the text the label shows the picture pixel for pixel; on the text it does not.
    const QRect clear(90, 10, 70, 40);
    // The area covers x 90 to 159, the right end of the label, well clear of the letters. The
    // image starts at (0, 0) of the window, so the same coordinates serve both pictures.
    for (int y = clear.top(); y <= clear.bottom(); ++y)
        for (int x = clear.left(); x <= clear.right(); ++x)
            ASSERT_EQ(shot.pixel(x, y), under.pixel(x, y)) << x << "," << y;
    int changed = 0;
    for (int y = 10; y < 50; ++y)
        for (int x = 10; x < 40; ++x)
            changed += shot.pixel(x, y) != under.pixel(x, y);
    // A low bar out of 30 * 40 = 1200 pixels: it proves that text was drawn without depending on
    // the exact shapes of the font.
    EXPECT_GT(changed, 20);

    label->setTransparent(false);
    label->setColor(clRed);
    QApplication::processEvents();
    EXPECT_EQ(picture().pixel(clear.center()), qRgb(255, 0, 0));
}

// Labels in each look over the button face and the about window's picture. With PELORA_SCREENSHOT_DIR set,
// the picture is written for people to look at; from the project folder:
//   PELORA_SCREENSHOT_DIR=docs/screenshots build/test_controls --gtest_filter=LabelPaint.*
// writes docs/screenshots/labels.png.
TEST_F(LabelPaint, ScreenshotOfEachLook)
{
    window.setClientWidth(360);
    window.setClientHeight(200);
    auto* image = new TImage(&window);
    image->setParentComponent(&window);
    image->SetBounds(180, 0, 180, 200);
    image->setPicture("ABOUTBACK");
    const char* captions[] = {"Normal", "Hover", "Pressed", "Highlight", "Shadow", "Transparent"};
    std::vector<TacLabel*> labels;
    for (int i = 0; i < 6; ++i) {
        // The first five go down the left side, 38 pixels apart, at 8, 46, 84, 122 and 160. The
        // sixth stands at x = 200, over the image, which begins at 180.
        TacLabel* label = place(i < 5 ? 16 : 200, i < 5 ? 8 + 38 * i : 80, captions[i]);
        label->Font().setName("Arial");
        label->Font().setHeight(-24);
        label->Font().setStyle(1 << fsBold);
        labels.push_back(label);
    }
    labels[1]->FontHover().setColor(clRed);
    labels[1]->FontHover().setStyle(1 << fsUnderline);
    labels[1]->FontHover().setUsed(true);
    // The state is set directly, so no pointer event is needed, and the hover look shows only
    // because setUsed turned it on.
    labels[1]->SetHover(true);
    labels[2]->FontClick().setColor(clMaroon);
    labels[2]->FontClick().setStyle((1 << fsBold) | (1 << fsItalic));
    labels[2]->FontClick().setUsed(true);
    labels[2]->SetPressed(true);
    // Room for the copies, which auto-size would clip.
    for (TacLabel* label : {labels[3], labels[4]}) {
        label->setAutoSize(false);
        label->SetBounds(label->Left(), label->Top(), 160, 34);
    }
    // Each of these two labels has the other effect switched off, so that it shows a single one.
    labels[3]->Shadow().setEnabled(false);
    labels[3]->Highlight().setDepth(2);
    labels[3]->Highlight().setColor(clWhite);
    labels[4]->Highlight().setEnabled(false);
    labels[4]->Shadow().setDepth(3);
    labels[4]->Shadow().setColor(0x808080);
    labels[5]->setTransparent(true);
    labels[5]->Font().setColor(clNavy);
    showWindow();
    const QImage shot = picture();

    ASSERT_NO_FATAL_FAILURE(saveForPeople(shot, "labels.png"));
    // The hover look is red, the pressed look maroon.
    EXPECT_FALSE(boxOf(shot, labels[1]->geometry(), qRgb(255, 0, 0)).isEmpty());
    // clMaroon paints as (128, 0, 0), which the exact comparison keeps apart from pure red. The
    // plain label below must hold no red, since neither state was set on it.
    EXPECT_FALSE(boxOf(shot, labels[2]->geometry(), qRgb(128, 0, 0)).isEmpty());
    EXPECT_TRUE(boxOf(shot, labels[0]->geometry(), qRgb(255, 0, 0)).isEmpty());
}

}  // namespace
