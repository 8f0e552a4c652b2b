/*
 * Implements a one-line edit with a small button area inside it, and a number edit built on top of
 * it. Changes of size, style, button width or button visibility end in PlaceButtonArea, which
 * places the button and then fits the text margins beside it. In the number edit a key is filtered
 * first and the current text and caret are remembered; the base edit then inserts the character,
 * and Change judges the result and keeps it or restores what was remembered. The pointer handlers
 * share one flag, so entering and leaving are reported once per crossing.
 */
#include "controls/acEdit.h"

#include <QApplication>
#include <QFocusEvent>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QStyle>
#include <QStyleOptionFrame>
#include <algorithm>
#include <optional>

#include "controls/acSideButton.h"
#include "platform/toolkit/Guarded.h"
#include "platform/toolkit/Forms.h"

void registerEditClasses() { RegisterClass<TacNumberEdit>("TacNumberEdit"); }

const EnumInfo& alignInfo()
{
    static const EnumInfo info{"TAlign", {"alNone", "alTop", "alBottom", "alLeft", "alRight", "alClient"}};
    return info;
}

namespace {

const EnumInfo& numberEditKindInfo()
{
    static const EnumInfo info{"TacNumberEditKind", {"neDec", "neHex", "neBin"}};
    return info;
}

constexpr uint16_t chBackspace = 8, chEnter = 13, chEscape = 27, chCtrlBackspace = 127;
// The classic system's border height (SM_CYBORDER).
constexpr int systemBorderHeight = 1;

// The character message that a key makes on the classic platform, if any: Ctrl with a letter makes its
// control character (Ctrl+C is 3, Ctrl+V 22, ...), Backspace 8, Enter 13, Esc 27, any other key its text.
// Keys without one (arrows, Delete, Shift+Insert, any key with Alt alone) only reach the edit's key-down
// handling.
std::optional<uint16_t> characterOf(const QKeyEvent& event)
{
    const Qt::KeyboardModifiers modifiers = event.modifiers();
    // AltGr can arrive as Ctrl and Alt together, so that pair is not turned away here and does not
    // count as Ctrl below; the key then gives the text it types.
    if ((modifiers & Qt::AltModifier) && !(modifiers & Qt::ControlModifier))
        return std::nullopt;
    const bool control = (modifiers & Qt::ControlModifier) && !(modifiers & Qt::AltModifier);
    const int key = event.key();
    if (control && key >= Qt::Key_A && key <= Qt::Key_Z)
        return static_cast<uint16_t>(key - Qt::Key_A + 1);
    switch (key) {
    case Qt::Key_Backspace:
        return control ? chCtrlBackspace : chBackspace;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return chEnter;
    case Qt::Key_Escape:
        return chEscape;
    // Qt may give Delete the text 127, which would otherwise be returned below and be taken for
    // Ctrl+Backspace.
    case Qt::Key_Delete:
        return std::nullopt;
    default:
        break;
    }
    if (event.text().isEmpty())
        return std::nullopt;
    return event.text().back().unicode();
}

// True when the text is not empty and each character is in the accepted set. The test for codes
// below 128 must come before the cast: U+0130 cut down to eight bits would be 0x30 and pass as the
// digit 0.
bool allAccepted(const QString& text, const std::string& accepted)
{
    return !text.isEmpty() && std::all_of(text.begin(), text.end(), [&](QChar c) {
        return c.unicode() < 128 && accepted.find(static_cast<char>(c.unicode())) != std::string::npos;
    });
}

Qt::Alignment qtAlignment(TAlignment alignment)
{
    switch (alignment) {
    case taRightJustify:
        return Qt::AlignRight | Qt::AlignVCenter;
    case taCenter:
        return Qt::AlignHCenter | Qt::AlignVCenter;
    default:
        return Qt::AlignLeft | Qt::AlignVCenter;
    }
}

// These are the reasons for which QLineEdit selects its whole text by itself; focusInEvent
// replaces them before it calls the base.
bool isKeyboardEntry(Qt::FocusReason reason)
{
    return reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason || reason == Qt::ShortcutFocusReason;
}

}  // namespace

// --- TacEditButton

TacEditButton::TacEditButton(TacCustomEdit& edit, TacSideButton& button) : edit_(edit), button_(button) {}

TCursor TacEditButton::Cursor() const { return button_.cursorIndex(); }
void TacEditButton::setCursor(TCursor v) { button_.setCursorIndex(v); }
bool TacEditButton::Flat() const { return button_.Flat(); }
void TacEditButton::setFlat(bool v) { button_.setFlat(v); }
std::string TacEditButton::Glyph() const { return button_.Glyph(); }
void TacEditButton::setGlyph(const std::string& resourceName) { button_.setGlyph(resourceName); }
int TacEditButton::NumGlyphs() const { return button_.NumGlyphs(); }
void TacEditButton::setNumGlyphs(int v) { button_.setNumGlyphs(v); }
std::string TacEditButton::Hint() const { return button_.Hint(); }

void TacEditButton::setHint(const std::string& v)
{
    button_.setHint(v);
    // An empty hint also switches the showing of hints off, so no separate switch has to be kept
    // in step with the text.
    button_.setShowHint(!v.empty());
}

// Taken from the side button and not from the area around it, whose width is 0 while hidden; the
// width therefore survives hiding.
uint16_t TacEditButton::Width() const { return static_cast<uint16_t>(button_.width()); }

void TacEditButton::setWidth(uint16_t v)
{
    // An unchanged width returns before the visibility is touched: writing 20 to a hidden button
    // that is 20 wide leaves it hidden.
    if (v == Width())
        return;
    // A new width also decides the visibility: 0 and 1 hide the area, 2 and more show it. The side
    // button is resized before the layout runs, because PlaceButtonArea reads the width from it.
    edit_.buttonArea_->setVisible(v > 1);
    button_.resize(v, button_.height());
    edit_.recreateWindow();
}

// Asks for the area's own hidden state, because isVisible would also be false as long as the edit
// or its window is not shown, and the layout would then reserve no room.
bool TacEditButton::Visible() const { return !edit_.buttonArea_->isHidden(); }

void TacEditButton::setVisible(bool v)
{
    edit_.buttonArea_->setVisible(v);
    // The area's width and the room kept free of text both depend on the visibility, so a change
    // of it needs a new layout.
    edit_.PlaceButtonArea();
    edit_.update();
}

// The defaults given for Width and Visible are the state that the edit's constructor leaves, 20
// and hidden. A change in one place needs the same change in the other.
const ClassInfo& TacEditButton::classInfo() const
{
    static const ClassInfo info{
        "TacEditButton",
        nullptr,
        {
            prop::integer<TacEditButton, TCursor>("Cursor", &TacEditButton::Cursor, &TacEditButton::setCursor,
                                                  std::nullopt, PropKind::Cursor),
            prop::boolean<TacEditButton>("Flat", &TacEditButton::Flat, &TacEditButton::setFlat, std::nullopt),
            prop::text<TacEditButton>("Glyph", &TacEditButton::Glyph, &TacEditButton::setGlyph, std::nullopt,
                                      PropKind::Picture),
            prop::integer<TacEditButton, int>("NumGlyphs", &TacEditButton::NumGlyphs, &TacEditButton::setNumGlyphs,
                                              std::nullopt),
            prop::text<TacEditButton>("Hint", &TacEditButton::Hint, &TacEditButton::setHint, std::nullopt),
            prop::integer<TacEditButton, uint16_t>("Width", &TacEditButton::Width, &TacEditButton::setWidth, 20),
            prop::boolean<TacEditButton>("Visible", &TacEditButton::Visible, &TacEditButton::setVisible, false),
        },
    };
    return info;
}

// --- TacCustomEdit

TacCustomEdit::TacCustomEdit(TComponent* owner) : TEdit(owner)
{
    buttonArea_ = new QWidget(this);
    buttonArea_->resize(0, 17);
    buttonArea_->setAutoFillBackground(true);
    QPalette areaPalette = buttonArea_->palette();
    areaPalette.setColor(QPalette::Window, toQColor(clBtnFace));
    buttonArea_->setPalette(areaPalette);
    // A child widget without a cursor of its own takes its parent's, so the button would otherwise
    // show the text cursor.
    buttonArea_->setCursor(Qt::ArrowCursor);
    // Lets eventFilter see the pointer arrive on the area, which Qt does not report as leaving the
    // edit.
    buttonArea_->installEventFilter(this);

    sideButton_ = new TacSideButton(buttonArea_);
    // Has to exist before the setVisible call below, whose layout asks button_ for its visibility.
    button_ = std::make_unique<TacEditButton>(*this, *sideButton_);
    connect(sideButton_, &QAbstractButton::clicked, this, [this] { guarded([this] { ButtonClick(); }); });
    sideButton_->setGeometry(1, 0, 20, buttonArea_->height());
    try {
        sideButton_->setGlyph("AC_ELLIPSIS");
    } catch (...) {
        // The button then shows no picture.
    }

    button_->setVisible(false);
    buttonArea_->resize(0, buttonArea_->height());
    setAutoSize(false);
    // The minimum height first acts when the edit is laid out on showing.
    TEdit::setHeight(21);
    TControl::setColor(clWindow);
    // Without tracking, Qt sends moves only while a mouse button is held, and neither the cursor
    // shape nor the enter and leave events would follow the pointer.
    setMouseTracking(true);
}

TacCustomEdit::~TacCustomEdit()
{
    // The property object goes first, as it holds references to the edit and the side button. The
    // side button is then deleted before its parent area: a deleted child leaves its parent's
    // list, whereas the other order would delete it twice.
    button_.reset();
    delete sideButton_;
    delete buttonArea_;
}

void TacCustomEdit::setAlignment(TAlignment v)
{
    if (v == alignment_)
        return;
    alignment_ = v;
    recreateWindow();
}

void TacCustomEdit::setColor(TColor v)
{
    if (v == Color())
        return;
    TControl::setColor(v);
}

void TacCustomEdit::setWidth(int v)
{
    TEdit::setWidth(v);
    sizeWritten();
}

void TacCustomEdit::setHeight(int v)
{
    TEdit::setHeight(v);
    sizeWritten();
}

void TacCustomEdit::sizeWritten()
{
    // Remembers that the size came from form data, so that resizeEvent does not force the minimum
    // height on it at the first showing.
    if (loading())
        sizeFromLoading_ = true;
    // A hidden edit gets its resize event only when shown; the new size is laid out now.
    sizeChanged();
}

void TacCustomEdit::setColorDisabled(TColor v)
{
    if (v == colorDisabled_)
        return;
    colorDisabled_ = v;
    UpdateColor();
}

void TacCustomEdit::ButtonClick()
{
    if (OnButtonClick)
        OnButtonClick(this);
}

// Creates no new window: it hands the alignment to Qt and lays the edit out again. Setters whose
// value affects either of these end here.
void TacCustomEdit::recreateWindow()
{
    QLineEdit::setAlignment(qtAlignment(alignment_));
    sizeChanged();
}

void TacCustomEdit::UpdateTextArea()
{
    // A hidden button reserves nothing, so the text may use the whole width.
    const int reserved = button_->Visible() ? buttonArea_->width() : 0;
    textRect_ = textAreaRect(ClientWidth(), ClientHeight(), reserved);
    // Qt's text area is its contents rectangle less the text margins: fit it onto the text rectangle.
    QStyleOptionFrame option;
    initStyleOption(&option);
    const QRect contents = style()->subElementRect(QStyle::SE_LineEditContents, &option, this);
    // textRect_ is measured from inside the border and Qt's contents rectangle from the widget's
    // corner, so the border is added before they are compared. With a border of 2, a text left of
    // 1 and contents starting at 2, the left margin is 2 + 1 - 2 = 1. Negative results become 0
    // below.
    const int left = editBorderWidth + textRect_.left - contents.left();
    const int right = contents.left() + contents.width() - (editBorderWidth + textRect_.right);
    setTextMargins(std::max(0, left), 0, std::max(0, right), 0);
}

void TacCustomEdit::PlaceButtonArea()
{
    // The width comes from the side button, because the area may be 0 wide at this moment. The
    // area is placed before the two calls at the end, which read its new height and width.
    const int buttonWidth = sideButton_->width();
    const ButtonAreaPlace place = buttonAreaPlace(width(), height(), buttonWidth);
    buttonArea_->setGeometry(editBorderWidth + place.left, editBorderWidth + place.top,
                             button_->Visible() ? buttonWidth : 0, place.height);
    sideButton_->resize(buttonWidth, buttonArea_->height());
    UpdateTextArea();
}

void TacCustomEdit::UpdateColor()
{
    QPalette p = palette();
    p.setColor(QPalette::Base, toQColor(isEnabled() ? Color() : colorDisabled_));
    setPalette(p);
}

void TacCustomEdit::applyColor() { UpdateColor(); }

void TacCustomEdit::sizeChanged()
{
    // While form data is being read, the height is left as given. Otherwise a height below the
    // minimum for the two fonts is raised: with a minimum of 20, 15 becomes 20 and 25 stays.
    if (!loading()) {
        const int minimum = minimumEditHeight(systemBorderHeight, QFontMetrics(QApplication::font()).height(),
                                              QFontMetrics(font()).height());
        // A shown edit comes back here at once with the new size; a hidden one is laid out below.
        if (height() < minimum)
            resize(width(), minimum);
    }
    PlaceButtonArea();
}

void TacCustomEdit::resizeEvent(QResizeEvent* event)
{
    TEdit::resizeEvent(event);
    // Showing lays out a hidden edit's size again; one that form data gave it stays.
    const bool shownWithLoadedSize = sizeFromLoading_ && !event->oldSize().isValid();
    // Holds for one resize event only, so later resizes get the minimum height again. An invalid
    // old size marks the first event a hidden edit receives, on showing.
    sizeFromLoading_ = false;
    if (shownWithLoadedSize)
        PlaceButtonArea();
    else
        sizeChanged();
}

void TacCustomEdit::changeEvent(QEvent* event)
{
    TEdit::changeEvent(event);
    if (event->type() == QEvent::EnabledChange) {
        sideButton_->setEnabled(isEnabled());
        UpdateColor();
    } else if (event->type() == QEvent::StyleChange) {
        // Another style may have another contents rectangle, from which the text margins are
        // computed.
        PlaceButtonArea();
    }
}

void TacCustomEdit::keyPressEvent(QKeyEvent* event)
{
    const std::optional<uint16_t> character = characterOf(*event);
    // Ctrl+M counts as Enter too, since M is the thirteenth letter and gives 13.
    if (character == chEnter || character == chEscape) {
        if (auto* form = dynamic_cast<TForm*>(window()))
            guarded([&] { form->DialogKey(character == chEnter ? Qt::Key_Return : Qt::Key_Escape); });
        // Enter puts no line break into the edit, and Esc has nothing to do in it.
        event->accept();
        return;
    }
    TEdit::keyPressEvent(event);
}

void TacCustomEdit::focusInEvent(QFocusEvent* event)
{
    const Qt::FocusReason reason = event->reason();
    // A left click places the caret; coming back to the window or out of a menu is no entry.
    const bool leftPress = reason == Qt::MouseFocusReason && (QGuiApplication::mouseButtons() & Qt::LeftButton);
    // Whatever is not excluded here counts as entry, so focus set by code selects the text just as
    // the Tab key does.
    const bool entered = !leftPress && reason != Qt::PopupFocusReason && reason != Qt::ActiveWindowFocusReason;
    if (AutoSelect() && entered)
        selectAll();
    else
        update();
    // Qt's own selection on keyboard entry is the platform edit's, which does not act on this edit.
    QFocusEvent platformEntry(event->type(), isKeyboardEntry(reason) ? Qt::OtherFocusReason : reason);
    // Gets the replaced event: with AutoSelect off, the original Tab reason would still make the
    // base select everything.
    TEdit::focusInEvent(&platformEntry);
}

void TacCustomEdit::focusOutEvent(QFocusEvent* event)
{
    TEdit::focusOutEvent(event);
    update();
}

// Qt counts the button area as inside the edit; the pointer on it has left the edit itself.
bool TacCustomEdit::onEditItself(QPoint position) const
{
    return rect().contains(position) && !(buttonArea_->isVisible() && buttonArea_->geometry().contains(position));
}

void TacCustomEdit::pointerOver(bool over)
{
    // Moves and enter events repeat the same state many times; only a change of it reaches the
    // handlers. The new state is stored before the handler runs, so an event that arrives during
    // the handler is compared with the current state.
    if (over == pointerOver_)
        return;
    pointerOver_ = over;
    guarded([this, over] {
        const TNotifyEvent& handler = over ? OnMouseEnter : OnMouseLeave;
        if (handler)
            handler(this);
    });
}

void TacCustomEdit::enterEvent(QEnterEvent* event)
{
    TEdit::enterEvent(event);
    pointerOver(onEditItself(event->position().toPoint()));
}

void TacCustomEdit::leaveEvent(QEvent* event)
{
    TEdit::leaveEvent(event);
    pointerOver(false);
}

bool TacCustomEdit::eventFilter(QObject* watched, QEvent* event)
{
    // On the button area the pointer has left the edit; back on the text, the edit's next move enters it.
    if (watched == buttonArea_ && event->type() == QEvent::Enter)
        pointerOver(false);
    // The filter only watches; the event still goes on to the area.
    return TEdit::eventFilter(watched, event);
}

void TacCustomEdit::showPointerAt(QPoint position)
{
    // The ring as wide as the border has its own cursor. With a border of 2, x = 1 lies on the
    // ring and x = 2 is already inside.
    const QRect inside = rect().adjusted(editBorderWidth, editBorderWidth, -editBorderWidth, -editBorderWidth);
    if (!inside.contains(position))
        setCursor(Screen::cursor(cursorBorder_));
    else if (cursorIndex() == crDefault)
        setCursor(Qt::IBeamCursor);
    else
        setCursor(Screen::cursor(cursorIndex()));
}

void TacCustomEdit::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint position = event->position().toPoint();
    showPointerAt(position);
    // This is where a return from the button area is noticed, as Qt sends the edit no enter event
    // for it.
    pointerOver(onEditItself(position));
    TEdit::mouseMoveEvent(event);
}

// A plain list, which a derived class puts at the head of its own table; TacNumberEdit does so and
// names TEdit's table as the parent.
std::vector<PropertyInfo> TacCustomEdit::customEditProperties()
{
    return {prop::text<TacCustomEdit>("About", &TacCustomEdit::About, &TacCustomEdit::setAbout, ""),
            prop::enumeration<TacCustomEdit, TAlign>("Align", alignInfo(), &TacCustomEdit::Align,
                                                     &TacCustomEdit::setAlign, alNone),
            prop::enumeration<TacCustomEdit, TAlignment>("Alignment", alignmentInfo(), &TacCustomEdit::Alignment,
                                                         &TacCustomEdit::setAlignment, taLeftJustify),
            prop::group<TacCustomEdit, TacEditButton>("Button", &TacCustomEdit::Button),
            prop::integer<TacCustomEdit, TColor>("ColorDisabled", &TacCustomEdit::ColorDisabled,
                                                 &TacCustomEdit::setColorDisabled, clBtnFace, PropKind::Color),
            prop::integer<TacCustomEdit, TCursor>("CursorBorder", &TacCustomEdit::CursorBorder,
                                                  &TacCustomEdit::setCursorBorder, std::nullopt, PropKind::Cursor),
            prop::event<TacCustomEdit>("OnButtonClick", &TacCustomEdit::OnButtonClick),
            prop::event<TacCustomEdit>("OnMouseEnter", &TacCustomEdit::OnMouseEnter),
            prop::event<TacCustomEdit>("OnMouseLeave", &TacCustomEdit::OnMouseLeave)};
}

// --- TacNumberEdit

TacNumberEdit::TacNumberEdit(TComponent* owner) : TacCustomEdit(owner)
{
    // Typing goes through the character filter; an input method would bypass it.
    setAttribute(Qt::WA_InputMethodEnabled, false);
    // Also fills acceptedCharacters_, without which the key filter would let no digit through.
    SetKind(neDec);
    setText("0");
}

void TacNumberEdit::SetValue(int32_t v)
{
    // The number is stored before the text is written, because the write runs Change. An equal
    // text is not written again, so it causes no change step.
    value_ = clampedValue(v, maxValue_);
    const std::string text = numberText(kind_, value_);
    if (text != Text())
        setText(text);
}

void TacNumberEdit::SetMaxValue(int32_t m)
{
    // The limit is stored first, since SetValue clamps against it. A limit of 0 lowers nothing
    // here; with a value of 500, a limit of 255 brings the value down to 255, while a higher limit
    // leaves it alone.
    maxValue_ = m;
    if (m != 0 && m < value_)
        SetValue(m);
}

void TacNumberEdit::SetKind(TacNumberEditKind k)
{
    kind_ = k;
    acceptedCharacters_ = acceptedCharacters(k);
    // The number stays the same; writing it again puts its text into the new notation.
    SetValue(value_);
}

// While the flag is set, Change returns at once, so this write is neither judged nor reported
// through OnChange.
void TacNumberEdit::writeSilently(const std::string& text)
{
    updating_ = true;
    setText(text);
    updating_ = false;
}

void TacNumberEdit::restorePreviousCaret()
{
    setSelStart(previousSelStart_);
    setSelLength(0);
}

void TacNumberEdit::keyPressEvent(QKeyEvent* event)
{
    // Delete makes no character but can alter the text. Clearing lastCharacter_ keeps Change from
    // judging the new text by a key pressed earlier.
    if (event->key() == Qt::Key_Delete) {
        lastCharacter_ = 0;
        TacCustomEdit::keyPressEvent(event);
        return;
    }
    const std::optional<uint16_t> character = characterOf(*event);
    if (!character) {
        TacCustomEdit::keyPressEvent(event);
        return;
    }
    // Saved before the base edit inserts anything, for Change to go back to. With "12" and the
    // caret at 2, a typed 3 gives "123"; if that is refused, "12" and caret 2 return.
    previousText_ = Text();
    previousSelStart_ = SelStart();
    lastCharacter_ = *character;
    // Control characters other than backspace are dropped, whatever key letter made them.
    const bool controlCharacter = *character < 32 || *character == chCtrlBackspace;
    // The whole text of the key is checked, as it may hold more than the one character in
    // lastCharacter_. Ctrl+V makes 22 and stops here, while Shift+Insert makes no character and
    // was passed on above, leaving its text to Change.
    if (*character == chBackspace || (!controlCharacter && allAccepted(event->text(), acceptedCharacters_)))
        TacCustomEdit::keyPressEvent(event);
    else
        event->accept();
}

void TacNumberEdit::Change()
{
    // Leaves before the base step as well, so neither silent writes nor the reading of form data
    // fire OnChange.
    if (updating_ || loading())
        return;
    using Outcome = NumberTextVerdict::Outcome;
    const NumberTextVerdict verdict = judgeNumberText(kind_, Text(), lastCharacter_, maxValue_);
    // The trimmed text is put in place before the outcome is handled, so an accepted text is
    // remembered in its trimmed form.
    if (verdict.trimmed) {
        writeSilently(*verdict.trimmed);
        if (verdict.caretToEnd)
            setSelStart(static_cast<int>(verdict.trimmed->size()));
    }
    switch (verdict.outcome) {
    case Outcome::Emptied:
        // The text stays empty while the value counts as 0.
        value_ = 0;
        break;
    case Outcome::NotANumber:
        // An ordinary write: the restored text goes through this handling itself.
        setText(previousText_);
        // Comes after the write, which would otherwise move the caret again.
        restorePreviousCaret();
        break;
    case Outcome::Accepted:
        value_ = verdict.number;
        // Refreshed here too, because text that arrives without a character key, such as a paste
        // by Shift+Insert, saves nothing beforehand and needs the last accepted text to fall back
        // on.
        previousText_ = Text();
        break;
    case Outcome::Refused:
        // value_ is left alone, as it was never set from the refused text.
        writeSilently(previousText_);
        restorePreviousCaret();
        break;
    }
    // The platform's change step fires OnChange.
    TacCustomEdit::Change();
}

const ClassInfo& TacNumberEdit::classInfo() const
{
    static const ClassInfo info{
        "TacNumberEdit", &TEdit::staticClassInfo(), [] {
            std::vector<PropertyInfo> properties = customEditProperties();
            properties.push_back(prop::enumeration<TacNumberEdit, TacNumberEditKind>(
                "Kind", numberEditKindInfo(), &TacNumberEdit::Kind, &TacNumberEdit::SetKind, neDec));
            // Listed before Value: when the two are applied in this order, the value is clamped
            // against the new limit and not against an older, lower one.
            properties.push_back(prop::integer<TacNumberEdit, int32_t>("MaxValue", &TacNumberEdit::MaxValue,
                                                                       &TacNumberEdit::SetMaxValue, std::nullopt));
            properties.push_back(prop::integer<TacNumberEdit, int32_t>("Value", &TacNumberEdit::Value,
                                                                       &TacNumberEdit::SetValue, std::nullopt));
            return properties;
        }()};
    return info;
}
