/*
 * Checks the look and behaviour of the custom edit with its side button: layout, colours, minimum
 * height, selection on Tab, and the Enter and Esc keys. CustomEditTest places one ProbeEdit and
 * shows the window before each test, while MinimumHeightTest swaps the application's font first
 * and places its edits before showing. Most layout checks measure the gap between the text and the
 * right edge of the client area, which is 2 pixels plus the width of a visible button.
 */
#include <gtest/gtest.h>

#include <QFont>
#include <QFontMetrics>
#include <QImage>
#include <string>
#include <vector>

#include "EditTestWindow.h"
#include "common/Requirements.h"
#include "controls/acEdit.h"
#include "controls/acSideButton.h"
#include "platform/files/Error.h"

namespace {

// The edit with its caret rectangle in view, to see where Qt draws typed text.
class ProbeEdit : public TacCustomEdit {
public:
    using TacCustomEdit::TacCustomEdit;
    // Qt scrolls the text to the caret when it paints.
    QRect caret()
    {
        // The picture is thrown away; painting is what brings the scroll position, and so the
        // caret rectangle, up to date.
        grab();
        return cursorRect();
    }
};

class CustomEditTest : public EditWindowFixture {
protected:
    void SetUp() override
    {
        edit = place<ProbeEdit>(10, 10, 121, 21);
        showWindow();
    }

    // With the default button this is 2 when hidden and 2 + 20 = 22 when visible.
    int textRightGap() const { return edit->ClientWidth() - edit->textRect().right; }
    // Samples the background near the left end at mid-height, which works only while the edit
    // holds no text there.
    QRgb shownColour() { return edit->grab().toImage().pixel(8, edit->height() / 2); }

    ProbeEdit* edit = nullptr;
};

TEST_F(CustomEditTest, NewEditHasAHiddenEmptyButtonArea)
{
    TacCustomEdit fresh(&window);
    EXPECT_EQ(fresh.Height(), 21);
    EXPECT_FALSE(fresh.AutoSize());

    EXPECT_FALSE(edit->Button().Visible());
    // Hiding shrinks the area to nothing, but the button inside keeps its size: 20 wide and 21 - 4
    // = 17 high.
    EXPECT_EQ(edit->buttonArea()->width(), 0);
    EXPECT_EQ(edit->Button().Width(), 20);
    EXPECT_EQ(edit->sideButton()->geometry(), QRect(1, 0, 20, 17));
    EXPECT_FALSE(edit->sideButton()->glyphPicture().isNull());
    EXPECT_EQ(textRightGap(), 2);
    EXPECT_EQ(edit->textRect().bottom, edit->ClientHeight() + 1);
}

TEST_F(CustomEditTest, VisibleButtonSitsInsideTheFrameAndNarrowsTheText)
{
    edit->Button().setVisible(true);
    EXPECT_EQ(textRightGap(), 22);
    // The area ends at the frame: 121 - 2 - 20 puts its left edge at 99. After widening to 151 it
    // moves to 129 and the gap stays 22.
    EXPECT_EQ(edit->buttonArea()->geometry(), QRect(121 - 2 - 20, 2, 20, 21 - 4));
    EXPECT_EQ(edit->sideButton()->height(), 17);

    // Sixty digits are far wider than the edit, so the caret at the end shows where the visible
    // text stops.
    edit->setText(std::string(60, '8'));
    edit->end(false);
    EXPECT_LT(edit->caret().right(), edit->buttonArea()->x()) << "typed text runs under the button";

    edit->setWidth(151);
    EXPECT_EQ(edit->buttonArea()->x(), 151 - 2 - 20);
    EXPECT_EQ(textRightGap(), 22);

    edit->Button().setVisible(false);
    EXPECT_EQ(textRightGap(), 2);
    EXPECT_GT(edit->caret().right(), 121 - 2 - 20) << "a hidden button leaves the whole width to the text";
}

TEST_F(CustomEditTest, ButtonWidthShowsOrHidesTheButton)
{
    struct WidthCase {
        bool visibleBefore;
        uint16_t width;
        bool visibleAfter;
        int gap;
    };
    // Widths 0 and 1 hide the button, and another new width shows it: 25 on a hidden button gives
    // a gap of 2 + 25 = 27. Writing 20 again, the width it already has, leaves the visibility as
    // it was.
    const std::vector<WidthCase> cases = {
        {true, 0, false, 2},   {true, 1, false, 2},   {false, 2, true, 4},
        {false, 25, true, 27}, {false, 20, false, 2}, {true, 20, true, 22},
    };
    for (const WidthCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + (c.visibleBefore ? " on a visible button" : " on a hidden button"));
        // The width is reset before the visibility, because writing a width can itself show or
        // hide the button: going from 25 back to 20 would undo a visibility set earlier.
        edit->Button().setWidth(20);
        edit->Button().setVisible(c.visibleBefore);
        edit->Button().setWidth(c.width);
        EXPECT_EQ(edit->Button().Visible(), c.visibleAfter);
        EXPECT_EQ(edit->Button().Width(), c.width);
        EXPECT_EQ(textRightGap(), c.gap);
    }
}

TEST_F(CustomEditTest, ButtonHintTurnsTheHintDisplayOnAndOff)
{
    edit->Button().setHint("Choose");
    EXPECT_TRUE(edit->sideButton()->ShowHint());
    EXPECT_EQ(edit->sideButton()->toolTip(), "Choose");
    edit->Button().setHint("");
    EXPECT_FALSE(edit->sideButton()->ShowHint());
}

TEST_F(CustomEditTest, DisabledEditShowsItsDisabledColour)
{
    const TColor enabledColour = 0x00FFFF, disabledColour = 0x808080, laterColour = 0xFFFF00;
    edit->setColor(enabledColour);
    edit->setColorDisabled(disabledColour);
    EXPECT_EQ(shownColour(), toQColor(enabledColour).rgb());

    edit->setEnabled(false);
    EXPECT_EQ(shownColour(), toQColor(disabledColour).rgb());
    EXPECT_FALSE(edit->sideButton()->isEnabled());

    // A colour written while the edit is disabled is kept but not shown; it appears once the edit
    // is enabled again.
    edit->setColor(laterColour);
    EXPECT_EQ(shownColour(), toQColor(disabledColour).rgb());

    edit->setEnabled(true);
    EXPECT_EQ(shownColour(), toQColor(laterColour).rgb());
    EXPECT_TRUE(edit->sideButton()->isEnabled());
}

// Edits placed before the window is shown, under a screen font whose characters are 16 pixels high.
class MinimumHeightTest : public EditWindowFixture {
protected:
    // Saves the font of the whole application before replacing it; the destructor puts it back, so
    // other tests keep their measurements.
    MinimumHeightTest() : screenFont(QApplication::font())
    {
        QFont font("DejaVu Sans");
        font.setPixelSize(14);
        QApplication::setFont(font);
    }
    ~MinimumHeightTest() override { QApplication::setFont(screenFont); }
    void SetUp() override
    {
        if (!fontInstalled("DejaVu Sans"))
            GTEST_SKIP() << "needs the face DejaVu Sans (fonts-dejavu-core)";
    }

    // An edit whose font has characters of the given pixel size.
    TacCustomEdit* editWithFont(int top, int pixelSize)
    {
        auto* edit = place<TacCustomEdit>(10, top, 121, 21);
        edit->Font().setName("DejaVu Sans");
        // A negative height gives the size of the characters in pixels, without the line's extra
        // space.
        edit->Font().setHeight(-pixelSize);
        return edit;
    }

    const QFont screenFont;
};

TEST_F(MinimumHeightTest, LowerThanTheMinimumHeightComesBackToIt)
{
    // The expected heights below are worked out from these font metrics, so the test stops here if
    // the machine's font measures differently.
    ASSERT_EQ(QFontMetrics(QApplication::font()).height(), 16);
    TacCustomEdit* smallFont = editWithFont(10, 11);
    ASSERT_EQ(QFontMetrics(smallFont->font()).height(), 13);
    TacCustomEdit* largeFont = editWithFont(40, 16);
    ASSERT_EQ(QFontMetrics(largeFont->font()).height(), 19);
    smallFont->Button().setVisible(true);

    // The smaller font counts: 4 one-pixel borders, 13 pixels and 1 make 18; with the screen's 16, 21.
    smallFont->setHeight(5);
    largeFont->setHeight(5);
    EXPECT_EQ(smallFont->Height(), 18) << "a hidden edit meets the minimum when written";
    // The large font's 19 pixels give way to the screen font's 16: 4 + 16 + 1 = 21.
    EXPECT_EQ(largeFont->Height(), 21);
    showWindow();
    EXPECT_EQ(smallFont->Height(), 18);
    // The button follows the corrected height, less the frame: 18 - 4 = 14.
    EXPECT_EQ(smallFont->buttonArea()->height(), 14);
    EXPECT_EQ(largeFont->Height(), 21);

    smallFont->setHeight(12);
    EXPECT_EQ(smallFont->Height(), 18);
    // One pixel above the minimum of 18, so the height is kept as written.
    smallFont->setHeight(19);
    EXPECT_EQ(smallFont->Height(), 19);
    EXPECT_EQ(smallFont->buttonArea()->height(), 15);
}

TEST_F(CustomEditTest, TabEntrySelectsAll)
{
    auto* before = place<TEdit>(10, 50, 80, 21);
    edit->setText("12345");

    // The focus has to come from another control by a real Tab key press, since that is the way of
    // entry under test.
    before->setFocus();
    QTest::keyClick(before, Qt::Key_Tab);
    ASSERT_TRUE(edit->hasFocus());
    EXPECT_EQ(edit->selectedText(), "12345");

    edit->setAutoSelect(false);
    before->setFocus();
    QTest::keyClick(before, Qt::Key_Tab);
    ASSERT_TRUE(edit->hasFocus());
    // The text was fully selected on the first visit, so this also shows that the old selection
    // doesn't come back.
    EXPECT_EQ(edit->SelLength(), 0) << "without AutoSelect Tab selects nothing";
}

TEST_F(CustomEditTest, EnterAndEscMakeTheFormButtonsAct)
{
    auto* okButton = place<TBitBtn>(10, 60, 75, 25);
    okButton->setDefault(true);
    auto* cancelButton = place<TBitBtn>(100, 60, 75, 25);
    cancelButton->setCancel(true);
    std::vector<std::string> clicked;
    okButton->OnClick = [&](TObject*) { clicked.push_back("ok"); };
    cancelButton->OnClick = [&](TObject*) { clicked.push_back("cancel"); };
    edit->setText("ab");
    edit->setFocus();
    edit->end(false);

    // The focus stays in the edit; the keys reach the default and the cancel button through the
    // form, and the text is left alone.
    pressKeys(edit, "{ENTER}");
    EXPECT_EQ(clicked, std::vector<std::string>{"ok"});
    pressKeys(edit, "{ESC}");
    EXPECT_EQ(clicked, (std::vector<std::string>{"ok", "cancel"}));
    EXPECT_EQ(edit->Text(), "ab");

    // An exception from a click handler must end up as a message in the fixture's list, with a
    // full stop added, and not escape from the key press.
    okButton->OnClick = [](TObject*) { throw Error("Disk full"); };
    pressKeys(edit, "{ENTER}");
    EXPECT_EQ(errors, std::vector<std::string>{"Disk full."});
}

TEST_F(CustomEditTest, AlignmentIsAppliedAndKeepsTheTextArea)
{
    edit->Button().setVisible(true);
    edit->setAlignment(taRightJustify);
    EXPECT_TRUE(edit->alignment() & Qt::AlignRight);
    // Changing the alignment must not reset the right margin that keeps the text clear of the
    // button.
    EXPECT_EQ(textRightGap(), 22);
    edit->setAlignment(taCenter);
    EXPECT_TRUE(edit->alignment() & Qt::AlignHCenter);
}

}  // namespace
