#pragma once
#include <QWidget>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "controls/acEditLayout.h"
#include "controls/acNumberRules.h"
#include "platform/toolkit/StdCtrls.h"

class TacCustomEdit;
class TacSideButton;

// Registers the unit's classes with the window-definition reader.
void registerEditClasses();

// The docking of a control in its parent. Kept with the edit's settings; this platform does not dock.
enum TAlign { alNone, alTop, alBottom, alLeft, alRight, alClient };
const EnumInfo& alignInfo();

// The side button's settings as form data reach them (Button.Width, Button.Visible, ...). It holds nothing
// of its own: every property reads or writes the side button or the button area.
class TacEditButton : public TPersistent {
public:
    TacEditButton(TacCustomEdit& edit, TacSideButton& button);

    TCursor Cursor() const;
    void setCursor(TCursor v);
    bool Flat() const;
    void setFlat(bool v);
    std::string Glyph() const;
    void setGlyph(const std::string& resourceName);
    int NumGlyphs() const;
    void setNumGlyphs(int v);
    std::string Hint() const;
    void setHint(const std::string& v);
    uint16_t Width() const;
    // 0 or 1 hides the button, anything wider shows it.
    void setWidth(uint16_t v);
    bool Visible() const;
    void setVisible(bool v);

    const ClassInfo& classInfo() const override;

private:
    TacCustomEdit& edit_;
    TacSideButton& button_;
};

// A one-line edit with an optional push button inside its frame at the right. The text area stops short of
// the button; Enter and Esc go to the form's default and cancel buttons.
class TacCustomEdit : public TEdit {
    Q_OBJECT
    friend class TacEditButton;

public:
    explicit TacCustomEdit(TComponent* owner);
    ~TacCustomEdit() override;

    std::string About() const { return about_; }
    void setAbout(const std::string& v) { about_ = v; }
    TAlign Align() const { return align_; }
    void setAlign(TAlign v) { align_ = v; }
    TAlignment Alignment() const { return alignment_; }
    void setAlignment(TAlignment v);
    TacEditButton& Button() { return *button_; }
    // The colour shown while enabled.
    void setColor(TColor v) override;
    TColor ColorDisabled() const { return colorDisabled_; }
    void setColorDisabled(TColor v);
    TCursor CursorBorder() const { return cursorBorder_; }
    void setCursorBorder(TCursor v) { cursorBorder_ = v; }
    // A size written outside loading meets the minimum height at once, shown or not.
    void setWidth(int v) override;
    void setHeight(int v) override;

    TNotifyEvent OnButtonClick, OnMouseEnter, OnMouseLeave;

    // The client area lies inside the sunken border; the text rectangle is in client coordinates.
    int ClientWidth() const { return width() - 2 * editBorderWidth; }
    int ClientHeight() const { return height() - 2 * editBorderWidth; }
    // Test hooks: the parts the edit lays out.
    EditRect textRect() const { return textRect_; }
    QWidget* buttonArea() const { return buttonArea_; }
    TacSideButton* sideButton() const { return sideButton_; }

protected:
    virtual void ButtonClick();

    // The published properties this class adds, in order, for its descendants to publish.
    static std::vector<PropertyInfo> customEditProperties();

    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void applyColor() override;

    // The characters a descendant lets through when typed.
    std::string acceptedCharacters_;

private:
    void UpdateTextArea();
    void PlaceButtonArea();
    void UpdateColor();
    // The edit window made anew: its alignment style, then the lay-out of its size.
    void recreateWindow();
    void sizeChanged();
    void sizeWritten();
    void showPointerAt(QPoint position);
    // Whether a point of the edit lies on the edit itself rather than on its shown button area.
    bool onEditItself(QPoint position) const;
    // The pointer is over the edit itself, or not: fires OnMouseEnter or OnMouseLeave on a change.
    void pointerOver(bool over);

    QWidget* buttonArea_ = nullptr;
    TacSideButton* sideButton_ = nullptr;
    std::unique_ptr<TacEditButton> button_;
    std::string about_;
    TAlign align_ = alNone;
    TAlignment alignment_ = taLeftJustify;
    TColor colorDisabled_ = clBtnFace;
    TCursor cursorBorder_ = crDefault;
    EditRect textRect_;
    // The size came from form data and the edit has not been shown since.
    bool sizeFromLoading_ = false;
    bool pointerOver_ = false;
};

// The edit for a whole number in decimal, hexadecimal or binary: typing lets through only the digits of its
// kind, Value follows the text, MaxValue bounds it, and a change that leaves no number of the kind or breaks
// the bound puts the previous text back. OnChange fires after each change it has processed.
class TacNumberEdit : public TacCustomEdit {
    Q_OBJECT
public:
    explicit TacNumberEdit(TComponent* owner);

    TacNumberEditKind Kind() const { return kind_; }
    int32_t Value() const { return value_; }
    int32_t MaxValue() const { return maxValue_; }
    virtual void SetValue(int32_t v);
    virtual void SetMaxValue(int32_t m);
    virtual void SetKind(TacNumberEditKind k);

    const ClassInfo& classInfo() const override;

protected:
    void Change() override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void writeSilently(const std::string& text);
    void restorePreviousCaret();

    TacNumberEditKind kind_ = neDec;
    int32_t value_ = 0;
    int32_t maxValue_ = 0;
    std::string previousText_;
    int previousSelStart_ = 0;
    uint16_t lastCharacter_ = 0;
    bool updating_ = false;
};
