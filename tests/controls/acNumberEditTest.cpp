/*
 * Types, pastes and writes text into a focused TacNumberEdit and checks the resulting text, value,
 * caret and number of OnChange calls for decimal, hexadecimal and binary input. The fixture shows
 * the window first and builds an edit whose changes are counted once its starting text is in
 * place. Key strings then pass through the edit's character filter and its change handling, which
 * accepts, trims or restores the text. The counter is shared by the edits of a test, so it is set
 * to zero where a new count begins.
 */
#include <gtest/gtest.h>

#include <QClipboard>
#include <QGuiApplication>
#include <memory>
#include <string>
#include <vector>

#include "EditTestWindow.h"
#include "controls/acEdit.h"

namespace {

class NumberEditTest : public EditWindowFixture {
protected:
    // The window is shown before an edit is made, because setFocus has no lasting effect on a
    // widget in a hidden, inactive window and the keys go to the focused edit.
    void SetUp() override { showWindow(); }

    // A focused edit of the kind and bound, with its text written by the program and the caret placed.
    TacNumberEdit* editWith(TacNumberEditKind kind, int32_t maxValue, const std::string& text, int caret)
    {
        auto* edit = place<TacNumberEdit>(10, 10, 120, 21);
        edit->setFocus();
        // Kind and bound come before the text, since their setters can rewrite the text from the
        // current value and would replace a start text such as "05".
        edit->SetKind(kind);
        edit->SetMaxValue(maxValue);
        edit->setText(text);
        edit->setSelStart(caret);
        // Connected last, so the writes that prepare the edit are not counted and changes holds
        // just what the test itself causes.
        edit->OnChange = [this, edit](TObject* sender) {
            EXPECT_EQ(sender, edit);
            ++changes;
        };
        return edit;
    }

    int changes = 0;
};

// One typing run: the edit's starting state, the keys, and what must be left afterwards. In keys,
// braces name special keys, with ^ for Ctrl, @ for Alt and + for Shift; other characters are typed
// as they stand.
struct TypingCase {
    const char* name;
    TacNumberEditKind kind;
    int32_t maxValue;
    std::string startText;
    int startCaret;
    std::string keys;
    std::string text;
    int caret;
    int32_t value;
    // A number above the bound counts one change, as with "10" plus "1" under 100. Text that is no
    // 32-bit number counts two, because putting the old text back fires OnChange again.
    int changes;
};

TEST_F(NumberEditTest, TypingKeepsTextValueAndCaretByTheRules)
{
    // A known text on the clipboard makes a paste visible: if Ctrl+V got through, "99" would turn
    // up in the edit. The check after the loop shows that the keys did not write to the clipboard
    // either.
    QGuiApplication::clipboard()->setText("99");
    // Trimming depends on the last key. In "05" with the keys 1, Left, Delete the text becomes
    // "105" and then "05", which stays because the last key was no digit. Typing 3 after "05"
    // gives "053", which is cut to "53". Hexadecimal values use the last eight digits as a signed
    // number: FFFFFFFF is -1, and FFFFFFFF1 ends in FFFFFFF1, which is -15.
    const std::vector<TypingCase> cases = {
        {"digit replaces a lone zero", neDec, 0, "0", 1, "7", "7", 1, 7, 1},
        {"zero typed before a number is taken away", neDec, 0, "5", 0, "0", "5", 0, 5, 1},
        {"zero typed before a longer number", neDec, 0, "12", 0, "0", "12", 0, 12, 1},
        {"zero typed after a lone zero", neDec, 0, "0", 1, "0", "0", 1, 0, 1},
        {"two digits after a lone zero", neDec, 0, "0", 1, "07", "7", 1, 7, 2},
        {"letter, minus and blank are dropped", neDec, 0, "5", 1, "a- ", "5", 1, 5, 0},
        {"backspace empties the text", neDec, 0, "7", 1, "{BS}", "", 0, 0, 1},
        {"backspace on an empty text", neDec, 0, "", 0, "{BS}", "", 0, 0, 0},
        {"digit typed into an empty text", neDec, 0, "", 0, "4", "4", 1, 4, 1},
        {"Delete key leaves the leading zero", neDec, 0, "105", 0, "{DEL}", "05", 0, 5, 1},
        {"Delete key after a typed digit leaves the leading zero", neDec, 0, "05", 0, "1{LEFT}{DEL}", "05", 0, 5, 2},
        {"Alt with a digit makes no character", neDec, 0, "12", 2, "{@5}", "12", 2, 12, 0},
        {"digit typed after leading zeros trims them", neDec, 0, "05", 2, "3", "53", 2, 53, 1},
        {"the largest number is accepted", neDec, 0, "214748364", 9, "7", "2147483647", 10, 2147483647, 1},
        {"a number beyond 32 bits is refused", neDec, 0, "214748364", 9, "8", "214748364", 9, 214748364, 2},
        {"refused beyond 32 bits, caret at the start", neDec, 0, "214748364", 0, "9", "214748364", 0, 214748364, 2},
        {"Enter and Esc are dropped", neDec, 0, "12", 1, "{ENTER}{ESC}", "12", 1, 12, 0},
        {"undo, paste and select-all keys are dropped", neDec, 0, "12", 2, "3{^Z}{^V}{^A}", "123", 3, 123, 1},
        {"above the bound is refused", neDec, 100, "10", 2, "1", "10", 2, 10, 1},
        {"the bound itself is accepted", neDec, 100, "10", 2, "0", "100", 3, 100, 1},
        {"refusal puts the caret back", neDec, 100, "10", 0, "1", "10", 0, 10, 1},
        {"hexadecimal capitals up to the bound", neHex, 255, "F", 1, "F", "FF", 2, 255, 1},
        {"hexadecimal small letters up to the bound", neHex, 255, "f", 1, "f", "ff", 2, 255, 1},
        {"hexadecimal above the bound", neHex, 255, "10", 2, "0", "10", 2, 16, 1},
        {"hexadecimal longer than the bound", neHex, 255, "FF", 0, "0", "FF", 0, 255, 1},
        {"hexadecimal keeps leading zeros", neHex, 0, "F", 0, "0", "0F", 1, 15, 1},
        {"hexadecimal drops other letters", neHex, 0, "A", 1, "g", "A", 1, 10, 0},
        {"hexadecimal drops Ctrl with its digit letters", neHex, 0, "AB", 2, "{^A}{^V}{^E}", "AB", 2, 171, 0},
        {"eight hexadecimal digits wrap", neHex, 0, "FFFFFFF", 7, "F", "FFFFFFFF", 8, -1, 1},
        {"a ninth hexadecimal digit counts its last eight", neHex, 0, "FFFFFFFF", 8, "1", "FFFFFFFF1", 9, -15, 1},
        {"binary takes only its digits", neBin, 0, "1", 1, "20", "10", 2, 2, 1},
    };
    for (const TypingCase& c : cases) {
        SCOPED_TRACE(c.name);
        changes = 0;
        // The edit is destroyed at the end of its round, so no earlier edit keeps the focus or
        // lies over the next one.
        std::unique_ptr<TacNumberEdit> edit(editWith(c.kind, c.maxValue, c.startText, c.startCaret));
        // Makes sure that a start text with leading zeros was not trimmed by the program's write,
        // without which the zero cases would prove nothing.
        ASSERT_EQ(edit->Text(), c.startText);
        pressKeys(edit.get(), c.keys);
        EXPECT_EQ(edit->Text(), c.text);
        EXPECT_EQ(edit->SelStart(), c.caret);
        // Putting a refused text back must leave a plain caret, with no part of the text selected.
        EXPECT_EQ(edit->SelLength(), 0);
        EXPECT_EQ(edit->Value(), c.value);
        EXPECT_EQ(changes, c.changes);
    }
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "99");
    EXPECT_TRUE(errors.empty());
}

TEST_F(NumberEditTest, CopyAndCutKeysLeaveTextAndClipboardAlone)
{
    // Hexadecimal is tried as well because C is one of its digits, so Ctrl+C must not be taken for
    // the letter.
    for (TacNumberEditKind kind : {neDec, neHex}) {
        SCOPED_TRACE(static_cast<int>(kind));
        QGuiApplication::clipboard()->setText("99");
        changes = 0;
        std::unique_ptr<TacNumberEdit> edit(editWith(kind, 0, "12", 0));
        // Selects the whole text, so that copy and cut would have something to act on if their
        // keys were let through.
        edit->setSelLength(2);
        ASSERT_EQ(edit->selectedText(), "12");
        pressKeys(edit.get(), "{^C}{^X}");
        EXPECT_EQ(edit->Text(), "12");
        EXPECT_EQ(edit->selectedText(), "12");
        EXPECT_EQ(QGuiApplication::clipboard()->text(), "99");
        EXPECT_EQ(changes, 0);
    }
}

TEST_F(NumberEditTest, NegativeBoundUndoesEveryTypedChange)
{
    std::unique_ptr<TacNumberEdit> edit(editWith(neDec, 0, "7", 1));
    // Even 0 lies above a bound of -5. The value falls to 0, the text keeps showing "7", and
    // OnChange has fired once.
    edit->SetMaxValue(-5);
    EXPECT_EQ(edit->Value(), 0);
    EXPECT_EQ(edit->Text(), "7");
    EXPECT_EQ(changes, 1);

    // The text becomes "71" for a moment, is refused and returns to "7" with the caret behind it.
    // That adds one change.
    pressKeys(edit.get(), "{END}1");
    EXPECT_EQ(edit->Text(), "7");
    EXPECT_EQ(edit->SelStart(), 1);
    EXPECT_EQ(edit->Value(), 0);
    EXPECT_EQ(changes, 2);

    // Emptying the text is accepted even under a negative bound, since an empty text is not
    // compared with it. This is the third change.
    pressKeys(edit.get(), "{BS}");
    EXPECT_EQ(edit->Text(), "");
    EXPECT_EQ(edit->Value(), 0);
    // The fourth change: the typed 0 is above -5, so the edit goes back to the empty text.
    pressKeys(edit.get(), "0");
    EXPECT_EQ(edit->Text(), "");
    EXPECT_EQ(changes, 4);
}

TEST_F(NumberEditTest, SettersClampAndShowTheValueInTheKind)
{
    std::unique_ptr<TacNumberEdit> edit(editWith(neDec, 0, "3", 1));
    // No bound is set, yet a negative value still becomes 0, the lower limit that the setter
    // applies.
    edit->SetValue(-5);
    EXPECT_EQ(edit->Value(), 0);
    EXPECT_EQ(edit->Text(), "0");

    edit->SetMaxValue(255);
    edit->SetValue(500);
    EXPECT_EQ(edit->Value(), 255);
    EXPECT_EQ(edit->Text(), "255");

    struct KindCase {
        TacNumberEditKind kind;
        std::string text;
    };
    // The kinds follow one another on the same edit, each starting from the text the previous one
    // left. The number 255 has to survive the rewriting, and the last kind is decimal again for
    // the checks that follow.
    for (const KindCase& k : std::vector<KindCase>{{neHex, "FF"}, {neBin, "11111111"}, {neDec, "255"}}) {
        changes = 0;
        edit->SetKind(k.kind);
        EXPECT_EQ(edit->Kind(), k.kind);
        EXPECT_EQ(edit->Text(), k.text);
        EXPECT_EQ(edit->Value(), 255);
        EXPECT_EQ(changes, 1) << k.text;
    }

    // A maximum of 0 means no upper bound. With 80 in place, the new maximum of 50 then has to
    // pull the value down at once, not at the next key.
    edit->SetMaxValue(0);
    edit->SetValue(80);
    changes = 0;
    edit->SetMaxValue(50);
    EXPECT_EQ(edit->Value(), 50);
    EXPECT_EQ(edit->Text(), "50");
    EXPECT_EQ(changes, 1);

    changes = 0;
    edit->SetValue(50);
    EXPECT_EQ(changes, 0) << "the same text is no change";
}

TEST_F(NumberEditTest, ProgramWriteIsTrimmedOnlyAfterATypedDigit)
{
    // No key has been typed into this edit, so the leading zero in "05" is left as the program
    // wrote it.
    std::unique_ptr<TacNumberEdit> untouched(editWith(neDec, 0, "0", 1));
    untouched->setText("05");
    EXPECT_EQ(untouched->Text(), "05");
    EXPECT_EQ(untouched->Value(), 5);

    std::unique_ptr<TacNumberEdit> typedInto(editWith(neDec, 0, "0", 1));
    // The edit remembers the last typed character. After the digit 3, the later write of "05" is
    // judged as if a digit had just been typed and is cut to "5".
    pressKeys(typedInto.get(), "3");
    typedInto->setText("05");
    EXPECT_EQ(typedInto->Text(), "5");
    EXPECT_EQ(typedInto->Value(), 5);
}

TEST_F(NumberEditTest, PastedTextGoesThroughTheChangeHandlingUnfiltered)
{
    // selectedLength tells how the paste lands: 0 inserts after the start text, another length
    // replaces that many characters from the beginning.
    struct PasteCase {
        const char* name;
        TacNumberEditKind kind;
        std::string startText;
        int selectedLength;
        std::string pasted;
        std::string text;
        int32_t value;
        int changes;
    };
    const std::vector<PasteCase> cases = {
        // The restored text and the refused change each fire OnChange.
        {"a letter after the digits", neDec, "5", 0, "7a", "5", 5, 2},
        {"a hexadecimal prefix other than $", neDec, "5", 1, "0x10", "5", 5, 2},
        {"blanks and a sign pass the decimal conversion", neDec, "5", 1, " +12 ", " +12 ", 12, 1},
        // 'z' counts 122 - 55 = 67: 67 * 16 + 67.
        {"any text gets a hexadecimal number", neHex, "", 0, "zz", "zz", 1139, 1},
    };
    for (const PasteCase& c : cases) {
        SCOPED_TRACE(c.name);
        changes = 0;
        std::unique_ptr<TacNumberEdit> edit(editWith(c.kind, 0, c.startText, 0));
        // With a selection the caret starts at 0. Without one it goes to the end, so "7a" pasted
        // into "5" gives "57a", which is no number and is put back.
        edit->setSelStart(c.selectedLength ? 0 : static_cast<int>(c.startText.size()));
        edit->setSelLength(c.selectedLength);
        QGuiApplication::clipboard()->setText(QString::fromStdString(c.pasted));
        // Shift+Insert is used because the edit drops Ctrl+V. It pastes without passing the filter
        // for typed characters, so the change handling alone judges the text.
        pressKeys(edit.get(), "{+INS}");
        EXPECT_EQ(edit->Text(), c.text);
        EXPECT_EQ(edit->Value(), c.value);
        EXPECT_EQ(changes, c.changes);
    }
}

// A form normally clicks its default button on Enter and its cancel button on Esc. Both buttons
// are present here, so a key passed on by the edit would be counted as a click.
TEST_F(NumberEditTest, EnterAndEscDoNotReachTheFormButtons)
{
    auto* okButton = place<TBitBtn>(10, 60, 75, 25);
    okButton->setDefault(true);
    auto* cancelButton = place<TBitBtn>(100, 60, 75, 25);
    cancelButton->setCancel(true);
    int clicks = 0;
    // Both buttons share one counter, since neither of them may be clicked.
    okButton->OnClick = cancelButton->OnClick = [&](TObject*) { ++clicks; };
    std::unique_ptr<TacNumberEdit> edit(editWith(neDec, 0, "12", 2));
    pressKeys(edit.get(), "{ENTER}{ESC}");
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(edit->Text(), "12");
}

}  // namespace
