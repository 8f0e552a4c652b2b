/*
 * Checks that numeric edits described in a window definition load, show and are written back
 * unchanged. EditDefinitionTest registers the control classes and stores definition text in a
 * file; NumbersForm loads it, binds the edits by name and records their change events. The tests
 * then compare the loaded properties, the published property list with its defaults, and a second
 * form loaded from what the writer wrote. Registration has to come before loading, because a
 * definition refers to its classes by name.
 */
#include <gtest/gtest.h>

#include <QTest>
#include <string>
#include <vector>

#include "common/PropertyDump.h"
#include "common/TempFolder.h"
#include "controls/acEdit.h"
#include "platform/toolkit/Application.h"
#include "platform/toolkit/Component.h"
#include "platform/toolkit/FormWriter.h"
#include "platform/toolkit/Forms.h"

namespace {

// A window with two numeric edits bound by name, counting their changes.
class NumbersForm : public TForm {
public:
    explicit NumbersForm(const std::string& path) : TForm("TNumbersForm", path)
    {
        // The names must match the objects in the definition text, and "nmChange" its OnChange
        // lines. Both pointers stay null until loadDefinition() has run.
        field("nm1", nm1);
        field("nm2", nm2);
        handler("nmChange", [this](TObject* sender) { changes.push_back(sender); });
    }
    TacNumberEdit* nm1 = nullptr;
    TacNumberEdit* nm2 = nullptr;
    std::vector<TObject*> changes;
};

// Leaves the window object open: each test appends its edits and the closing "end".
const char* const header = R"(object Numbers: TNumbersForm
  ClientHeight = 120
  ClientWidth = 240
  Font.Height = -11
  Font.Name = 'MS Sans Serif'
)";

// As a window definition keeps an issue-number edit: decimal, no bound, value 0, the button hidden.
std::string issueNumberEdit(const std::string& name, int left, int tabOrder)
{
    // OnChange stands before MaxValue and Value, so a change event sent while those load would
    // reach the form and be counted.
    return "  object " + name + ": TacNumberEdit\n    Left = " + std::to_string(left) +
           "\n    Top = 56\n    Width = 41\n    Height = 21\n    Color = clWindow\n    TabOrder = " +
           std::to_string(tabOrder) +
           "\n    AutoSize = False\n    Text = '0'\n    OnChange = nmChange\n"
           "    Button.Cursor = crDefault\n    Button.Flat = False\n    Button.Glyph = 'AC_ELLIPSIS'\n"
           "    Button.NumGlyphs = 1\n    Button.Hint = ''\n    CursorBorder = crDefault\n"
           "    MaxValue = 0\n    Value = 0\n  end\n";
}

class EditDefinitionTest : public ::testing::Test {
protected:
    EditDefinitionTest()
    {
        // Collects the error texts, so that a test can require that there were none.
        application.setErrorBox([this](const std::string&, const std::string& text) { errors.push_back(text); });
        registerToolkitClasses();
        registerEditClasses();
    }

    // Every call writes the same file, so a later definition replaces the earlier one; a form must
    // have loaded its text before the next call.
    std::string definitionFile(const std::string& text)
    {
        const std::string path = folder.file("Numbers.form");
        writeFile(path, text);
        return path;
    }

    TempFolder folder;
    TApplication application;
    std::vector<std::string> errors;
};

TEST_F(EditDefinitionTest, IssueNumberEditsLoadShowingZeroWithoutChanges)
{
    NumbersForm form(
        definitionFile(std::string(header) + issueNumberEdit("nm1", 32, 0) + issueNumberEdit("nm2", 136, 1) + "end\n"));
    form.loadDefinition();
    // The pointers were bound by name during loading; a null one ends the test before it is used.
    for (TacNumberEdit* edit : {form.nm1, form.nm2}) {
        ASSERT_NE(edit, nullptr);
        EXPECT_EQ(edit->Text(), "0");
        EXPECT_EQ(edit->Value(), 0);
        EXPECT_EQ(edit->MaxValue(), 0);
        EXPECT_EQ(edit->Kind(), neDec);
        EXPECT_FALSE(edit->Button().Visible());
        EXPECT_EQ(edit->Width(), 41);
        EXPECT_EQ(edit->Height(), 21);
    }
    EXPECT_TRUE(form.changes.empty());

    form.Show();
    form.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    form.nm1->setFocus();
    // Puts the caret behind the "0" without selecting it. The typed 7 must still give "7" and not
    // "07", and count as a single change of nm1.
    form.nm1->end(false);
    QTest::keyClick(form.nm1, '7');
    EXPECT_EQ(form.nm1->Text(), "7");
    EXPECT_EQ(form.changes, std::vector<TObject*>{form.nm1});
    EXPECT_EQ(form.nm2->Height(), 21);
    EXPECT_TRUE(errors.empty());
}

TEST_F(EditDefinitionTest, StoredKindBoundAndValueApplyInOrderWhileLoading)
{
    // nm1 stores its properties in an order that matters: Kind makes the text hexadecimal,
    // MaxValue sets the bound, and Value = 300 is then cut to 255 and shown as "FF", replacing the
    // stored '7'. nm2 shows its button without storing a width, so the width stays at 20.
    NumbersForm form(definitionFile(std::string(header) + R"(  object nm1: TacNumberEdit
    Left = 8
    Top = 8
    Width = 80
    Height = 10
    Text = '7'
    OnChange = nmChange
    Button.Width = 25
    Kind = neHex
    MaxValue = 255
    Value = 300
  end
  object nm2: TacNumberEdit
    Left = 8
    Top = 40
    Width = 80
    Height = 21
    Button.Visible = True
    MaxValue = 0
    Value = 0
  end
end
)"));
    form.loadDefinition();
    EXPECT_EQ(form.nm1->Text(), "FF");
    EXPECT_EQ(form.nm1->Value(), 255);
    EXPECT_TRUE(form.nm1->Button().Visible()) << "a stored width with the default visibility shows the button";
    EXPECT_EQ(form.nm1->Button().Width(), 25);
    EXPECT_EQ(form.nm1->Height(), 10) << "the minimum height does not act while loading";
    EXPECT_TRUE(form.changes.empty());
    EXPECT_TRUE(form.nm2->Button().Visible());
    EXPECT_EQ(form.nm2->Button().Width(), 20);

    form.Show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    EXPECT_EQ(form.nm1->Height(), 10) << "showing keeps the loaded height";
    // The frame takes 2 pixels above and below: 10 - 4 = 6.
    EXPECT_EQ(form.nm1->buttonArea()->height(), 6);
    // Only the width is written, yet the height grows too, because any size change after loading
    // applies the minimum.
    form.nm1->setWidth(90);
    EXPECT_GT(form.nm1->Height(), 10) << "the next size change meets the minimum again";
}

// Keeps the order of all(), since the test below compares order as well as content.
std::vector<std::string> propertyNames(const ClassInfo& info)
{
    std::vector<std::string> names;
    for (const PropertyInfo* p : info.all())
        names.push_back(p->name);
    return names;
}

TEST_F(EditDefinitionTest, PublishedPropertiesFollowThePlatformEditInOrder)
{
    TacNumberEdit edit(nullptr);
    // The inherited names are taken from TEdit itself, so a property added there doesn't break
    // this test; only the edit's own names are spelled out.
    std::vector<std::string> expected = propertyNames(TEdit::staticClassInfo());
    for (const char* name : {"About", "Align", "Alignment", "Button", "ColorDisabled", "CursorBorder", "OnButtonClick",
                             "OnMouseEnter", "OnMouseLeave", "Kind", "MaxValue", "Value"})
        expected.push_back(name);
    EXPECT_EQ(propertyNames(edit.classInfo()), expected);
    // These three have no default at all, which differs from a default of 0: issueNumberEdit
    // stores them even at 0 and crDefault.
    EXPECT_FALSE(edit.classInfo().find("MaxValue")->defaultValue.has_value());
    EXPECT_FALSE(edit.classInfo().find("Value")->defaultValue.has_value());
    EXPECT_FALSE(edit.classInfo().find("CursorBorder")->defaultValue.has_value());
    EXPECT_EQ(edit.classInfo().find("ColorDisabled")->defaultValue, PropValue(int64_t{clBtnFace}));
    EXPECT_EQ(edit.classInfo().find("Alignment")->defaultValue, PropValue(int64_t{taLeftJustify}));
    EXPECT_EQ(edit.classInfo().find("Align")->defaultValue, PropValue(int64_t{alNone}));
    EXPECT_EQ(edit.classInfo().find("Kind")->defaultValue, PropValue(int64_t{neDec}));

    EXPECT_EQ(propertyNames(edit.Button().classInfo()),
              (std::vector<std::string>{"Cursor", "Flat", "Glyph", "NumGlyphs", "Hint", "Width", "Visible"}));
    // A hidden button 20 wide is the default state, so a definition that leaves both out shows no
    // button.
    EXPECT_EQ(edit.Button().classInfo().find("Width")->defaultValue, PropValue(int64_t{20}));
    EXPECT_EQ(edit.Button().classInfo().find("Visible")->defaultValue, PropValue(int64_t{0}));
}

}  // namespace

namespace {

TEST_F(EditDefinitionTest, NumberEditsReadBackFromWhatTheWriterWrote)
{
    // Stores no Value; the 255 set after loading has to come from the running control when the
    // form is written.
    const std::string hexEdit =
        "  object nm2: TacNumberEdit\n    Left = 136\n    Top = 56\n    Width = 121\n    Height = 21\n"
        "    Kind = neHex\n    MaxValue = 4095\n    Button.Visible = True\n    Button.Width = 17\n"
        "    Button.Cursor = crHandPoint\n    OnChange = nmChange\n  end\n";
    NumbersForm form(definitionFile(std::string(header) + issueNumberEdit("nm1", 32, 0) + hexEdit + "end\n"));
    form.loadDefinition();
    form.nm2->SetValue(255);
    const std::string written = writeWindowDefinition(form);
    // A property of the nested Button must be written under its dotted name.
    EXPECT_NE(written.find("    Button.Cursor = crHandPoint\n"), std::string::npos) << written;
    // Overwrites the file of the first form, which is already loaded and no longer needs it.
    NumbersForm again(definitionFile(written));
    again.loadDefinition();
    // The trees must match, and writing the second form must give the same text again, so repeated
    // saving changes nothing. 255 lies below the bound of 4095 and reads back as "FF".
    EXPECT_EQ(dumpTree(again), dumpTree(form));
    EXPECT_EQ(writeWindowDefinition(again), written);
    EXPECT_EQ(again.nm2->Text(), "FF");
}

}  // namespace
