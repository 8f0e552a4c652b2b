#pragma once
#include <QWidget>

#include "platform/toolkit/Component.h"
#include "platform/toolkit/Graphics.h"

// A control placed on a window: geometry in client pixels of its parent, visibility, enabled state, tab
// order, pointer shape, font and colour. The control is its own QWidget (widget()).
class TControl : public TComponent, public TFontHolder {
public:
    explicit TControl(TComponent* owner);

    virtual QWidget* widget() = 0;
    const QWidget* widget() const { return const_cast<TControl*>(this)->widget(); }

    int Left() const { return widget()->x(); }
    void setLeft(int v) { widget()->move(v, Top()); }
    int Top() const { return widget()->y(); }
    void setTop(int v) { widget()->move(Left(), v); }
    int Width() const { return widget()->width(); }
    virtual void setWidth(int v) { widget()->resize(v, Height()); }
    int Height() const { return widget()->height(); }
    virtual void setHeight(int v) { widget()->resize(Width(), v); }
    void SetBounds(int left, int top, int width, int height);

    // Enabled and Visible are the widget's own (setEnabled, setVisible, changeEvent).
    bool Visible() const { return !widget()->isHidden(); }
    bool Enabled() const { return widget()->isEnabled(); }
    int TabOrder() const { return tabOrder_; }
    void setTabOrder(int v) { tabOrder_ = v; }
    TCursor cursorIndex() const { return cursor_; }
    virtual void setCursorIndex(TCursor v);
    std::string Hint() const { return hint_; }
    void setHint(const std::string& v);
    bool ShowHint() const { return showHint_; }
    void setShowHint(bool v);

    TFont& Font() override { return font_; }
    bool ParentFont() const { return parentFont_; }
    void setParentFont(bool v);
    TColor Color() const { return color_; }
    virtual void setColor(TColor v);
    bool ParentColor() const { return parentColor_; }
    void setParentColor(bool v) { parentColor_ = v; }

    // The parent is a window or another control holding controls.
    void setParentComponent(TComponent* parent) override;

    const ClassInfo& classInfo() const override;
    static const ClassInfo& staticClassInfo();

protected:
    // Applies the font to the widget; controls with their own painting repaint.
    virtual void applyFont();
    // Applies the colour; the palette role depends on the kind of control.
    virtual void applyColor();
    virtual QPalette::ColorRole colorRole() const { return QPalette::Window; }

private:
    int tabOrder_ = -1;
    TCursor cursor_ = crDefault;
    std::string hint_;
    bool showHint_ = false;
    TFont font_;
    bool parentFont_ = true;
    bool applyingParentFont_ = false;
    TColor color_ = clBtnFace;
    bool parentColor_ = true;
};

// The widget under which a component's child controls are placed.
QWidget* containerOf(TComponent* component);

// Gives the controls under each container the keyboard order of their TabOrder.
void applyTabOrder(TComponent& window);
