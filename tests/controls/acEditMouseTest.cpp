// Mouse input through the window system, so that Qt itself finds the widget under the pointer and sends
// enter and leave.
#define QTEST_QPA_MOUSE_HANDLING
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "EditTestWindow.h"
#include "controls/acEdit.h"

namespace {

// Each test gets a fresh numeric edit, 121 x 21 pixels at (40, 40), in a window already on screen.
class EditMouseTest : public EditWindowFixture {
protected:
    void SetUp() override
    {
        edit = place<TacNumberEdit>(40, 40, 121, 21);
        showWindow();
        // The pointer starts at a point outside the edit, so that the first move into it is a real
        // entry.
        QTest::mouseMove(&window, QPoint(5, 5));
    }

    // Turns a point in the edit into one in the window, because the mouse calls are aimed at the
    // window and Qt picks the widget below. With the central widget at the window's corner, (30,
    // 10) becomes (70, 50).
    QPoint inEdit(QPoint p) const { return window.centralWidget()->mapTo(&window, edit->pos() + p); }

    TacNumberEdit* edit = nullptr;
};

TEST_F(EditMouseTest, EnteringAndLeavingFireTheEvents)
{
    std::vector<std::string> events;
    edit->OnMouseEnter = [&](TObject* sender) {
        EXPECT_EQ(sender, edit);
        events.push_back("enter");
    };
    edit->OnMouseLeave = [&](TObject* sender) {
        EXPECT_EQ(sender, edit);
        events.push_back("leave");
    };
    QTest::mouseMove(&window, inEdit(QPoint(30, 10)));
    // A second move inside the edit must not fire another enter.
    QTest::mouseMove(&window, inEdit(QPoint(40, 12)));
    EXPECT_EQ(events, std::vector<std::string>{"enter"});
    QTest::mouseMove(&window, QPoint(5, 5));
    EXPECT_EQ(events, (std::vector<std::string>{"enter", "leave"}));
}

TEST_F(EditMouseTest, TheSideButtonIsOutsideTheEditForThePointer)
{
    std::vector<std::string> events;
    edit->OnMouseEnter = [&](TObject*) { events.push_back("enter"); };
    edit->OnMouseLeave = [&](TObject*) { events.push_back("leave"); };
    edit->Button().setVisible(true);
    // The button sits at the right end and is 20 pixels wide by default, so a point 12 pixels from
    // the right edge falls on it.
    const QPoint onText = inEdit(QPoint(30, 10)), onButton = inEdit(QPoint(121 - 12, 10));

    QTest::mouseMove(&window, onText);
    QTest::mouseMove(&window, onButton);
    EXPECT_EQ(events, (std::vector<std::string>{"enter", "leave"}));
    QTest::mouseMove(&window, onText);
    QTest::mouseMove(&window, onButton);
    // Going from the button out of the window area of the edit fires nothing more, as the leave
    // was already reported when the pointer reached the button.
    QTest::mouseMove(&window, QPoint(5, 5));
    EXPECT_EQ(events, (std::vector<std::string>{"enter", "leave", "enter", "leave"}));

    events.clear();
    QTest::mouseMove(&window, onButton);
    EXPECT_TRUE(events.empty()) << "straight onto the button never enters the edit";
    QTest::mouseMove(&window, onText);
    EXPECT_EQ(events, std::vector<std::string>{"enter"});
}

TEST_F(EditMouseTest, OnlyALeftButtonPressKeepsAutoSelectFromActing)
{
    // A second edit is needed to hold the focus, so that the click is what brings it to the edit
    // under test.
    auto* before = place<TEdit>(40, 80, 80, 21);
    edit->setText("12345");
    // A right press would open the edit's menu, which takes the focus away.
    edit->setContextMenuPolicy(Qt::NoContextMenu);
    struct PressCase {
        Qt::MouseButton button;
        int selected;
    };
    // A left press sets the caret and leaves nothing selected. A right press lets the automatic
    // selection act, which marks all 5 characters.
    for (const PressCase& c : std::vector<PressCase>{{Qt::LeftButton, 0}, {Qt::RightButton, 5}}) {
        SCOPED_TRACE(c.button);
        // The focus is moved away in each round, since the selection depends on gaining it.
        before->setFocus();
        ASSERT_FALSE(edit->hasFocus());
        QTest::mouseClick(&window, c.button, {}, inEdit(QPoint(6, 10)));
        ASSERT_TRUE(edit->hasFocus());
        EXPECT_EQ(edit->SelLength(), c.selected);
    }
}

TEST_F(EditMouseTest, BorderShowsTheBorderPointer)
{
    edit->setCursorBorder(crHandPoint);
    QTest::mouseMove(&window, inEdit(QPoint(1, 10)));
    EXPECT_EQ(edit->cursor().shape(), Qt::PointingHandCursor);
    QTest::mouseMove(&window, inEdit(QPoint(30, 10)));
    EXPECT_EQ(edit->cursor().shape(), Qt::IBeamCursor);
    // Row 20 is the last of the 21, so the lower border counts as well as the left one.
    QTest::mouseMove(&window, inEdit(QPoint(60, 20)));
    EXPECT_EQ(edit->cursor().shape(), Qt::PointingHandCursor);

    // With crDefault the border shows the arrow, not the text pointer of the inside. Column 119 is
    // the last but one of 121, so the border is at least two pixels wide there.
    edit->setCursorBorder(crDefault);
    QTest::mouseMove(&window, inEdit(QPoint(119, 10)));
    EXPECT_EQ(edit->cursor().shape(), Qt::ArrowCursor);
}

TEST_F(EditMouseTest, ClickOnTheSideButtonFiresOnButtonClick)
{
    int clicks = 0;
    edit->OnButtonClick = [&](TObject* sender) {
        EXPECT_EQ(sender, edit);
        ++clicks;
    };
    edit->Button().setVisible(true);
    QTest::mouseClick(&window, Qt::LeftButton, {}, inEdit(QPoint(121 - 12, 10)));
    EXPECT_EQ(clicks, 1);
    // A click on the text must leave the count as it was.
    QTest::mouseClick(&window, Qt::LeftButton, {}, inEdit(QPoint(30, 10)));
    EXPECT_EQ(clicks, 1);
}

}  // namespace
