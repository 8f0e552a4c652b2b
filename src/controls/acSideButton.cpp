/*
 * Paints a push button whose picture is cut from a strip according to the button's state. The
 * setters store a value and then ask for a repaint or pass it on to the widget; paintEvent draws
 * the face first and the centred picture over it. currentGlyph chooses the part of the strip and,
 * when the strip is a single picture, builds the disabled look from it.
 */
#include "controls/acSideButton.h"

#include <QPainter>
#include <algorithm>
#include <qdrawutil.h>

#include "platform/files/Cp1251.h"
#include "platform/toolkit/ExtCtrls.h"

namespace {

// The classic disabled look: the picture's shape in the shadow colour over its highlight, one pixel apart.
QImage embossed(const QImage& picture, const QPalette& palette)
{
    QImage result(picture.width() + 1, picture.height() + 1, QImage::Format_ARGB32);
    result.fill(Qt::transparent);
    auto stamp = [&](int dx, int dy, QColor colour) {
        for (int y = 0; y < picture.height(); ++y)
            for (int x = 0; x < picture.width(); ++x)
                if (qAlpha(picture.pixel(x, y)) != 0)
                    result.setPixelColor(x + dx, y + dy, colour);
    };
    // The highlight goes first; stamped second, it would cover the shadow shape where the two
    // overlap.
    stamp(1, 1, palette.color(QPalette::Light));
    stamp(0, 0, palette.color(QPalette::Dark));
    return result;
}

}  // namespace

TacSideButton::TacSideButton(QWidget* parent) : QAbstractButton(parent)
{
    setFocusPolicy(Qt::NoFocus);
    setCursorIndex(crDefault);
}

void TacSideButton::setFlat(bool v)
{
    if (v == flat_)
        return;
    flat_ = v;
    update();
}

void TacSideButton::setGlyph(const std::string& resourceName)
{
    // Loaded before the name is stored, so that an error raised here leaves the old picture and
    // the old name together.
    glyph_ = pictureResource(resourceName);
    glyphName_ = resourceName;
    update();
}

void TacSideButton::setNumGlyphs(int v)
{
    // At least 1, because currentGlyph divides the strip's width by this count.
    v = std::clamp(v, 1, 4);
    if (v == numGlyphs_)
        return;
    numGlyphs_ = v;
    update();
}

void TacSideButton::setCursorIndex(TCursor v)
{
    cursor_ = v;
    // Set even for crDefault, so that the button does not take the edit's text pointer.
    setCursor(Screen::cursor(v));
}

void TacSideButton::setHint(const std::string& v)
{
    hint_ = v;
    applyHint();
}

void TacSideButton::setShowHint(bool v)
{
    showHint_ = v;
    applyHint();
}

void TacSideButton::applyHint() { setToolTip(showHint_ ? fromAnsi(hint_) : QString()); }

QImage TacSideButton::currentGlyph() const
{
    if (glyph_.isNull())
        return {};
    const int width = glyph_.width() / numGlyphs_;
    int index = 0;
    // Disabled wins over pressed. A strip 48 pixels wide with 3 pictures gives 16 pixels each, and
    // a pressed button copies from x = 32; with 2 pictures it keeps the first.
    if (!isEnabled() && numGlyphs_ > 1)
        index = 1;
    else if (isDown() && numGlyphs_ > 2)
        index = 2;
    QImage picture = withoutBottomLeftColour(glyph_.toImage().copy(index * width, 0, width, glyph_.height()));
    // Done after the background colour is left out, since embossed stamps each pixel that is not
    // fully transparent.
    if (!isEnabled() && numGlyphs_ == 1)
        picture = embossed(picture, palette());
    return picture;
}

void TacSideButton::paintFace(QPainter& painter) const
{
    const QBrush face = palette().brush(QPalette::Button);
    if (!flat_) {
        qDrawWinButton(&painter, rect(), palette(), isDown(), &face);
        return;
    }
    painter.fillRect(rect(), face);
    // A flat face gets its one-pixel edge only while pressed or while the mouse is over the
    // enabled button.
    if (isDown() || (underMouse() && isEnabled()))
        qDrawShadePanel(&painter, rect(), palette(), isDown(), 1);
}

void TacSideButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    paintFace(painter);
    const QImage picture = currentGlyph();
    if (picture.isNull())
        return;
    QPoint origin((width() - picture.width()) / 2, (height() - picture.height()) / 2);
    if (isDown())
        origin += QPoint(1, 1);
    painter.drawImage(origin, picture);
}

void TacSideButton::enterEvent(QEnterEvent* event)
{
    QAbstractButton::enterEvent(event);
    // Only the flat face looks different under the mouse, so the raised one needs no repaint.
    if (flat_)
        update();
}

void TacSideButton::leaveEvent(QEvent* event)
{
    QAbstractButton::leaveEvent(event);
    if (flat_)
        update();
}
