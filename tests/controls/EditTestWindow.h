#pragma once
#include <gtest/gtest.h>

#include <QTest>
#include <string>
#include <vector>

#include "controls/acEdit.h"
#include "platform/toolkit/Application.h"
#include "platform/toolkit/Forms.h"

// A window of its own for the edit tests, built by the test rather than from a definition.
class EditTestWindow : public TForm {
public:
    EditTestWindow() : TForm("TEditTestWindow", "") {}
};

// An application with an error recorder and a test window of 320 x 120 client pixels.
class EditWindowFixture : public ::testing::Test {
protected:
    EditWindowFixture()
    {
        application.setErrorBox([this](const std::string&, const std::string& text) { errors.push_back(text); });
        registerEditClasses();
        window.setClientWidth(320);
        window.setClientHeight(120);
    }

    template <class T>
    T* place(int left, int top, int width, int height)
    {
        auto* control = new T(&window);
        control->setParentComponent(&window);
        control->SetBounds(left, top, width, height);
        return control;
    }

    // Shows the window and makes it the active one, so that focus and keys reach its controls.
    void showWindow()
    {
        window.Show();
        window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    }

    TApplication application;
    std::vector<std::string> errors;
    EditTestWindow window;
};

// Presses keys on a widget: plain characters are typed, {BS} {DEL} {ENTER} {ESC} {LEFT} {HOME} {END} are
// those keys, {^X} is Ctrl with a letter, {@X} is Alt with a character, {+INS} is Shift+Insert.
inline void pressKeys(QWidget* widget, const std::string& script)
{
    for (size_t i = 0; i < script.size(); ++i) {
        if (script[i] != '{') {
            QTest::keyClick(widget, script[i]);
            continue;
        }
        const size_t end = script.find('}', i);
        const std::string token = script.substr(i + 1, end - i - 1);
        i = end;
        if (token.size() == 2 && token[0] == '^')
            QTest::keyClick(widget, static_cast<Qt::Key>(Qt::Key_A + (token[1] - 'A')), Qt::ControlModifier);
        else if (token.size() == 2 && token[0] == '@')
            QTest::keyClick(widget, token[1], Qt::AltModifier);
        else if (token == "+INS")
            QTest::keyClick(widget, Qt::Key_Insert, Qt::ShiftModifier);
        else if (token == "BS")
            QTest::keyClick(widget, Qt::Key_Backspace);
        else if (token == "DEL")
            QTest::keyClick(widget, Qt::Key_Delete);
        else if (token == "ENTER")
            QTest::keyClick(widget, Qt::Key_Return);
        else if (token == "ESC")
            QTest::keyClick(widget, Qt::Key_Escape);
        else if (token == "LEFT")
            QTest::keyClick(widget, Qt::Key_Left);
        else if (token == "HOME")
            QTest::keyClick(widget, Qt::Key_Home);
        else if (token == "END")
            QTest::keyClick(widget, Qt::Key_End);
        else
            ADD_FAILURE() << "unknown key " << token;
    }
}
