#pragma once
#include <QAction>
#include <QObject>
#include <vector>

#include "platform/toolkit/Component.h"

class QMenu;
class QMenuBar;

// A menu item: with items under it, it opens a menu; the caption "-" is a separator.
class TMenuItem : public QObject, public TComponent {
    Q_OBJECT
public:
    explicit TMenuItem(TComponent* owner);
    ~TMenuItem() override;

    std::string Caption() const { return caption_; }
    void setCaption(const std::string& v);
    bool Enabled() const { return action_->isEnabled(); }
    void setEnabled(bool v) { action_->setEnabled(v); }
    bool Visible() const { return action_->isVisible(); }
    void setVisible(bool v) { action_->setVisible(v); }

    TNotifyEvent OnClick;
    void Click();

    QAction* action() const { return action_; }
    void add(TMenuItem* item);
    void setParentComponent(TComponent* parent) override;
    const ClassInfo& classInfo() const override;

private:
    std::string caption_;
    QAction* action_;
    QMenu* submenu_ = nullptr;
};

// The window's menu bar; placing it in a window makes it that window's menu.
class TMainMenu : public QObject, public TComponent {
    Q_OBJECT
public:
    explicit TMainMenu(TComponent* owner);
    void add(TMenuItem* item);
    // Shows the items, those to come included, in this bar.
    void attach(QMenuBar* bar);
    void setParentComponent(TComponent* parent) override;
    const ClassInfo& classInfo() const override;

private:
    std::vector<TMenuItem*> items_;
    QMenuBar* bar_ = nullptr;
};
