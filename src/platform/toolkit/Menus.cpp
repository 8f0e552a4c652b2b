/*
 * Builds a window's menu out of QActions: an item owns one action, sends its triggering to OnClick
 * and gains a submenu with its first child. Placement goes through setParentComponent, which ties
 * an item to its menu or parent item, and a main menu to its form. The main menu remembers its
 * items, so they may arrive before or after the form supplies the bar.
 */
#include "platform/toolkit/Menus.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QProxyStyle>
#include <QShortcut>
#include <QStyleFactory>
#include <QStyleOptionMenuItem>

#include "platform/toolkit/Guarded.h"
#include "platform/files/Cp1251.h"
#include "platform/files/Error.h"
#include "platform/toolkit/Forms.h"

REGISTER_CLASS(TMenuItem)

TMenuItem::TMenuItem(TComponent* owner) : TComponent(owner), action_(new QAction(this))
{
    connect(action_, &QAction::triggered, this, [this] { guarded([this] { Click(); }); });
}

// The submenu has no Qt parent and setMenu takes no ownership, so it is deleted here.
TMenuItem::~TMenuItem() { delete submenu_; }

void TMenuItem::setCaption(const std::string& v)
{
    caption_ = v;
    // Set on each call, so a caption changed from "-" to a text gives an ordinary item again. A
    // separator's text is left empty because some styles show it as a section title.
    action_->setSeparator(v == "-");
    action_->setText(v == "-" ? QString() : fromAnsi(v));
}

// A direct call lets the handler's error reach the caller; only the triggered action goes through
// guarded.
void TMenuItem::Click()
{
    if (OnClick)
        OnClick(this);
}

void TMenuItem::add(TMenuItem* item)
{
    if (!submenu_) {
        submenu_ = new QMenu;
        action_->setMenu(submenu_);
    }
    submenu_->addAction(item->action());
}

// The menu or parent item also becomes the QObject parent, which deletes this item with itself.
// Siblings appear in the order of these calls, since add appends.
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
        {
            prop::text<TMenuItem>("Caption", &TMenuItem::Caption, &TMenuItem::setCaption, ""),
            prop::boolean<TMenuItem>("Enabled", &TMenuItem::Enabled, &TMenuItem::setEnabled, true),
            prop::boolean<TMenuItem>("Visible", &TMenuItem::Visible, &TMenuItem::setVisible, true),
            prop::event<TMenuItem>("OnClick", &TMenuItem::OnClick),
        },
    };
    return info;
}

namespace {

// The classic bar: Alt alone selects the first title (and again leaves the bar), and a title selected from
// the keyboard is shown as selected, as an open one is.
class MenuBarStyle : public QProxyStyle {
public:
    // The proxy takes ownership of its base style, so it gets a new instance of the same name and
    // not the application's own object.
    MenuBarStyle() : QProxyStyle(QStyleFactory::create(QApplication::style()->name())) {}

    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* data) const override
    {
        if (hint == SH_MenuBar_AltKeyNavigation)
            return 1;
        return QProxyStyle::styleHint(hint, option, widget, data);
    }

    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override
    {
        const auto* item = qstyleoption_cast<const QStyleOptionMenuItem*>(option);
        // The mouse can select a title too; the focus test limits the open look to a bar that has
        // the keyboard. The option is const, so a copy carries the added state.
        if (element == CE_MenuBarItem && item && (item->state & State_Selected) && widget && widget->hasFocus()) {
            QStyleOptionMenuItem selected(*item);
            selected.state |= State_Sunken;
            QProxyStyle::drawControl(element, &selected, painter, widget);
            return;
        }
        QProxyStyle::drawControl(element, option, painter, widget);
    }
};

// F10 does what Alt pressed and released alone does: the bar watches its window for that pair of keys (a
// key press sent by the program goes through the shortcut check as a typed one does).
void playAltAlone(QMenuBar* bar)
{
    // sendEvent returns once the event is handled, so both events can live on the stack.
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Alt, Qt::AltModifier);
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_Alt, Qt::NoModifier);
    QCoreApplication::sendEvent(bar->parentWidget(), &press);
    QCoreApplication::sendEvent(bar->parentWidget(), &release);
}

}  // namespace

REGISTER_CLASS(TMainMenu)

TMainMenu::TMainMenu(TComponent* owner) : TComponent(owner) {}

void TMainMenu::add(TMenuItem* item)
{
    items_.push_back(item);
    if (bar_)
        bar_->addAction(item->action());
}

void TMainMenu::attach(QMenuBar* bar)
{
    bar_ = bar;
    auto* style = new MenuBarStyle;
    // setStyle takes no ownership; as the bar's child the style is deleted with it.
    style->setParent(bar_);
    bar_->setStyle(style);
    // The titles have the menus' font, not the window's.
    QFont font = QApplication::font("QMenu");
    // With each property marked as set, none is inherited from the window's font.
    font.setResolveMask(QFont::AllPropertiesResolved);
    bar_->setFont(font);
    auto* f10 = new QShortcut(QKeySequence(Qt::Key_F10), bar_);
    QObject::connect(f10, &QShortcut::activated, bar_, [bar] { playAltAlone(bar); });
    // Actions already in the bar are dropped, then the items added so far follow in their order;
    // later ones come through add.
    bar_->clear();
    for (TMenuItem* item : items_)
        bar_->addAction(item->action());
}

void TMainMenu::setParentComponent(TComponent* parent)
{
    TComponent::setParentComponent(parent);
    auto* form = dynamic_cast<TForm*>(parent);
    if (!form)
        throw Error("the menu " + Name() + " is not inside a window");
    setParent(form);
    // The callback holds this menu's address, so the form must not call it once the menu is gone.
    form->setMainMenu(this, [this](QMenuBar* bar) { attach(bar); });
}

const ClassInfo& TMainMenu::classInfo() const
{
    static const ClassInfo info{
        "TMainMenu",
        &TComponent::staticClassInfo(),
        {},
    };
    return info;
}
