/*
 * Fits Qt's button and line edit to the toolkit's controls, with ANSI strings outside and QString
 * inside, and describes their properties in class tables. What the user does arrives by Qt signals
 * and events and runs the handlers inside guarded. A program's write to TEdit differs: its
 * handler's error returns to the writer. TMemo is a plain component here, not a control.
 */
#include "platform/toolkit/StdCtrls.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <exception>
#include <utility>

#include "platform/toolkit/Guarded.h"
#include "platform/files/Cp1251.h"

const EnumInfo& alignmentInfo()
{
    static const EnumInfo info{"TAlignment", {"taLeftJustify", "taRightJustify", "taCenter"}};
    return info;
}

// --- TBitBtn

REGISTER_CLASS(TBitBtn)

TBitBtn::TBitBtn(TComponent* owner) : TControl(owner)
{
    // Qt turns this on for buttons in a dialog, where the focused one then becomes the default;
    // off, moving the focus leaves the default button alone.
    setAutoDefault(false);
    connect(this, &QPushButton::clicked, this, [this] { guarded([this] { Click(); }); });
}

std::string TBitBtn::Caption() const { return toAnsi(text()); }
void TBitBtn::setCaption(const std::string& v) { setText(fromAnsi(v)); }

// Runs OnClick without Qt's clicked signal, so an error reaches the caller; a real press comes
// here through guarded.
void TBitBtn::Click()
{
    if (OnClick)
        OnClick(this);
}

void TBitBtn::keyPressEvent(QKeyEvent* event)
{
    // Enter presses the focused button at once, as on the classic platform; Space stays Qt's press and release.
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    // The numeric pad's Enter carries KeypadModifier, which is masked out so that it counts as
    // plain Enter. Ctrl+Enter keeps its modifier and goes to Qt.
    if (enter && (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
        click();
        return;
    }
    QPushButton::keyPressEvent(event);
}

const ClassInfo& TBitBtn::classInfo() const
{
    static const ClassInfo info{
        "TBitBtn",
        &TControl::staticClassInfo(),
        {
            prop::boolean<TBitBtn>("Cancel", &TBitBtn::Cancel, &TBitBtn::setCancel, false),
            prop::text<TBitBtn>("Caption", &TBitBtn::Caption, &TBitBtn::setCaption, std::nullopt),
            prop::boolean<TBitBtn>("Default", &TBitBtn::Default, &TBitBtn::setDefault, false),
            prop::event<TBitBtn>("OnClick", &TBitBtn::OnClick),
        },
    };
    return info;
}

// --- TEdit

REGISTER_CLASS(TEdit)

TEdit::TEdit(TComponent* owner) : TControl(owner)
{
    connect(this, &QLineEdit::textChanged, this, [this] {
        // A program's write puts the caret at the start before the change step sees the text, and an error of
        // the change step goes back to the program once Qt has finished the write.
        if (programWrite_) {
            // Cleared before Change runs, so that a text change the handler makes by another Qt
            // call is not taken for this write.
            programWrite_ = false;
            setCursorPosition(0);
            try {
                Change();
            } catch (...) {
                writeError_ = std::current_exception();
            }
            return;
        }
        guarded([this] { Change(); });
    });
}

std::string TEdit::Text() const { return toAnsi(text()); }

// Writing the text already there does nothing: no OnChange, and the caret stays. A setText from
// within OnChange takes the same path; its error is thrown there and, if not caught, stored again
// for the outer write.
void TEdit::setText(const std::string& v)
{
    QString text = fromAnsi(v);
    if (text == QLineEdit::text())
        return;
    programWrite_ = true;
    QLineEdit::setText(text);
    // Needed when Qt sends no textChanged. With a limit of 3 and "abc" in the field, "abcd" passes
    // the comparison above but is cut to "abc", so nothing changes; a flag left set would make the
    // next typed key count as a program's write.
    programWrite_ = false;
    // The exchange empties the stored error before throwing, or the next successful write would
    // throw it again.
    if (writeError_)
        std::rethrow_exception(std::exchange(writeError_, nullptr));
}

int TEdit::SelStart() const { return hasSelectedText() ? selectionStart() : cursorPosition(); }

// Moving the caret drops the selection, so a caller who wants to select text sets SelStart first
// and SelLength after.
void TEdit::setSelStart(int v) { setCursorPosition(v); }

int TEdit::SelLength() const { return hasSelectedText() ? static_cast<int>(selectedText().size()) : 0; }

// Keeps the start and changes the length: start 2 and length 3 select characters 2 to 4. Zero or
// less leaves the caret at the start with nothing selected.
void TEdit::setSelLength(int v)
{
    int start = SelStart();
    if (v <= 0)
        setCursorPosition(start);
    else
        setSelection(start, v);
}

// Zero or less means no limit of the program's own, and Qt's default of 32767 applies. The given
// value is kept apart, as Qt's figure would not tell the two cases apart.
void TEdit::setMaxLength(int v)
{
    maxLength_ = v;
    QLineEdit::setMaxLength(v > 0 ? v : 32767);
}

void TEdit::Change()
{
    if (OnChange)
        OnChange(this);
}

void TEdit::keyPressEvent(QKeyEvent* event)
{
    // With Alt held (and no Ctrl) a key makes no character on the classic platform: it goes on to the window.
    const Qt::KeyboardModifiers modifiers = event->modifiers();
    // Ctrl with Alt is let through because AltGr can arrive as that pair and does make characters.
    // Keys without text, such as the arrows, stay with Qt. An ignored event travels on to the
    // parent widget.
    if ((modifiers & Qt::AltModifier) && !(modifiers & Qt::ControlModifier) && !event->text().isEmpty()) {
        event->ignore();
        return;
    }
    QLineEdit::keyPressEvent(event);
}

void TEdit::focusInEvent(QFocusEvent* event)
{
    // Qt's handling goes first, so OnEnter finds the caret and selection Qt has set, and its own
    // changes to them last.
    QLineEdit::focusInEvent(event);
    if (OnEnter)
        guarded([this] { OnEnter(this); });
}

void TEdit::focusOutEvent(QFocusEvent* event)
{
    QLineEdit::focusOutEvent(event);
    if (OnExit)
        guarded([this] { OnExit(this); });
}

// Static, so that a derived class's table can name it as its base without an object, as this one
// names TControl's.
const ClassInfo& TEdit::staticClassInfo()
{
    static const ClassInfo info{
        "TEdit",
        &TControl::staticClassInfo(),
        {
            prop::boolean<TEdit>("AutoSelect", &TEdit::AutoSelect, &TEdit::setAutoSelect, true),
            prop::boolean<TEdit>("AutoSize", &TEdit::AutoSize, &TEdit::setAutoSize, true),
            prop::integer<TEdit, int>("MaxLength", &TEdit::MaxLength, &TEdit::setMaxLength, 0),
            prop::boolean<TEdit>("ReadOnly", &TEdit::ReadOnly, &TEdit::setReadOnly, false),
            prop::text<TEdit>("Text", &TEdit::Text, &TEdit::setText, std::nullopt),
            prop::event<TEdit>("OnChange", &TEdit::OnChange),
            prop::event<TEdit>("OnEnter", &TEdit::OnEnter),
            prop::event<TEdit>("OnExit", &TEdit::OnExit),
        },
    };
    return info;
}

const ClassInfo& TEdit::classInfo() const { return staticClassInfo(); }

// --- TMemo

REGISTER_CLASS(TMemo)

TMemo::TMemo(TComponent* owner) : TComponent(owner) {}

// A parent that is a QObject deletes the memo with itself; any other is accepted and leaves the Qt
// parent as it was.
void TMemo::setParentComponent(TComponent* parent)
{
    TComponent::setParentComponent(parent);
    if (auto* object = dynamic_cast<QObject*>(parent))
        setParent(object);
}

// The base table is TComponent's and not TControl's, so position, size, tab order and visibility
// are listed here.
const ClassInfo& TMemo::classInfo() const
{
    static const ClassInfo info{
        "TMemo",
        &TComponent::staticClassInfo(),
        {
            prop::integer<TMemo, int>("Left", &TMemo::Left, &TMemo::setLeft, std::nullopt),
            prop::integer<TMemo, int>("Top", &TMemo::Top, &TMemo::setTop, std::nullopt),
            prop::integer<TMemo, int>("Width", &TMemo::Width, &TMemo::setWidth, std::nullopt),
            prop::integer<TMemo, int>("Height", &TMemo::Height, &TMemo::setHeight, std::nullopt),
            prop::integer<TMemo, int>("TabOrder", &TMemo::TabOrder, &TMemo::setTabOrder, -1),
            prop::boolean<TMemo>("Visible", &TMemo::Visible, &TMemo::setVisible, true),
        },
    };
    return info;
}
