/*
 * Carries a control's stored settings (pointer shape, hint, font, colour) over to its Qt widget
 * and describes them as published properties. Setting a font or colour on the control itself ends
 * its ParentFont or ParentColor, and the writer's rules rest on those flags. Placing the control
 * in its parent moves the widget there and may copy the parent's font. The tab order is applied
 * separately, once the controls are in their containers.
 */
#include "platform/toolkit/Controls.h"

#include <QMainWindow>
#include <algorithm>
#include <map>

#include "platform/files/Cp1251.h"
#include "platform/files/Error.h"

TControl::TControl(TComponent* owner) : TComponent(owner)
{
    // Only installed here, not run: widget() is still pure virtual during this constructor. Later
    // a change of the font reaches the widget through it, and ends ParentFont unless the font is
    // just being taken from the parent.
    font_.OnChange = [this] {
        if (!applyingParentFont_)
            parentFont_ = false;
        applyFont();
    };
}

void TControl::SetBounds(int left, int top, int width, int height)
{
    // Goes to the widget directly, so overrides of setWidth() and setHeight() do not run.
    widget()->move(left, top);
    widget()->resize(width, height);
}

void TControl::setCursorIndex(TCursor v)
{
    cursor_ = v;
    // Unsetting, rather than setting an arrow, lets the widget show its parent's pointer.
    if (v == crDefault)
        widget()->unsetCursor();
    else
        widget()->setCursor(Screen::cursor(v));
}

void TControl::setHint(const std::string& v)
{
    hint_ = v;
    widget()->setToolTip(showHint_ ? fromAnsi(v) : QString());
}

void TControl::setShowHint(bool v)
{
    showHint_ = v;
    // Sets the same text again so that the tooltip appears or empties with the switch; the hint
    // itself is kept either way.
    setHint(hint_);
}

void TControl::setParentFont(bool v) { parentFont_ = v; }

void TControl::setColor(TColor v)
{
    color_ = v;
    // With the flag off, the stored rule of Color lets the writer write it.
    parentColor_ = false;
    applyColor();
}

void TControl::applyFont()
{
    widget()->setFont(font_.toQFont());
    // The disabled look keeps the style's own grey text.
    QPalette palette = widget()->palette();
    QColor text = toQColor(font_.Color());
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive})
        for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
            palette.setColor(group, role, text);
    widget()->setPalette(palette);
}

void TControl::applyColor()
{
    QPalette palette = widget()->palette();
    palette.setColor(colorRole(), toQColor(color_));
    widget()->setPalette(palette);
}

QWidget* containerOf(TComponent* component)
{
    // The window is tested first because its controls belong in the central widget, not directly
    // in the window. A null component passes both casts as null and gives nullptr.
    if (auto* window = dynamic_cast<QMainWindow*>(component))
        return window->centralWidget();
    if (auto* control = dynamic_cast<TControl*>(component))
        return control->widget();
    return nullptr;
}

void TControl::setParentComponent(TComponent* parent)
{
    TComponent::setParentComponent(parent);
    QWidget* container = containerOf(parent);
    if (!container)
        throw Error("the control " + Name() + " is not inside a window or a control");
    widget()->setParent(container);
    // A font of the control's own, set before it was placed, stays.
    if (auto* holder = dynamic_cast<TFontHolder*>(parent); holder && parentFont_) {
        // Without the flag, the change callback would take the parent's font for the control's
        // own: ParentFont would turn off and the writer would write Font.
        applyingParentFont_ = true;
        font_.assign(holder->Font());
        applyingParentFont_ = false;
    }
    // A new parent hides the widget; Visible = False in the definition hides it again.
    widget()->show();
}

void applyTabOrder(TComponent& window)
{
    // Grouped by actual parent widget, so the controls must be placed before this runs. A TabOrder
    // of -1, the default, leaves a control out.
    std::map<QWidget*, std::vector<TControl*>> byContainer;
    for (TComponent* c : window.Components())
        if (auto* control = dynamic_cast<TControl*>(c); control && control->TabOrder() >= 0)
            byContainer[control->widget()->parentWidget()].push_back(control);
    for (auto& [container, controls] : byContainer) {
        // Stable, so controls with equal TabOrder keep the order in which the window lists them.
        std::stable_sort(controls.begin(), controls.end(),
                         [](TControl* a, TControl* b) { return a->TabOrder() < b->TabOrder(); });
        // Chains neighbours from the front: orders 2, 0, 1 sort to 0, 1, 2 and link 0 to 1, then 1
        // to 2. A single control needs no link.
        for (size_t i = 1; i < controls.size(); ++i)
            QWidget::setTabOrder(controls[i - 1]->widget(), controls[i]->widget());
    }
}

namespace {
// The setter is a member of QWidget and the getter one of TControl, so prop::boolean, which takes
// both from one class, does not fit. The default is true, held as the integer 1 like other
// booleans.
PropertyInfo widgetFlag(const char* name, void (QWidget::*set)(bool), bool (TControl::*get)() const)
{
    PropertyInfo p;
    p.name = name;
    p.kind = PropKind::Boolean;
    p.defaultValue = int64_t{1};
    p.get = [get](const TPersistent& o) { return PropValue(int64_t{(static_cast<const TControl&>(o).*get)()}); };
    p.set = [set](TPersistent& o, const PropValue& v) {
        (static_cast<TControl&>(o).widget()->*set)(std::get<int64_t>(v) != 0);
    };
    return p;
}
}  // namespace

const ClassInfo& TControl::staticClassInfo()
{
    // The geometry has no default and no rule, so it is always written. Color and Font are written
    // by their Parent flags alone.
    static const ClassInfo info{
        "TControl",
        &TComponent::staticClassInfo(),
        {
            prop::integer<TControl, int>("Left", &TControl::Left, &TControl::setLeft, std::nullopt),
            prop::integer<TControl, int>("Top", &TControl::Top, &TControl::setTop, std::nullopt),
            prop::integer<TControl, int>("Width", &TControl::Width, &TControl::setWidth, std::nullopt),
            prop::integer<TControl, int>("Height", &TControl::Height, &TControl::setHeight, std::nullopt),
            prop::integer<TControl, TCursor>("Cursor", &TControl::cursorIndex, &TControl::setCursorIndex, crDefault,
                                             PropKind::Cursor),
            prop::text<TControl>("Hint", &TControl::Hint, &TControl::setHint, ""),
            prop::integer<TControl, TColor>("Color", &TControl::Color, &TControl::setColor, std::nullopt,
                                            PropKind::Color)
                .storedAs(stored::unless(&TControl::ParentColor)),
            widgetFlag("Enabled", &QWidget::setEnabled, &TControl::Enabled),
            prop::group<TControl, TFont>("Font", &TControl::Font).storedAs(stored::unless(&TControl::ParentFont)),
            prop::boolean<TControl>("ParentColor", &TControl::ParentColor, &TControl::setParentColor, true),
            prop::boolean<TControl>("ParentFont", &TControl::ParentFont, &TControl::setParentFont, true),
            prop::boolean<TControl>("ShowHint", &TControl::ShowHint, &TControl::setShowHint, false),
            prop::integer<TControl, int>("TabOrder", &TControl::TabOrder, &TControl::setTabOrder, -1),
            widgetFlag("Visible", &QWidget::setVisible, &TControl::Visible),
        },
    };
    return info;
}

const ClassInfo& TControl::classInfo() const { return staticClassInfo(); }
