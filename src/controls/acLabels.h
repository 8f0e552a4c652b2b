#pragma once
#include <QImage>
#include <cstdint>
#include <memory>

#include "controls/acControls.h"
#include "controls/acLabelBlinking.h"
#include "controls/acLabelEffect.h"
#include "controls/acLabelLook.h"
#include "platform/toolkit/ExtCtrls.h"

// Registers the unit's classes with the window-definition reader, and the link's screen-reader interface.
void registerLabelClasses();

enum TacLabelOption { loPathEllipsis, loEndEllipsis, loEditControl };
using TacLabelOptions = uint8_t;  // bit (1 << TacLabelOption)
const EnumInfo& labelOptionInfo();

// A label that composes every paint in its off-screen Buffer and copies it to the screen in one step, with
// pointer enter and leave events and hooks. A disabled label paints like an enabled one.
class TacBaseLabel : public TCustomLabel {
    Q_OBJECT
public:
    explicit TacBaseLabel(TComponent* owner) : TCustomLabel(owner) {}

    TNotifyEvent OnMouseEnter, OnMouseLeave;

    const QImage& Buffer() const { return buffer_; }  // test hook: the picture last painted
    void Repaint() { repaint(); }

protected:
    // Run after OnMouseEnter and OnMouseLeave.
    virtual void MouseEntered() {}
    virtual void MouseExited() {}
    // Paint draws the label into the buffer. The buffer starts clear, so that where nothing is drawn the pixels
    // that the parent and the controls under the label have already put on the screen show through.
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    QImage buffer_;
};

enum class LabelPass { Text, Highlight, Shadow };

// An effect label: hover and pressed looks, a highlight and a shadow copy of the text, blinking, draw options
// and a pointer shape of its own while pressed.
class TacLabel : public TacBaseLabel {
    Q_OBJECT
public:
    explicit TacLabel(TComponent* owner);

    TacLabelBlinking& Blinking() { return *blinking_; }
    TStyleFont& FontHover() { return *fontHover_; }
    TStyleFont& FontClick() { return *fontClick_; }
    TacLabelEffect& Highlight() { return *highlight_; }
    TacLabelEffect& Shadow() { return *shadow_; }
    TacLabelOptions Options() const { return options_; }
    void setOptions(TacLabelOptions v);
    TCursor CursorClick() const { return cursorClick_; }
    void setCursorClick(TCursor v) { cursorClick_ = v; }

    bool Hover() const { return hover_; }
    bool Pressed() const { return pressed_; }
    bool TextVisible() const { return textVisible_; }
    void setTextVisible(bool v) { textVisible_ = v; }

    // Store a changed state and repaint only when the look shown can change.
    virtual void SetHover(bool value);
    // From the press on, the pointer shows CursorClick; the control's Cursor comes back at the next pointer
    // move after the release.
    virtual void SetPressed(bool value);

    // What the look rules read: the states, the fonts of the three looks and the effect colours.
    LabelState lookState();
    // The draw-text flags of the settings and Options.
    DrawTextFlags drawFlags() const;

    const ClassInfo& classInfo() const override { return staticClassInfo(); }
    static const ClassInfo& staticClassInfo();

protected:
    void MouseEntered() override { SetHover(true); }
    void MouseExited() override { SetHover(false); }
    // The background, then the shadow, the highlight and the text passes.
    void Paint(QPainter& canvas) override;
    // The caption in the label's font with the colour and style that the look gives this pass.
    void DrawLabelText(QPainter& canvas, const QRect& rect, DrawTextFlags flags, LabelPass pass);

    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void enterEvent(QEnterEvent* event) override;

private:
    void restorePointer();

    bool hover_ = false;
    bool pressed_ = false;
    bool textVisible_ = true;
    bool pointerChanged_ = false;
    TCursor cursorClick_ = crDefault;
    TacLabelOptions options_ = 0;
    // Created in this order, freed in the reverse one.
    std::unique_ptr<TStyleFont> fontClick_;
    std::unique_ptr<TStyleFont> fontHover_;
    std::unique_ptr<TacLabelBlinking> blinking_;
    std::unique_ptr<TacLabelEffect> highlight_;
    std::unique_ptr<TacLabelEffect> shadow_;
};
