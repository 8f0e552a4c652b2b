#pragma once
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QWidget>
#include <exception>
#include <string>
#include <vector>

#include "platform/toolkit/Controls.h"
#include "platform/files/Strings.h"

enum TAlignment { taLeftJustify, taRightJustify, taCenter };
const EnumInfo& alignmentInfo();

// A push button; Click() runs its action as if pressed.
class TBitBtn : public QPushButton, public TControl {
    Q_OBJECT
public:
    explicit TBitBtn(TComponent* owner);
    QWidget* widget() override { return this; }

    std::string Caption() const;
    void setCaption(const std::string& v);
    bool Default() const { return default_; }
    void setDefault(bool v) { default_ = v; }
    bool Cancel() const { return cancel_; }
    void setCancel(bool v) { cancel_ = v; }

    TNotifyEvent OnClick;
    virtual void Click();

    const ClassInfo& classInfo() const override;

protected:
    QPalette::ColorRole colorRole() const override { return QPalette::Button; }
    void keyPressEvent(QKeyEvent* event) override;

private:
    bool default_ = false;
    bool cancel_ = false;
};

// A one-line edit with the platform edit's rules: a text written by the program leaves the caret at the
// start, and every change of the text is followed by one change notification (Change()).
class TEdit : public QLineEdit, public TControl {
    Q_OBJECT
public:
    explicit TEdit(TComponent* owner);
    QWidget* widget() override { return this; }

    std::string Text() const;
    void setText(const std::string& v);
    int SelStart() const;
    void setSelStart(int v);
    int SelLength() const;
    void setSelLength(int v);
    bool ReadOnly() const { return isReadOnly(); }
    void setReadOnly(bool v) { QLineEdit::setReadOnly(v); }
    int MaxLength() const { return maxLength_; }
    void setMaxLength(int v);
    bool AutoSelect() const { return autoSelect_; }
    void setAutoSelect(bool v) { autoSelect_ = v; }
    bool AutoSize() const { return autoSize_; }
    void setAutoSize(bool v) { autoSize_ = v; }

    TNotifyEvent OnChange, OnEnter, OnExit;

    const ClassInfo& classInfo() const override;
    static const ClassInfo& staticClassInfo();

protected:
    // The change step, after every change of the text.
    virtual void Change();
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    QPalette::ColorRole colorRole() const override { return QPalette::Base; }

private:
    int maxLength_ = 0;
    bool programWrite_ = false;
    std::exception_ptr writeError_;
    bool autoSelect_ = true;
    bool autoSize_ = true;
};

// A hidden memo that serves as a staging list; it has no widget. Its place in the definition is kept.
class TMemo : public QObject, public TComponent {
    Q_OBJECT
public:
    explicit TMemo(TComponent* owner);
    TStrings Lines;

    int Left() const { return left_; }
    void setLeft(int v) { left_ = v; }
    int Top() const { return top_; }
    void setTop(int v) { top_ = v; }
    int Width() const { return width_; }
    void setWidth(int v) { width_ = v; }
    int Height() const { return height_; }
    void setHeight(int v) { height_ = v; }
    int TabOrder() const { return tabOrder_; }
    void setTabOrder(int v) { tabOrder_ = v; }
    // Stored only: the memo is never shown.
    bool Visible() const { return visible_; }
    void setVisible(bool v) { visible_ = v; }

    void setParentComponent(TComponent* parent) override;
    const ClassInfo& classInfo() const override;

private:
    int left_ = 0, top_ = 0, width_ = 185, height_ = 89, tabOrder_ = -1;
    bool visible_ = true;
};
