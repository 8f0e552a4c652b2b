/*
 * Checks that a window described in a text definition is built with the right properties, children
 * and event handlers, and that mistakes in it are reported precisely. The fixture writes a
 * definition to a temporary file, constructs a form on that path and calls loadDefinition. A valid
 * text is checked through the resulting controls, while altered copies are checked through the
 * message of the thrown Error. The tests at the end cover conversion between identifiers and
 * integers, including a pair of converters registered at run time.
 */
#include <gtest/gtest.h>

#include "common/TempFolder.h"
#include "platform/Application.h"
#include "platform/Error.h"
#include "platform/ExtCtrls.h"
#include "platform/FormDefinition.h"
#include "platform/Graphics.h"
#include "platform/Forms.h"
#include "platform/StdCtrls.h"

namespace {

class TTestForm : public TForm {
public:
    explicit TTestForm(const std::string& path) : TForm("TTestForm", path)
    {
        // Fields and handlers are registered in the constructor, before loadDefinition runs,
        // because loading fills the pointer by component name and resolves OnClick to the handler.
        field("Button1", Button1);
        handler("Button1Click", [this](TObject*) { ++clicks; });
    }
    TBitBtn* Button1 = nullptr;
    int clicks = 0;
};

class WindowDefinition : public ::testing::Test {
protected:
    std::unique_ptr<TTestForm> load(const std::string& text)
    {
        // The file name matters: error messages are expected to begin with "Test.form", without
        // the folder.
        writeFile(folder.file("Test.form"), text);
        auto form = std::make_unique<TTestForm>(folder.file("Test.form"));
        form->loadDefinition();
        return form;
    }
    // Gives the error text, or "no error" when loading succeeds, so a missing error shows up as a
    // readable mismatch. Exceptions of other types pass through and fail the test.
    std::string errorOf(const std::string& text)
    {
        try {
            load(text);
        } catch (const Error& e) {
            return e.what();
        }
        return "no error";
    }
    TempFolder folder;
    // Being a fixture member, it exists before a test creates its form and outlives that form,
    // which is local to the test.
    TApplication application;
};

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
    // A doubled quote inside a quoted string stands for one.
    EXPECT_EQ(form->windowTitle(), "It's a test");
    EXPECT_EQ(form->ClientWidth(), 200);
    EXPECT_EQ(form->ClientHeight(), 100);
    // The border counts on both sides: 200 + 2 * 3 = 206 wide, and 100 + 16 + 2 * 3 = 122 high.
    EXPECT_EQ(form->Width(), 206);   // fixed tool-window border of 3
    EXPECT_EQ(form->Height(), 122);  // and its 16-pixel caption
    ASSERT_NE(form->Button1, nullptr);
    EXPECT_EQ(form->Button1->geometry(), QRect(8, 16, 75, 25));
    EXPECT_EQ(form->Button1->text(), "Да");
    EXPECT_EQ(form->Button1->Font().Name(), "Courier New");  // taken from the window
    // A set is kept as a bit mask, with one bit for each member.
    EXPECT_EQ(form->Button1->Font().Style(), (1 << fsBold) | (1 << fsItalic));
    form->Button1->Click();
    EXPECT_EQ(form->clicks, 1);
    auto* label = dynamic_cast<TLabel*>(form->FindComponent("Label1"));
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->Font().Color(), clMaroon);
    // $FFFFFFF3 is read as a signed 32-bit number: 4294967283 - 4294967296 = -13.
    EXPECT_EQ(label->Font().Height(), -13);
    EXPECT_FALSE(label->loading());
}

struct BadCase {
    const char* what;
    std::string from, to, message;
};

TEST_F(WindowDefinition, ErrorsNameTheDefinitionAndTheLine)
{
    const std::string definition = goodDefinition;
    // Each case makes one replacement in the valid definition. A missing "end" is reported at the
    // line that opened the object, here 1, not at the end of the text.
    const BadCase cases[] = {
        {"unknown class", "TLabel", "TFancyLabel", "Test.form, line 16: unknown class 'TFancyLabel'"},
        {"unknown property", "    Top = 50", "    Tip = 50", "Test.form, line 18: unknown property 'Tip' of TLabel"},
        {"unknown enumeration value", "bsToolWindow", "bsRound", "Test.form, line 5: 'bsRound' is not a value of TFormBorderStyle"},
        {"unknown colour", "clMaroon", "clPaleMaroon", "Test.form, line 20: unknown colour 'clPaleMaroon'"},
        {"unknown handler", "= Button1Click", "= Button2Click", "Test.form, line 14: unknown handler 'Button2Click'"},
        {"wrong value type", "Left = 8\n    Top = 16", "Left = 'eight'\n    Top = 16", "Test.form, line 9: a number expected for Left"},
        {"unterminated string", "'Метка'", "'Метка", "Test.form, line 19: unterminated string"},
        {"missing end", "  end\nend\n", "  end\n", "Test.form, line 1: 'end' missing for Form1"},
        {"other window's definition", "Form1: TTestForm", "Form1: TOtherForm", "Test.form, line 1: the definition is of TOtherForm, not TTestForm"},
    };
    for (const BadCase& c : cases) {
        SCOPED_TRACE(c.what);
        std::string text = definition;
        size_t at = text.find(c.from);
        // Fails if an edit of the definition removed the text to replace; otherwise the case would
        // load an unchanged definition.
        ASSERT_NE(at, std::string::npos);
        text.replace(at, c.from.size(), c.to);
        EXPECT_EQ(errorOf(text), c.message);
    }
}

TEST_F(WindowDefinition, AFieldWithoutItsComponentIsAnError)
{
    // The text itself is well formed, so the message names the file but no line.
    EXPECT_EQ(errorOf("object Form1: TTestForm\nend\n"), "Test.form: no component Button1");
}

}  // namespace

namespace {

bool extraCursorToInt(const std::string& ident, int32_t& value)
{
    if (ident == "crTestHand") {
        value = -151;
        return true;
    }
    // Names other than the extra one are handed to the standard table, which keeps crHandPoint
    // known when this converter is asked.
    return StandardIdentToInt(IdentType::Cursor, ident, value);
}

// Must mirror extraCursorToInt, with the same pairing of -151 and crTestHand, or a value would not
// return to its name.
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
    // Has to run before the registration below, since the name is unknown only until then.
    EXPECT_FALSE(IdentToInt(IdentType::Cursor, "crTestHand", value));
    EXPECT_TRUE(IdentToInt(IdentType::Color, "clbtnface", value));  // names compare without letter case
    EXPECT_EQ(value, clBtnFace);
    RegisterIntegerConsts(IdentType::Cursor, extraCursorToInt, extraCursorToIdent);
    EXPECT_TRUE(IdentToInt(IdentType::Cursor, "crTestHand", value));
    EXPECT_EQ(value, -151);
    EXPECT_TRUE(IdentToInt(IdentType::Cursor, "crHandPoint", value));
    EXPECT_EQ(value, -21);
    EXPECT_TRUE(IntToIdent(IdentType::Cursor, -151, ident));
    EXPECT_EQ(ident, "crTestHand");
    EXPECT_TRUE(IntToIdent(IdentType::Cursor, -21, ident));
    EXPECT_EQ(ident, "crHandPoint");
    // -150 is neither the extra cursor nor a standard one, so the fallback fails as well.
    EXPECT_FALSE(IntToIdent(IdentType::Cursor, -150, ident));
}

}  // namespace
