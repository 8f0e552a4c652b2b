/*
 * Checks that the keys Return, keypad Enter and Space press the focused button, and that the
 * focused button looks different from the other. Two buttons alike in size and caption stand in
 * one window, and their handlers log a name at each press. Since focus is the only thing meant to
 * tell them apart, their pictures can be compared pixel by pixel. Tests call showWindow() first,
 * as focus depends on a window that is open.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QCursor>
#include <QImage>
#include <QTest>
#include <string>
#include <vector>

#include "platform/toolkit/Application.h"
#include "platform/toolkit/Forms.h"
#include "platform/toolkit/StdCtrls.h"

namespace {

class ButtonWindow : public TForm {
public:
    ButtonWindow() : TForm("TButtonWindow", "") {}
};

// A window with two buttons of the same size and caption, "first" before "second" in tab order.
class PushButtonTest : public ::testing::Test {
protected:
    PushButtonTest()
    {
        application.setErrorBox([](const std::string&, const std::string&) {});
        window.setClientWidth(200);
        window.setClientHeight(60);
        for (auto [button, name, left] : {std::tuple{&first, "first", 10}, std::tuple{&second, "second", 100}}) {
            *button = new TBitBtn(&window);
            (*button)->setParentComponent(&window);
            (*button)->SetBounds(left, 16, 75, 25);
            (*button)->setCaption("OK");
            (*button)->TControl::setTabOrder(left == 10 ? 0 : 1);
            (*button)->OnClick = [this, name = std::string(name)](TObject*) { clicks.push_back(name); };
        }
    }

    void showWindow()
    {
        // Moves the pointer off the small window, since a button under it may be drawn differently
        // and spoil the comparison of pictures.
        QCursor::setPos(5000, 5000);
        window.Show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        QApplication::processEvents();
    }

    // One fixed pixel format for both sides, because images of different formats do not compare as
    // equal.
    static QImage picture(QWidget* widget) { return widget->grab().toImage().convertToFormat(QImage::Format_RGB32); }

    TApplication application;
    ButtonWindow window;
    TBitBtn* first = nullptr;
    TBitBtn* second = nullptr;
    std::vector<std::string> clicks;
};

TEST_F(PushButtonTest, ReturnKeypadEnterAndSpacePressTheFocusedButton)
{
    // An ASSERT inside showWindow() only leaves that function; this wrapper makes its failure end
    // the test too.
    ASSERT_NO_FATAL_FAILURE(showWindow());
    ASSERT_EQ(QApplication::focusWidget(), first);
    QTest::keyClick(first, Qt::Key_Return);
    second->setFocus(Qt::TabFocusReason);
    // Qt reports the keypad's Enter as Key_Enter, a different key from Key_Return, so it needs its
    // own press.
    QTest::keyClick(second, Qt::Key_Enter, Qt::KeypadModifier);
    QTest::keyClick(second, Qt::Key_Space);
    EXPECT_EQ(clicks, (std::vector<std::string>{"first", "second", "second"}));
}

TEST_F(PushButtonTest, TheButtonFocusedWhenTheWindowOpensShowsItsFocusMark)
{
    ASSERT_NO_FATAL_FAILURE(showWindow());
    ASSERT_TRUE(first->hasFocus());
    const QImage focused = picture(first), unfocused = picture(second);
    EXPECT_NE(focused, unfocused);

    // The mark goes with the focus.
    second->setFocus(Qt::TabFocusReason);
    // Each button is compared with the other's earlier picture, so a mark left behind on the first
    // fails as surely as one missing on the second.
    EXPECT_EQ(picture(first), unfocused);
    EXPECT_EQ(picture(second), focused);
}

}  // namespace
