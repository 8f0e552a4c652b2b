/*
 * Checks when an edit reports a change, where its caret then stands, and who receives an error
 * thrown by the change handler. The fixture's handler notes text and caret at every call and
 * throws when the text is "bad". An error caused by setText must come back to the caller, while
 * one caused by a key press must end in the error box.
 */
#include <gtest/gtest.h>

#include <QTest>

#include "platform/toolkit/Application.h"
#include "platform/files/Error.h"
#include "platform/toolkit/StdCtrls.h"

namespace {

class EditTest : public ::testing::Test {
protected:
    EditTest()
    {
        application.setErrorBox([this](const std::string&, const std::string& text) { boxes.push_back(text); });
        edit.OnChange = [this](TObject*) {
            changes.push_back(edit.Text());
            caretAtChange.push_back(edit.cursorPosition());
            if (edit.Text() == "bad")
                throw Error("Rejected");
        };
        edit.show();
    }

    // Declared before the edit, because Qt needs its application object before the first widget.
    TApplication application;
    TEdit edit{nullptr};
    std::vector<std::string> changes, boxes;
    std::vector<int> caretAtChange;
};

TEST_F(EditTest, AProgramsWriteLeavesTheCaretAtTheStartBeforeTheChangeStep)
{
    edit.setText("12345");
    edit.setText("12345");  // the same text is no change
    EXPECT_EQ(changes, std::vector<std::string>{"12345"});
    EXPECT_EQ(caretAtChange, std::vector<int>{0});
    EXPECT_EQ(edit.cursorPosition(), 0);
}

TEST_F(EditTest, AChangeStepErrorReachesTheProgramThatWroteTheText)
{
    EXPECT_THROW(edit.setText("bad"), Error);
    EXPECT_TRUE(boxes.empty());
    edit.setText("good");  // the edit goes on working
    EXPECT_EQ(changes, (std::vector<std::string>{"bad", "good"}));
}

TEST_F(EditTest, AChangeStepErrorOfTypingGoesToTheErrorBox)
{
    edit.setText("ba");
    // setText leaves the caret at 0, where the typed "d" would give "dba".
    edit.setCursorPosition(2);
    QTest::keyClick(&edit, Qt::Key_D);
    EXPECT_EQ(edit.Text(), "bad");
    EXPECT_EQ(boxes, std::vector<std::string>{"Rejected."});
}

}  // namespace
