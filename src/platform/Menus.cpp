/*
 * Builds menus out of Qt actions, one for each item. Setting an item's parent places its action in
 * the main menu or in the parent item's submenu, and setting a main menu's parent hands it to the
 * window. A parent of another kind raises Error.
 */
#include "platform/Menus.h"

#include <QMenu>
#include <QMenuBar>

#include "platform/Application.h"
#include "platform/Cp1251.h"
#include "platform/Error.h"
#include "platform/Forms.h"

TMenuItem::TMenuItem(TComponent* owner) : TComponent(owner), action_(new QAction(this))
{
    connect(action_, &QAction::triggered, this, [this] { guarded([this] { Click(); }); });
}

// QAction::setMenu does not take ownership and the submenu has no Qt parent, so it is deleted
// here.
TMenuItem::~TMenuItem() { delete submenu_; }

void TMenuItem::setCaption(const std::string& v)
{
    caption_ = v;
    // The caption "-" makes a separating line without text.
    action_->setSeparator(v == "-");
    action_->setText(v == "-" ? QString() : fromAnsi(v));
}

void TMenuItem::Click()
{
    if (OnClick) OnClick(this);
}

void TMenuItem::add(TMenuItem* item)
{
    // The submenu is made with the first child, so an item without children stays a plain command.
    if (!submenu_) {
        submenu_ = new QMenu;
        action_->setMenu(submenu_);
    }
    submenu_->addAction(item->action());
}

void TMenuItem::setParentComponent(TComponent* parent)
{
    TComponent::setParentComponent(parent);
    if (auto* menu = dynamic_cast<TMainMenu*>(parent)) {
        setParent(menu);
        menu->add(this);
    } else if (auto* item = dynamic_cast<TMenuItem*>(parent)) {
        setParent(item);
        item->add(this);
    } else {
        throw Error("the menu item " + Name() + " is not inside a menu");
    }
}

const ClassInfo& TMenuItem::classInfo() const
{
    static const ClassInfo info{
        "TMenuItem",
        &TComponent::staticClassInfo(),
        {prop::text<TMenuItem>("Caption", &TMenuItem::Caption, &TMenuItem::setCaption, ""),
         prop::boolean<TMenuItem>("Enabled", &TMenuItem::Enabled, &TMenuItem::setEnabled, true),
         prop::boolean<TMenuItem>("Visible", &TMenuItem::Visible, &TMenuItem::setVisible, true),
         prop::event<TMenuItem>("OnClick", &TMenuItem::OnClick)}};
    return info;
}

TMainMenu::TMainMenu(TComponent* owner) : TComponent(owner) {}

void TMainMenu::add(TMenuItem* item)
{
    // Kept even while there is no bar, so that items added before attach are shown by it later.
    items_.push_back(item);
    if (bar_) bar_->addAction(item->action());
}

void TMainMenu::attach(QMenuBar* bar)
{
    bar_ = bar;
    // Clearing first keeps actions already on the bar from staying among this menu's items. The
    // bar must not be null.
    bar_->clear();
    for (TMenuItem* item : items_) bar_->addAction(item->action());
}

void TMainMenu::setParentComponent(TComponent* parent)
{
    TComponent::setParentComponent(parent);
    auto* form = dynamic_cast<TForm*>(parent);
    if (!form) throw Error("the menu " + Name() + " is not inside a window");
    setParent(form);
    form->setMainMenu(this);
}

const ClassInfo& TMainMenu::classInfo() const
{
    static const ClassInfo info{"TMainMenu", &TComponent::staticClassInfo(), {}};
    return info;
}
