/*
 * TacBaseLabel paints through an off-screen image and turns enter and leave events into hooks;
 * TacLabel builds its looks on top. Mouse events reach SetHover and SetPressed, which store the
 * state, pass a snapshot from lookState to the look rules and repaint if these ask for it. A
 * repaint runs paintEvent, then Paint, which calls DrawLabelText once for each copy and once for
 * the text. The blinking and effect objects belong to the label and call back into its Repaint.
 */
#include "controls/acLabels.h"

#include <QEnterEvent>
#include <QMouseEvent>
#include <QPainter>

#include "controls/acURLLabel.h"
#include "controls/acURLLabelAccessible.h"
#include "platform/toolkit/Guarded.h"
#include "platform/files/Cp1251.h"

void registerLabelClasses()
{
    RegisterClass<TacLabel>("TacLabel");
    RegisterClass<TacURLLabel>("TacURLLabel");
    installURLLabelAccessibility();
}

const EnumInfo& labelOptionInfo()
{
    // The names follow the order of TacLabelOption, whose values serve as bit numbers in the
    // option set.
    static const EnumInfo info{"TacLabelOption", {"loPathEllipsis", "loEndEllipsis", "loEditControl"}};
    return info;
}

// --- TacBaseLabel

void TacBaseLabel::paintEvent(QPaintEvent*)
{
    const qreal ratio = devicePixelRatioF();
    // The buffer is sized in device pixels: a 100 by 20 label at ratio 2 gets a 200 by 40 image.
    // It is allocated anew only when that size changes.
    const QSize pixels = size() * ratio;
    if (buffer_.size() != pixels)
        buffer_ = QImage(pixels, QImage::Format_ARGB32_Premultiplied);
    // With the ratio set on the image, Paint can draw in the label's logical coordinates. A newly
    // made image starts at ratio 1, so this must come before the painter opens.
    buffer_.setDevicePixelRatio(ratio);
    buffer_.fill(Qt::transparent);
    {
        // The inner block ends this painter before the finished image is drawn to the screen.
        QPainter canvas(&buffer_);
        Paint(canvas);
    }
    QPainter(this).drawImage(0, 0, buffer_);
}

void TacBaseLabel::enterEvent(QEnterEvent* event)
{
    TCustomLabel::enterEvent(event);
    guarded([this] {
        if (OnMouseEnter)
            OnMouseEnter(this);
        MouseEntered();
    });
}

void TacBaseLabel::leaveEvent(QEvent* event)
{
    TCustomLabel::leaveEvent(event);
    guarded([this] {
        if (OnMouseLeave)
            OnMouseLeave(this);
        MouseExited();
    });
}

// --- TacLabel

TacLabel::TacLabel(TComponent* owner)
    : TacBaseLabel(owner), fontClick_(std::make_unique<TStyleFont>()), fontHover_(std::make_unique<TStyleFont>()),
      blinking_(std::make_unique<TacLabelBlinking>(*this)),
      highlight_(std::make_unique<TacLabelEffect>([this] { Repaint(); })),
      shadow_(std::make_unique<TacLabelEffect>([this] { Repaint(); }))
{
    // At the initial depth of 1 the highlight lies one pixel up and left of the text and the
    // shadow one pixel down and right, so they show on opposite sides.
    highlight_->setDirection(edUpLeft);
    highlight_->setColor(clHighlightText);
    highlight_->setColorHover(clHighlightText);
    highlight_->setColorClick(clHighlightText);
    shadow_->setDirection(edDownRight);
    shadow_->setColor(clGrayText);
    shadow_->setColorHover(clGrayText);
    shadow_->setColorClick(clGrayText);
    // Moves after a release bring the control's pointer back.
    setMouseTracking(true);
}

void TacLabel::setOptions(TacLabelOptions v)
{
    if (options_ == v)
        return;
    options_ = v;
    Repaint();
}

LabelState TacLabel::lookState()
{
    // The snapshot is built anew on each call, so a changed font or effect colour counts from the
    // next paint or repaint test without any cache to refresh.
    LabelState state;
    state.hover = hover_;
    state.pressed = pressed_;
    state.font = {Font().Color(), Font().Style()};
    state.fontHover = {fontHover_->Color(), fontHover_->Style()};
    state.fontClick = {fontClick_->Color(), fontClick_->Style()};
    state.hoverUsed = fontHover_->Used();
    state.clickUsed = fontClick_->Used();
    state.highlight = highlight_->colors();
    state.shadow = shadow_->colors();
    return state;
}

void TacLabel::SetHover(bool value)
{
    if (hover_ == value)
        return;
    hover_ = value;
    if (hoverChangeRepaints(lookState()))
        Repaint();
}

void TacLabel::SetPressed(bool value)
{
    if (pressed_ == value)
        return;
    pressed_ = value;
    // The shape is set directly and not through setCursorIndex, because restorePointer later
    // applies cursorIndex() again to bring back the control's own pointer. If both cursors are the
    // same, there is nothing to restore and the flag stays as it is.
    if (pressed_ && cursorIndex() != cursorClick_) {
        setCursor(Screen::cursor(cursorClick_));
        pointerChanged_ = true;
    }
    if (pressChangeRepaints(lookState()))
        Repaint();
}

void TacLabel::restorePointer()
{
    // Moves made while the button is held keep the click pointer, and the flag spares the other
    // moves from setting the cursor again.
    if (!pointerChanged_ || pressed_)
        return;
    pointerChanged_ = false;
    setCursorIndex(cursorIndex());
}

DrawTextFlags TacLabel::drawFlags() const
{
    // Each option is tested by its bit: an options_ value of 5 has bits 0 and 2 set and adds
    // DT_PATH_ELLIPSIS and DT_EDITCONTROL to the label's own flags.
    DrawTextFlags flags = textFlags();
    if (options_ & (1 << loPathEllipsis))
        flags |= DT_PATH_ELLIPSIS;
    if (options_ & (1 << loEndEllipsis))
        flags |= DT_END_ELLIPSIS;
    if (options_ & (1 << loEditControl))
        flags |= DT_EDITCONTROL;
    return flags;
}

void TacLabel::Paint(QPainter& canvas)
{
    if (!Transparent())
        canvas.fillRect(rect(), toQColor(Color()));
    // The background is already filled here, so the hidden phase of blinking removes only the text
    // and its copies.
    if (!textVisible_)
        return;
    const DrawTextFlags flags = drawFlags();
    const QRect client = rect();
    // Later passes cover earlier ones where they overlap, so the shadow must come first and the
    // text last.
    for (auto [effect, pass] :
         {std::pair{shadow_.get(), LabelPass::Shadow}, std::pair{highlight_.get(), LabelPass::Highlight}}) {
        if (!effect->Enabled())
            continue;
        const EffectOffset offset = effect->offset();
        // The whole rectangle is moved and keeps its size, so a copy is wrapped and aligned just
        // like the text above it.
        DrawLabelText(canvas, client.translated(offset.dx, offset.dy), flags, pass);
    }
    DrawLabelText(canvas, client, flags, LabelPass::Text);
}

void TacLabel::DrawLabelText(QPainter& canvas, const QRect& rect, DrawTextFlags flags, LabelPass pass)
{
    const LookPasses look = lookPasses(lookState());
    const TColor colour = pass == LabelPass::Text        ? look.text
                          : pass == LabelPass::Highlight ? look.highlight
                                                         : look.shadow;
    // Only the style and colour vary with the look; the rest of the font comes from Font(),
    // whatever else FontHover or FontClick may hold. All three passes share the style, so the
    // copies match the text's shape.
    canvas.setFont(withStyles(Font().toQFont(), look.style));
    canvas.setPen(toQColor(colour));
    DrawText(canvas, fromAnsi(Caption()), rect, flags);
}

void TacLabel::mousePressEvent(QMouseEvent* event)
{
    TacBaseLabel::mousePressEvent(event);
    if (event->button() == Qt::LeftButton)
        SetPressed(true);
}

void TacLabel::mouseDoubleClickEvent(QMouseEvent* event)
{
    // Qt delivers the second press of a double click as this event, so without it that press would
    // not show the pressed look. A repeated SetPressed(true) does no harm, as it returns early.
    TacBaseLabel::mouseDoubleClickEvent(event);
    if (event->button() == Qt::LeftButton)
        SetPressed(true);
}

void TacLabel::mouseReleaseEvent(QMouseEvent* event)
{
    TacBaseLabel::mouseReleaseEvent(event);
    if (event->button() == Qt::LeftButton)
        SetPressed(false);
}

void TacLabel::mouseMoveEvent(QMouseEvent* event)
{
    TacBaseLabel::mouseMoveEvent(event);
    restorePointer();
}

void TacLabel::enterEvent(QEnterEvent* event)
{
    // After a release outside the label there may be no move over it, so entering must restore the
    // pointer too.
    restorePointer();
    TacBaseLabel::enterEvent(event);
}

// Published in this order. What this class and its settings add is written even at its initial value, but
// for AutoSize (only when off), a style font's Color and the blink delays; events only when set.
const ClassInfo& TacLabel::staticClassInfo()
{
    using L = TacLabel;
    static const ClassInfo info{
        "TacLabel", &TComponent::staticClassInfo(), [] {
            // The parent given above is TComponent's info, so the standard label properties are
            // published only if a list here names them. Each name must exist in TCustomLabel's
            // info, because the result of find is dereferenced unchecked.
            const ClassInfo& standard = TCustomLabel::staticClassInfo();
            auto inherited = [&](std::initializer_list<const char*> names, std::vector<PropertyInfo>& into) {
                for (const char* name : names)
                    into.push_back(*standard.find(name));
            };
            std::vector<PropertyInfo> p;
            inherited({"Left", "Top", "Width", "Height", "Cursor", "Hint"}, p);
            // WordWrap is declared here and not copied from the standard label, so that it has no
            // default value and is always written.
            p.push_back(prop::boolean<L>("WordWrap", &L::WordWrap, &L::setWordWrap, std::nullopt));
            inherited({"Alignment", "Caption", "Color", "Enabled", "Font", "ParentColor", "ParentFont", "ShowAccelChar",
                       "ShowHint", "Transparent", "Visible", "OnClick", "OnDblClick", "AutoSize"},
                      p);
            p.push_back(prop::group<L, TacLabelBlinking>("Blinking", &L::Blinking));
            p.push_back(prop::integer<L, TCursor>("CursorClick", &L::CursorClick, &L::setCursorClick, std::nullopt,
                                                  PropKind::Cursor));
            p.push_back(prop::group<L, TStyleFont>("FontHover", &L::FontHover));
            p.push_back(prop::group<L, TStyleFont>("FontClick", &L::FontClick));
            p.push_back(prop::group<L, TacLabelEffect>("Highlight", &L::Highlight));
            p.push_back(prop::group<L, TacLabelEffect>("Shadow", &L::Shadow));
            p.push_back(
                prop::set<L, TacLabelOptions>("Options", labelOptionInfo(), &L::Options, &L::setOptions, std::nullopt));
            p.push_back(prop::event<L>("OnMouseEnter", &L::OnMouseEnter));
            p.push_back(prop::event<L>("OnMouseLeave", &L::OnMouseLeave));
            return p;
        }()};
    return info;
}
