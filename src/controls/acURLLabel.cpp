/*
 * Makes a label act as a link that opens a web address or a new mail message. The opening keys run
 * the same Click as the mouse; Click lets the base label go first and then calls Launch, which
 * picks the target by kind_ and hands it to the functions of acUtils. Focus changes ask for a
 * repaint, because Paint adds the focus mark only while the label has the focus. The class tables
 * list the properties with their accessors and defaults.
 */
#include "controls/acURLLabel.h"

#include <QKeyEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionFocusRect>

#include "controls/acGraphics.h"
#include "controls/acUtils.h"
#include "platform/toolkit/Guarded.h"

const EnumInfo& urlLabelKindInfo()
{
    // The names stand in the order of the enum's values, ukWWW first.
    static const EnumInfo info{"TacURLLabelKind", {"ukWWW", "ukEmail"}};
    return info;
}

// Texts are written only when not empty.
const ClassInfo& TacEmailParams::classInfo() const
{
    using E = TacEmailParams;
    static const ClassInfo info{
        "TacEmailParams",
        nullptr,
        {
            prop::text<E>("Address", &E::Address, &E::setAddress, ""),
            prop::text<E>("Name", &E::Name, &E::setName, ""),
            prop::text<E>("CarbonCopy", &E::CarbonCopy, &E::setCarbonCopy, ""),
            prop::text<E>("BlindCarbonCopy", &E::BlindCarbonCopy, &E::setBlindCarbonCopy, ""),
            prop::text<E>("Subject", &E::Subject, &E::setSubject, ""),
            prop::text<E>("Message", &E::Message, &E::setMessage, ""),
        },
    };
    return info;
}

TacURLLabel::TacURLLabel(TComponent* owner) : TacLabel(owner)
{
    // The link look, set in this order.
    email_ = std::make_unique<TacEmailParams>();
    // Must agree with the default in staticClassInfo: the value is left out when it equals that
    // default, so a new label has to start with it already on.
    setURLInNewWindow(true);
    Font().setColor(clBlue);
    FontHover().setColor(clRed);
    FontHover().setUsed(true);
    FontClick().setColor(clRed);
    const TFontStyles underline = 1 << fsUnderline;
    Font().setStyle(underline);
    FontHover().setStyle(underline);
    FontClick().setStyle(underline);
    Highlight().setEnabled(false);
    Shadow().setEnabled(false);
    setCursorIndex(crLinkSelect);
    setCursorClick(crLinkSelect);
    // Reached by the keyboard only: a click leaves the focus where it was.
    setFocusPolicy(Qt::TabFocus);
}

void TacURLLabel::Click()
{
    // The base class goes first, so Launch reads the caption and the address as they stand after
    // OnClick.
    TacLabel::Click();
    Launch();
}

void TacURLLabel::Launch()
{
    // Kind alone picks the branch: with ukWWW the Email fields are ignored even when they are
    // filled in, and with ukEmail the URL is.
    if (kind_ == ukWWW) {
        OpenWebAddress(url_.empty() ? Caption() : url_, urlInNewWindow_);
        return;
    }
    const TacEmailParams& mail = *email_;
    OpenMailMessage(mail.Address().empty() ? Caption() : mail.Address(), mail.Name(), mail.Subject(), mail.Message(),
                    mail.CarbonCopy(), mail.BlindCarbonCopy());
}

void TacURLLabel::hideEvent(QHideEvent* event)
{
    TacLabel::hideEvent(event);
    SetPressed(false);
    SetHover(false);
}

void TacURLLabel::keyPressEvent(QKeyEvent* event)
{
    const int key = event->key();
    const bool opens = key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space;
    // Enter on the numeric keypad carries KeypadModifier, so that one is masked out; with Ctrl,
    // Alt or Shift held, the key goes to the base class instead.
    if (!opens || (event->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier)
        return TacLabel::keyPressEvent(event);
    // A key held down opens the link once.
    if (!event->isAutoRepeat())
        guarded([this] { Click(); });
}

void TacURLLabel::focusInEvent(QFocusEvent* event)
{
    TacLabel::focusInEvent(event);
    Repaint();
}

void TacURLLabel::focusOutEvent(QFocusEvent* event)
{
    TacLabel::focusOutEvent(event);
    Repaint();
}

void TacURLLabel::Paint(QPainter& canvas)
{
    TacLabel::Paint(canvas);
    if (!hasFocus())
        return;
    QStyleOptionFocusRect mark;
    mark.initFrom(this);
    mark.rect = rect();
    // Drawn after the label, so that the mark lies on top of it, along the edge of the whole
    // widget.
    style()->drawPrimitive(QStyle::PE_FrameFocusRect, &mark, &canvas, this);
}

// Kind is always written, URLInNewWindow only when off.
const ClassInfo& TacURLLabel::staticClassInfo()
{
    using U = TacURLLabel;
    // Email has a getter only: the object made in the constructor stays for the label's whole
    // life, and its fields are set in place.
    static const ClassInfo info{
        "TacURLLabel",
        &TacLabel::staticClassInfo(),
        {
            prop::group<U, TacEmailParams>("Email", &U::Email),
            prop::enumeration<U, TacURLLabelKind>("Kind", urlLabelKindInfo(), &U::Kind, &U::setKind, std::nullopt),
            prop::text<U>("URL", &U::URL, &U::setURL, ""),
            prop::boolean<U>("URLInNewWindow", &U::URLInNewWindow, &U::setURLInNewWindow, true),
        },
    };
    return info;
}
