/*
 * Checks that a window definition in text form builds the right window, that faulty text gives an
 * error naming the file and usually the line, and that a written definition reads back the same.
 * The fixture's load() saves the text as Test.form, creates a TTestForm on it and reads it;
 * errorOf() turns the outcome into a string. Most error cases are the good definition with one
 * place replaced, so their line numbers depend on its layout. A last test, apart from the fixture,
 * covers the conversion between names and numbers.
 */
#include <gtest/gtest.h>

#include "common/PropertyDump.h"
#include "common/TempFolder.h"
#include "platform/toolkit/Application.h"
#include "platform/files/Error.h"
#include "platform/toolkit/ExtCtrls.h"
#include "platform/toolkit/FormDefinition.h"
#include "platform/toolkit/FormWriter.h"
#include "platform/toolkit/Graphics.h"
#include "platform/toolkit/Forms.h"
#include "platform/toolkit/StdCtrls.h"

namespace {

class TTestForm : public TForm {
public:
    // Ties the names used in the definition to this object: the pointer to fill and the function
    // to call. Both must be registered before loadDefinition() looks them up.
    explicit TTestForm(const std::string& path) : TForm("TTestForm", path)
    {
        field("Button1", Button1);
        handler("Button1Click", [this](TObject*) { ++clicks; });
    }
    TBitBtn* Button1 = nullptr;
    int clicks = 0;
};

// One replacement in the good definition: the first "from" becomes "to", and reading the result
// must give exactly "message".
struct BadCase {
    const char* what;
    std::string from, to, message;
};

class WindowDefinition : public ::testing::Test {
protected:
    // The file's name appears in the expected messages. Every call overwrites the same file, while
    // windows loaded earlier live on.
    std::unique_ptr<TTestForm> load(const std::string& text)
    {
        writeFile(folder.file("Test.form"), text);
        auto form = std::make_unique<TTestForm>(folder.file("Test.form"));
        form->loadDefinition();
        return form;
    }
    // Catches only Error; an exception of another type escapes and fails the test. A text that
    // loads gives "no error".
    std::string errorOf(const std::string& text)
    {
        try {
            load(text);
        } catch (const Error& e) {
            return e.what();
        }
        return "no error";
    }
    // Each case breaks the good definition in one place and names the error that reading it must give.
    template <size_t N>
    void expectErrors(const std::string& definition, const BadCase (&cases)[N])
    {
        for (const BadCase& c : cases) {
            SCOPED_TRACE(c.what);
            std::string text = definition;
            size_t at = text.find(c.from);
            // Stops a case whose "from" no longer occurs in the definition, which would otherwise
            // make replace() throw.
            ASSERT_NE(at, std::string::npos);
            text.replace(at, c.from.size(), c.to);
            EXPECT_EQ(errorOf(text), c.message);
        }
    }
    TempFolder folder;
    TApplication application;
};

// Lines count from 1 at "object Form1", so Button1 begins at 8 and Label1 at 16. The tests below
// expect these numbers and search for pieces of this text, blanks included; a line added or moved
// here shifts them.
const char* goodDefinition = R"(object Form1: TTestForm
  Caption = 'It''s a test'
  ClientWidth = 200
  ClientHeight = 100
  BorderStyle = bsToolWindow
  Font.Name = 'Courier New'
  Font.Style = [fsBold, fsItalic]
  object Button1: TBitBtn
    Left = 8
    Top = 16
    Width = 75
    Height = 25
    Caption = 'Да'
    OnClick = Button1Click
  end
  object Label1: TLabel
    Left = 8
    Top = 50
    Caption = 'Метка'
    Font.Color = clMaroon
    Font.Height = $FFFFFFF3
  end
end
)";

TEST_F(WindowDefinition, BuildsTheWindowThroughTheSetters)
{
    auto form = load(goodDefinition);
    EXPECT_EQ(form->Name(), "Form1");
    EXPECT_EQ(form->windowTitle(), "It's a test");
    EXPECT_EQ(form->ClientWidth(), 200);
    EXPECT_EQ(form->ClientHeight(), 100);
    // The border counts on both sides: 200 + 2 * 3 = 206, and 100 + 2 * 3 + 16 = 122.
    EXPECT_EQ(form->Width(), 206);   // fixed tool-window border of 3
    EXPECT_EQ(form->Height(), 122);  // and its 16-pixel caption
    ASSERT_NE(form->Button1, nullptr);
    EXPECT_EQ(form->Button1->geometry(), QRect(8, 16, 75, 25));
    EXPECT_EQ(form->Button1->text(), "Да");
    EXPECT_EQ(form->Button1->Font().Name(), "Courier New");  // taken from the window
    // A style is a set of bits, one for each enumeration value, shifted by that value.
    EXPECT_EQ(form->Button1->Font().Style(), (1 << fsBold) | (1 << fsItalic));
    form->Button1->Click();
    EXPECT_EQ(form->clicks, 1);
    auto* label = dynamic_cast<TLabel*>(form->FindComponent("Label1"));
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->Font().Color(), clMaroon);
    // $FFFFFFF3 taken as a signed 32-bit number: 4294967283 - 4294967296 = -13.
    EXPECT_EQ(label->Font().Height(), -13);
    EXPECT_FALSE(label->loading());
}

TEST_F(WindowDefinition, ErrorsNameTheDefinitionAndTheLine)
{
    const std::string definition = goodDefinition;
    // The line is normally that of the faulty text. A missing "end" is reported at the line where
    // the unclosed object begins, here 1, and not at the end of the file.
    const BadCase cases[] = {
        {"unknown class", "TLabel", "TFancyLabel", "Test.form, line 16: unknown class 'TFancyLabel'"},
        {"unknown property", "    Top = 50", "    Tip = 50", "Test.form, line 18: unknown property 'Tip' of TLabel"},
        {"unknown enumeration value", "bsToolWindow", "bsRound",
         "Test.form, line 5: 'bsRound' is not a value of TFormBorderStyle"},
        {"unknown colour", "clMaroon", "clPaleMaroon", "Test.form, line 20: unknown colour 'clPaleMaroon'"},
        {"unknown handler", "= Button1Click", "= Button2Click", "Test.form, line 14: unknown handler 'Button2Click'"},
        {"wrong value type", "Left = 8\n    Top = 16", "Left = 'eight'\n    Top = 16",
         "Test.form, line 9: a number expected for Left"},
        {"unterminated string", "'Метка'", "'Метка", "Test.form, line 19: unterminated string"},
        {"missing end", "  end\nend\n", "  end\n", "Test.form, line 1: 'end' missing for Form1"},
        {"other window's definition", "Form1: TTestForm", "Form1: TOtherForm",
         "Test.form, line 1: the definition is of TOtherForm, not TTestForm"},
    };
    expectErrors(definition, cases);
}

TEST_F(WindowDefinition, BrokenInputIsAnErrorWithItsLineNeverACrashOrABentValue)
{
    const std::string definition = goodDefinition;
    const BadCase cases[] = {
        {"32-bit width beyond its type", "Width = 75", "Width = 4294967295",
         "Test.form, line 11: 4294967295 is out of range for Width (-2147483648 to 2147483647)"},
        {"hexadecimal beyond 32 bits", "Width = 75", "Width = $100000000",
         "Test.form, line 11: 4294967296 is out of range for Width (-2147483648 to 2147483647)"},
        {"16-bit cursor beyond its type", "    Top = 50", "    Top = 50\n    Cursor = 40000",
         "Test.form, line 19: 40000 is out of range for Cursor (-32768 to 32767)"},
        {"number beyond 64 bits", "Width = 75", "Width = 99999999999999999999",
         "Test.form, line 11: bad number '99999999999999999999'"},
        {"two components of one name", "object Label1: TLabel", "object Button1: TLabel",
         "Test.form, line 16: a component named Button1 exists already"},
        {"a component named as its window", "object Label1: TLabel", "object Form1: TLabel",
         "Test.form, line 16: a component named Form1 exists already"},
        {"menu item outside a menu",
         "object Label1: TLabel\n    Left = 8\n    Top = 50\n    Caption = 'Метка'\n"
         "    Font.Color = clMaroon\n    Font.Height = $FFFFFFF3\n",
         "object Item1: TMenuItem\n", "Test.form, line 16: the menu item Item1 is not inside a menu"},
        {"a control inside a memo", "$FFFFFFF3\n  end\n",
         "$FFFFFFF3\n  end\n  object Memo1: TMemo\n    object Label2: TLabel\n    end\n  end\n",
         "Test.form, line 24: the control Label2 is not inside a window or a control"},
        {"text that is not UTF-8", "'Метка'", "'\xD0\x9C\xFF'", "Test.form, line 19: the text is not UTF-8"},
        {"text outside the code page", "'Метка'", "'Метка 中'",
         "Test.form, line 19: the text has characters outside the code page"},
        {"picture not found", "object Label1: TLabel",
         "object Image1: TImage\n    Picture = 'NOSUCHPICTURE'\n  end\n  object Label1: TLabel",
         "Test.form, line 17: picture 'NOSUCHPICTURE' not found"},
        {"bad object name", "object Label1: TLabel", "object Label 1: TLabel",
         "Test.form, line 16: bad object name 'Label 1'"},
        {"bad character code", "'Метка'", "'Метка'#300", "Test.form, line 19: bad character code in ''Метка'#300'"},
    };
    expectErrors(definition, cases);
}

std::string nested(int levels)
{
    std::string text = "object Form1: TTestForm\n  object Button1: TBitBtn\n  end\n";
    for (int i = 1; i < levels; ++i)
        text += "object Nested" + std::to_string(i) + ": TBitBtn\n";
    for (int i = 0; i < levels; ++i)
        text += "end\n";
    return text;
}

TEST_F(WindowDefinition, WholeTextsThatAreNoWindow)
{
    const std::pair<std::string, std::string> cases[] = {
        {"", "Test.form, line 1: 'object' expected"},
        {"\xEF\xBB", "Test.form, line 1: 'object' expected"},
        {"object Form1: TTestForm\n  Caption = 'x'#13#10\n", "Test.form, line 1: 'end' missing for Form1"},
        {nested(257), "Test.form, line 259: objects nested deeper than 256 levels"},
        {nested(13000), "Test.form, line 259: objects nested deeper than 256 levels"},
    };
    for (const auto& [text, message] : cases) {
        // Shortened because the deepest text runs to thousands of lines.
        SCOPED_TRACE(text.substr(0, 40));
        EXPECT_EQ(errorOf(text), message);
    }
    // 256 levels is still a window.
    EXPECT_EQ(errorOf(nested(256)), "no error");
}

TEST_F(WindowDefinition, HexadecimalDigitsGiveTheBitsOfTheType)
{
    std::string text = goodDefinition;
    // The 11 and the 12 below are the lengths of the pieces searched for; they must change along
    // with those pieces.
    text.replace(text.find("Height = 25"), 11, "Height = 25\n    TabOrder = $FFFFFFFE");
    text.replace(text.find("    Top = 50"), 12, "    Top = 50\n    Cursor = $FF6A");
    auto form = load(text);
    // Hexadecimal digits fill the bits of the property's type, so the sign depends on its width.
    // $FFFFFFFE in 32 bits is -2. $FF6A in the 16 bits of Cursor is 65386 - 65536 = -150, though
    // as a wider number it would be positive.
    EXPECT_EQ(form->Button1->TabOrder(), -2);
    EXPECT_EQ(dynamic_cast<TLabel*>(form->FindComponent("Label1"))->cursorIndex(), -150);
}

TEST_F(WindowDefinition, WritesWhatItReadsAndReadsWhatItWrites)
{
    std::string text = goodDefinition;
    // A caption joined from quoted pieces and character codes: the doubled quote gives one quote,
    // #13#10 a line break and #9 a tab.
    text.replace(text.find("'Метка'"), std::string("'Метка'").size(), "'Line '''#13#10'two'#9'end'");
    auto form = load(text);
    const std::string written = writeWindowDefinition(*form);
    // The label's font differs from the window's, so all of it is written; the caption keeps its control
    // characters as codes.
    auto* label1 = dynamic_cast<TLabel*>(form->FindComponent("Label1"));
    ASSERT_NE(label1, nullptr);
    // Runs to the end of the text, so the expected string also holds the "end" of the window.
    const std::string label = written.substr(written.find("  object Label1"));
    // The definition gives the label no width, so the number is taken from the label itself; the
    // height is expected as 30.
    const std::string size = "    Width = " + std::to_string(label1->Width()) + "\n    Height = 30\n";
    // The height read as $FFFFFFF3 is written in decimal, and the name and style taken from the
    // window are written out with it.
    EXPECT_EQ(label, "  object Label1: TLabel\n    Left = 8\n    Top = 50\n" + size +
                         "    Font.Color = clMaroon\n    Font.Height = -13\n    Font.Name = 'Courier New'\n"
                         "    Font.Style = [fsBold, fsItalic]\n    ParentFont = False\n"
                         "    Caption = 'Line '''#13#10'two'#9'end'\n  end\nend\n");
    EXPECT_NE(written.find("    OnClick = Button1Click\n"), std::string::npos);
    // Loading again overwrites the file but not the first window, so the two can be compared. The
    // second writing must equal the first to the letter.
    auto again = load(written);
    EXPECT_EQ(dumpTree(*again), dumpTree(*form));
    EXPECT_EQ(writeWindowDefinition(*again), written);
    EXPECT_EQ(dynamic_cast<TLabel*>(again->FindComponent("Label1"))->Caption(), "Line '\r\ntwo\tend");
}

TEST_F(WindowDefinition, AFieldWithoutItsComponentIsAnError)
{
    // The text itself is well formed. The fault is that the registered field Button1 has nothing
    // to point to, so the message names no line.
    EXPECT_EQ(errorOf("object Form1: TTestForm\nend\n"), "Test.form: no component Button1");
}

}  // namespace

namespace {

// Knows one extra name and hands the others to the standard table. Without that last call,
// registering this function would hide the standard cursor names.
bool extraCursorToInt(const std::string& ident, int32_t& value)
{
    if (ident == "crTestHand") {
        value = -151;
        return true;
    }
    return StandardIdentToInt(IdentType::Cursor, ident, value);
}

// The reverse of extraCursorToInt; both must agree on -151, or a name would not survive being read
// and written.
bool extraCursorToIdent(int32_t value, std::string& ident)
{
    if (value == -151) {
        ident = "crTestHand";
        return true;
    }
    return StandardIntToIdent(IdentType::Cursor, value, ident);
}

TEST(IdentifierConversions, TheLastRegisteredPairIsAskedFirstAndFallsBackToTheStandardNames)
{
    int32_t value = 0;
    std::string ident;
    // Has to be asked before the registration below, after which the name is known.
    EXPECT_FALSE(IdentToInt(IdentType::Cursor, "crTestHand", value));
    EXPECT_TRUE(IdentToInt(IdentType::Color, "clbtnface", value));  // names compare without letter case
    EXPECT_EQ(value, clBtnFace);
    RegisterIntegerConsts(IdentType::Cursor, extraCursorToInt, extraCursorToIdent);
    EXPECT_TRUE(IdentToInt(IdentType::Cursor, "crTestHand", value));
    EXPECT_EQ(value, -151);
    // Passes through extraCursorToInt, which does not know the name, to the standard table.
    EXPECT_TRUE(IdentToInt(IdentType::Cursor, "crHandPoint", value));
    EXPECT_EQ(value, -21);
    EXPECT_TRUE(IntToIdent(IdentType::Cursor, -151, ident));
    EXPECT_EQ(ident, "crTestHand");
    EXPECT_TRUE(IntToIdent(IdentType::Cursor, -21, ident));
    EXPECT_EQ(ident, "crHandPoint");
    // A number known to neither table has no name, although a definition may still use it as a
    // cursor, as $FF6A does above.
    EXPECT_FALSE(IntToIdent(IdentType::Cursor, -150, ident));
}

}  // namespace
