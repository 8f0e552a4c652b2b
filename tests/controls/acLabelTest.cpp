/*
 * Checks a label's behaviour apart from its drawing: initial settings, which changes repaint it,
 * how handlers and states follow pointer events, the pointer shape, the fitted size, loading from
 * a definition and the list of published properties. Most tests place a label, act on it through
 * setters or sent events, and read back its state or a PaintCounter. Paint counts mean something
 * only in a shown window and once earlier paints are worked off, so those tests process events
 * before they count.
 */
#include <gtest/gtest.h>

#include <QFontMetrics>
#include <functional>
#include <string>
#include <vector>

#include "LabelTestWindow.h"
#include "common/TempFolder.h"

namespace {

class LabelTest : public LabelWindowFixture {};

TEST_F(LabelTest, NewLabelHasItsInitialSettings)
{
    TacLabel* label = place(0, 0, "x");
    EXPECT_TRUE(label->AutoSize());
    EXPECT_FALSE(label->WordWrap());
    EXPECT_FALSE(label->Transparent());
    EXPECT_EQ(label->CursorClick(), crDefault);
    EXPECT_EQ(label->Options(), 0);
    EXPECT_FALSE(label->Hover());
    EXPECT_FALSE(label->Pressed());
    EXPECT_TRUE(label->TextVisible());
    // Both looks start with Used off, so hovering or pressing changes nothing until a definition
    // or a caller turns them on.
    for (TStyleFont* look : {&label->FontHover(), &label->FontClick()}) {
        EXPECT_EQ(look->Color(), clWindowText);
        EXPECT_EQ(look->Style(), 0);
        EXPECT_FALSE(look->Used());
    }
    // What sets the two effects apart at the start: their colour and direction. The other settings
    // checked in the loop are the same for both.
    struct Expected {
        TacLabelEffect* effect;
        TColor colour;
        TacLabelEffectDirection direction;
    } effects[] = {{&label->Highlight(), clHighlightText, edUpLeft}, {&label->Shadow(), clGrayText, edDownRight}};
    for (const Expected& e : effects) {
        EXPECT_TRUE(e.effect->Enabled());
        EXPECT_EQ(e.effect->Color(), e.colour);
        EXPECT_EQ(e.effect->ColorHover(), e.colour);
        EXPECT_EQ(e.effect->ColorClick(), e.colour);
        EXPECT_EQ(e.effect->Depth(), 1);
        EXPECT_EQ(e.effect->Direction(), e.direction);
    }
    EXPECT_FALSE(label->Blinking().Enabled());
    EXPECT_EQ(label->Blinking().DelayVisible(), 700);
    EXPECT_EQ(label->Blinking().DelayInvisible(), 400);
    EXPECT_FALSE(label->Blinking().timerActive());
}

// Each setter repaints once, at once, on a change, and not at all at its current value; the style fonts
// never repaint by themselves.
TEST_F(LabelTest, SettersRepaintOnlyOnAChange)
{
    // One setter with two values: `set` applies the initial value when `change` is false and a
    // different one when it is true, so one function serves both halves of the test.
    struct Case {
        const char* name;
        std::function<void(TacLabel&, bool change)> set;
        int paintsOnChange;
    };
    // The values for false must match the label's initial settings, such as 700 for DelayVisible.
    // If an initial setting changes, its row has to follow, or the first half would count a real
    // change. The blinking durations repaint even though blinking is off here.
    const Case cases[] = {
        {"Highlight.Enabled", [](TacLabel& l, bool c) { l.Highlight().setEnabled(!c); }, 1},
        {"Highlight.Color", [](TacLabel& l, bool c) { l.Highlight().setColor(c ? clRed : clHighlightText); }, 1},
        {"Highlight.ColorHover", [](TacLabel& l, bool c) { l.Highlight().setColorHover(c ? clRed : clHighlightText); },
         1},
        {"Highlight.ColorClick", [](TacLabel& l, bool c) { l.Highlight().setColorClick(c ? clRed : clHighlightText); },
         1},
        {"Shadow.Depth", [](TacLabel& l, bool c) { l.Shadow().setDepth(c ? 255 : 1); }, 1},
        {"Shadow.Direction", [](TacLabel& l, bool c) { l.Shadow().setDirection(c ? edUp : edDownRight); }, 1},
        {"Options", [](TacLabel& l, bool c) { l.setOptions(c ? 1 << loEndEllipsis : 0); }, 1},
        {"WordWrap", [](TacLabel& l, bool c) { l.setWordWrap(c); }, 1},
        {"Blinking.Enabled", [](TacLabel& l, bool c) { l.Blinking().setEnabled(c); }, 1},
        {"Blinking.DelayVisible", [](TacLabel& l, bool c) { l.Blinking().setDelayVisible(c ? 500 : 700); }, 1},
        {"Blinking.DelayInvisible", [](TacLabel& l, bool c) { l.Blinking().setDelayInvisible(c ? 0 : 400); }, 1},
        {"FontHover.Color", [](TacLabel& l, bool c) { l.FontHover().setColor(c ? clRed : clWindowText); }, 0},
        {"FontClick.Style", [](TacLabel& l, bool c) { l.FontClick().setStyle(c ? 1 : 0); }, 0},
        {"FontHover.Used", [](TacLabel& l, bool c) { l.FontHover().setUsed(c); }, 0},
    };
    // Qt sends no paint events to a hidden window, so without this the counts would stay 0.
    showWindow();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TacLabel* label = place(8, 8, "Label");
        // Keeps resizing out of the count: with auto-size on, a setter such as WordWrap could also
        // change the bounds and cause further paints.
        label->setAutoSize(false);
        PaintCounter paints(label);
        // Works off the paints still due from placing the label, so that the counter can start
        // from 0.
        QApplication::processEvents();
        paints.count = 0;
        c.set(*label, false);
        QApplication::processEvents();
        EXPECT_EQ(paints.count, 0) << "at the current value";
        c.set(*label, true);
        // Counted before events are processed, so the paint has to happen inside the setter. The
        // count after processing then shows that no second one was left in the queue.
        EXPECT_EQ(paints.count, c.paintsOnChange) << "at once";
        QApplication::processEvents();
        EXPECT_EQ(paints.count, c.paintsOnChange) << "and no more";
        delete label;
    }
}

// Paints caused by each pointer step: E enters, L leaves, P presses, R releases the left button.
TEST_F(LabelTest, HoverAndPressRepaintOnlyWhenTheLookCanChange)
{
    // `steps` and `paints` run side by side: the first count belongs to the first letter, and so
    // on, so both need the same length.
    struct Case {
        const char* name;
        std::function<void(TacLabel&)> setup;
        std::string steps;
        std::vector<int> paints;
    };
    // Blue text that turns red under the pointer. The pressed look is given the same red but stays
    // unused, so a case can switch it on as it is or give it a colour of its own first.
    auto urlLike = [](TacLabel& l) {
        l.Font().setColor(clBlue);
        l.FontHover().setColor(clRed);
        l.FontHover().setUsed(true);
        l.FontClick().setColor(clRed);
    };
    // Take "leaving while pressed", with {1, 1, 0, 1}: entering turns blue to red, pressing turns
    // it maroon, leaving changes nothing because the pressed look still holds, and the release
    // goes straight back to blue.
    const Case cases[] = {
        {"no hover or pressed look", [](TacLabel&) {}, "EPRL", {0, 0, 0, 0}},
        {"hover look", urlLike, "EPRL", {1, 0, 0, 1}},
        {"hover look, states set twice", urlLike, "EEPPRRLL", {1, 0, 0, 0, 0, 0, 1, 0}},
        {"hover look equal to the font, highlight aside",
         [](TacLabel& l) {
             l.FontHover().setUsed(true);
             l.Highlight().setColorHover(clRed);
         },
         "EL",
         {0, 0}},
        {"pressed look as the hover look",
         [&](TacLabel& l) {
             urlLike(l);
             l.FontClick().setUsed(true);
         },
         "EPRL",
         {1, 0, 0, 1}},
        {"pressed look of its own",
         [&](TacLabel& l) {
             urlLike(l);
             l.FontClick().setColor(clMaroon);
             l.FontClick().setUsed(true);
         },
         "EPRL",
         {1, 1, 1, 1}},
        {"leaving while pressed",
         [&](TacLabel& l) {
             urlLike(l);
             l.FontClick().setColor(clMaroon);
             l.FontClick().setUsed(true);
         },
         "EPLR",
         {1, 1, 0, 1}},
        {"pressed look off keeps the hover look", urlLike, "EPLR", {1, 0, 0, 0}},
        {"pressed look as the hover look, left while pressed",
         [&](TacLabel& l) {
             urlLike(l);
             l.FontClick().setUsed(true);
         },
         "EPLR",
         {1, 0, 0, 1}},
    };
    showWindow();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TacLabel* label = place(8, 8, "Label");
        c.setup(*label);
        PaintCounter paints(label);
        // Clears what the setup left to paint, which would otherwise be charged to the first step.
        QApplication::processEvents();
        std::vector<int> counted;
        for (char step : c.steps) {
            paints.count = 0;
            // Any letter other than E, L and P is sent as a release.
            const QEvent::Type type = step == 'E'   ? QEvent::Enter
                                      : step == 'L' ? QEvent::Leave
                                      : step == 'P' ? QEvent::MouseButtonPress
                                                    : QEvent::MouseButtonRelease;
            send(label, type);
            counted.push_back(paints.count);
        }
        EXPECT_EQ(counted, c.paints);
        // Each step string contains both a leave and a release, so neither state may be left set,
        // in whichever order the two arrive.
        EXPECT_FALSE(label->Hover());
        EXPECT_FALSE(label->Pressed());
        delete label;
    }
}

TEST_F(LabelTest, HandlersRunBeforeTheHoverLookAndTheClickWhilePressed)
{
    TacLabel* label = place(8, 8, "Label");
    std::vector<std::string> seen;
    // Notes the states at the moment a handler runs, which turns the order of handler call and
    // state change into text that can be compared.
    auto state = [&](const std::string& what) {
        return what + (label->Hover() ? " hover" : "") + (label->Pressed() ? " pressed" : "");
    };
    label->OnMouseEnter = [&](TObject* sender) { seen.push_back(state(sender == label ? "enter" : "?")); };
    label->OnMouseLeave = [&](TObject*) { seen.push_back(state("leave")); };
    label->OnClick = [&](TObject*) { seen.push_back(state("click")); };
    label->OnDblClick = [&](TObject*) { seen.push_back(state("double")); };
    showWindow();
    send(label, QEvent::Enter);
    send(label, QEvent::MouseButtonPress);
    send(label, QEvent::MouseButtonRelease);
    send(label, QEvent::MouseButtonDblClick);
    // The double-click event counts as a press too, although no separate press was sent.
    EXPECT_TRUE(label->Pressed());
    send(label, QEvent::MouseButtonRelease);
    send(label, QEvent::Leave);
    send(label, QEvent::MouseButtonPress, Qt::RightButton);
    EXPECT_FALSE(label->Pressed()) << "only the left button presses";
    // "enter" lacks " hover" and "leave" still has it, so both handlers run before the state
    // changes. The click comes at the release, with Pressed still set, and the double-click before
    // its own press is noted. The release after the double-click adds no second click.
    const std::vector<std::string> expected = {"enter", "click hover pressed", "double hover", "leave hover"};
    EXPECT_EQ(seen, expected);
}

TEST_F(LabelTest, PressShowsTheClickPointerUntilTheNextMoveAfterTheRelease)
{
    // The third row shows that crDefault as the click pointer is a choice of its own: pressing
    // gives the arrow over a label whose pointer is the I-beam, and does not mean that the pointer
    // stays as it is.
    struct Case {
        TCursor cursor, cursorClick;
        Qt::CursorShape whilePressed, afterMove;
    } cases[] = {
        {crIBeam, -3 /* crCross */, Qt::CrossCursor, Qt::IBeamCursor},
        {crIBeam, crIBeam, Qt::IBeamCursor, Qt::IBeamCursor},
        {crIBeam, crDefault, Qt::ArrowCursor, Qt::IBeamCursor},
        {crDefault, crHandPoint, Qt::PointingHandCursor, Qt::ArrowCursor},
    };
    showWindow();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cursorClick);
        TacLabel* label = place(8, 8, "Label");
        label->setCursorIndex(c.cursor);
        label->setCursorClick(c.cursorClick);
        // Entered first, so that the press arrives in the same order as with a real pointer.
        send(label, QEvent::Enter);
        send(label, QEvent::MouseButtonPress);
        EXPECT_EQ(label->cursor().shape(), c.whilePressed);
        EXPECT_EQ(label->cursorIndex(), c.cursor) << "the control's Cursor is kept";
        send(label, QEvent::MouseButtonRelease);
        EXPECT_EQ(label->cursor().shape(), c.whilePressed) << "not set back by the release";
        send(label, QEvent::MouseMove);
        EXPECT_EQ(label->cursor().shape(), c.afterMove);
        delete label;
    }
}

TEST_F(LabelTest, AutoSizeFitsTheCaptionAsTheTextPassLaysItOut)
{
    TacLabel* label = place(100, 8, "");
    label->Font().setName("Arial");
    label->Font().setHeight(-16);
    // Expected sizes are measured with the label's own font, so they hold even if another font
    // takes the place of Arial. They are valid only for the font set above, so it must not change
    // below this line.
    const QFontMetrics metrics(label->font());
    EXPECT_EQ(label->size(), QSize(metrics.horizontalAdvance(' '), lineMetrics(label->font()).height))
        << "empty: one space";
    label->setCaption("&");
    EXPECT_EQ(label->Width(), metrics.horizontalAdvance(' ')) << "a lone prefix: one space";
    label->setShowAccelChar(false);
    // The caption is still "&", which would now be drawn as itself, yet the width stays until
    // something fits the label again.
    EXPECT_EQ(label->Width(), metrics.horizontalAdvance(' ')) << "ShowAccelChar only repaints";
    label->setCaption("a&&b");
    EXPECT_EQ(label->Width(), metrics.horizontalAdvance("a&&b"));
    label->setShowAccelChar(true);
    // A new caption is needed, because turning ShowAccelChar on does not fit the label again. With
    // prefixes on, the doubled ampersand is measured as one, giving the width of "x&y".
    label->setCaption("x&&y");
    EXPECT_EQ(label->Width(), metrics.horizontalAdvance("x&y"));
    label->setCaption("one\r\nthree");
    // The carriage return and line feed count as one break: two lines, not three, and as wide as
    // the longer one.
    EXPECT_EQ(label->size(), QSize(metrics.horizontalAdvance("three"), 2 * lineMetrics(label->font()).height));

    label->setAlignment(taRightJustify);
    // Taken before the caption grows. To keep this sum, the label has to move its left edge by as
    // much as its width changes.
    const int right = label->Left() + label->Width();
    label->setCaption("a longer line");
    EXPECT_EQ(label->Left() + label->Width(), right) << "right-justified keeps its right edge";
    EXPECT_EQ(label->Width(), metrics.horizontalAdvance("a longer line"));

    label->setAlignment(taLeftJustify);
    // Auto-size stays off until bounds, caption and wrapping are all set. If it were on, the first
    // fit would replace the chosen width before the text could be broken at it.
    label->setAutoSize(false);
    // Two pixels more than "one two" needs, so the break falls before "three". The fit then drops
    // the spare pixels and replaces the height of 10 with that of two lines.
    label->SetBounds(8, 8, metrics.horizontalAdvance("one two") + 2, 10);
    label->setCaption("one two three");
    label->setWordWrap(true);
    label->setAutoSize(true);
    EXPECT_EQ(label->size(), QSize(metrics.horizontalAdvance("one two"), 2 * lineMetrics(label->font()).height))
        << "broken at the width, then fitted to the widest line";
}

// The form that the definition below is loaded into. field() ties the object name in the text to
// the pointer, which is null until loadDefinition has created the label, and handler() ties the
// name given for OnMouseEnter to a function that counts its calls.
class LabelsForm : public TForm {
public:
    explicit LabelsForm(const std::string& path) : TForm("TLabelsForm", path)
    {
        field("acLabel1", acLabel1);
        handler("acLabel1MouseEnter", [this](TObject*) { ++enters; });
    }
    TacLabel* acLabel1 = nullptr;
    int enters = 0;
};

TEST_F(LabelTest, DefinitionSetsGroupsByDottedNamesAndStartsBlinking)
{
    // The definition names TacLabel only as text, so the class must be registered before the
    // loader can create one.
    registerLabelClasses();
    TempFolder folder;
    // Left 90 and Width 10 put the designed right edge at 100. The label is right-justified and
    // sizes itself, so this edge must survive the fit and is checked at the end.
    writeFile(folder.file("Labels.form"), R"(object Labels: TLabelsForm
  ClientHeight = 100
  ClientWidth = 200
  object acLabel1: TacLabel
    Left = 90
    Top = 8
    Width = 10
    Height = 10
    WordWrap = False
    Alignment = taRightJustify
    Caption = 'Метка'
    Transparent = True
    AutoSize = True
    Blinking.Enabled = True
    Blinking.DelayVisible = 900
    CursorClick = crHandPoint
    FontHover.Color = clRed
    FontHover.Style = [fsUnderline]
    FontHover.Used = True
    FontClick.Color = clMaroon
    FontClick.Style = []
    FontClick.Used = False
    Highlight.Enabled = False
    Highlight.Color = clHighlightText
    Highlight.ColorHover = clHighlightText
    Highlight.ColorClick = clHighlightText
    Highlight.Depth = 2
    Highlight.Direction = edUpLeft
    Shadow.Enabled = True
    Shadow.Direction = edDown
    Options = [loEndEllipsis, loEditControl]
    OnMouseEnter = acLabel1MouseEnter
  end
end
)");
    LabelsForm form(folder.file("Labels.form"));
    form.loadDefinition();
    TacLabel* label = form.acLabel1;
    ASSERT_NE(label, nullptr);
    // The definition is written in UTF-8, but Caption holds one byte for each Cyrillic letter, as
    // in Windows-1251: five letters, five bytes.
    EXPECT_EQ(label->Caption(), "\xcc\xe5\xf2\xea\xe0");
    EXPECT_EQ(label->Alignment(), taRightJustify);
    EXPECT_EQ(label->CursorClick(), crHandPoint);
    EXPECT_EQ(label->FontHover().Color(), clRed);
    EXPECT_EQ(label->FontHover().Style(), 1 << fsUnderline);
    EXPECT_TRUE(label->FontHover().Used());
    EXPECT_EQ(label->FontClick().Color(), clMaroon);
    EXPECT_FALSE(label->Highlight().Enabled());
    EXPECT_EQ(label->Highlight().Depth(), 2);
    EXPECT_EQ(label->Shadow().Direction(), edDown);
    // A bracketed list in the definition becomes one bit for each name in it.
    EXPECT_EQ(label->Options(), (1 << loEndEllipsis) | (1 << loEditControl));
    ASSERT_FALSE(timers.empty());
    // The settings apply in the order of the text: Enabled starts the phase with the initial 700,
    // and DelayVisible, read next, starts it again with 900.
    EXPECT_EQ(timers.back()->starts, (std::vector<int>{700, 900})) << "each blinking setter restarts the phase";
    // Sized once, after loading, keeping the right edge of the designed bounds.
    const QFontMetrics metrics(label->font());
    EXPECT_EQ(label->Width(), metrics.horizontalAdvance(QString::fromUtf8("Метка")));
    EXPECT_EQ(label->Left() + label->Width(), 100);
    // Proves that the event name in the definition was tied to the form's function.
    send(label, QEvent::Enter);
    EXPECT_EQ(form.enters, 1);
    EXPECT_TRUE(errors.empty());
}

// The writer walks this order; a property without a default is written even at its initial value.
TEST_F(LabelTest, PublishedOrderAndWhatIsAlwaysWritten)
{
    // A property's name and whether it lacks a default value, which is what makes the writer put
    // it down at its initial value too.
    struct Published {
        std::string name;
        bool alwaysWritten;
    };
    // Events and groups are entered as false without a look at their defaults, so the shorter
    // lists below hold plain properties only.
    auto listed = [](const ClassInfo& info) {
        std::vector<Published> list;
        for (const PropertyInfo* p : info.all())
            if (p->kind != PropKind::Event && p->kind != PropKind::Group)
                list.push_back({p->name, !p->defaultValue});
            else
                list.push_back({p->name, false});
        return list;
    };
    // Filtering keeps the order, so a single comparison checks both which names are there and how
    // they follow one another.
    auto names = [](const std::vector<Published>& list, bool onlyAlwaysWritten) {
        std::vector<std::string> result;
        for (const Published& p : list)
            if (!onlyAlwaysWritten || p.alwaysWritten)
                result.push_back(p.name);
        return result;
    };
    const std::vector<Published> label = listed(TacLabel::staticClassInfo());
    EXPECT_EQ(names(label, false),
              (std::vector<std::string>{"Left",      "Top",         "Width",       "Height",       "Cursor",
                                        "Hint",      "WordWrap",    "Alignment",   "Caption",      "Color",
                                        "Enabled",   "Font",        "ParentColor", "ParentFont",   "ShowAccelChar",
                                        "ShowHint",  "Transparent", "Visible",     "OnClick",      "OnDblClick",
                                        "AutoSize",  "Blinking",    "CursorClick", "FontHover",    "FontClick",
                                        "Highlight", "Shadow",      "Options",     "OnMouseEnter", "OnMouseLeave"}));
    // WordWrap and Options are in this list because they have no default, so they are written even
    // as False and as an empty set.
    EXPECT_EQ(names(label, true), (std::vector<std::string>{"Left", "Top", "Width", "Height", "WordWrap", "Caption",
                                                            "Color", "CursorClick", "Options"}));
    // The class information of the label itself is static, but that of its groups is reached
    // through their objects, so a label is needed here.
    TacLabel* instance = place(0, 0, "");
    // Color is missing from this list, as it has a default in the style fonts; in the effects
    // below it has none and is always written.
    EXPECT_EQ(names(listed(instance->FontHover().classInfo()), true), (std::vector<std::string>{"Style", "Used"}));
    EXPECT_EQ(names(listed(instance->Highlight().classInfo()), true),
              (std::vector<std::string>{"Enabled", "Color", "ColorHover", "ColorClick", "Depth", "Direction"}));
    // The durations are not in the list, so a definition can leave them out while they are at
    // their defaults.
    EXPECT_EQ(names(listed(instance->Blinking().classInfo()), true), (std::vector<std::string>{"Enabled"}));
}

}  // namespace
