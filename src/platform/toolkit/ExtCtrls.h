#pragma once
#include <QPixmap>
#include <QPointer>
#include <QWidget>
#include <string>

#include "platform/toolkit/Controls.h"
#include "platform/toolkit/DrawText.h"
#include "platform/toolkit/StdCtrls.h"

// A label that paints itself: caption, font, colour or transparency, alignment, auto-size, word wrap and
// accelerator characters ("&" underlines the next character, "&&" is one "&"). A click is a left press on
// the label and the release over it.
class TCustomLabel : public QWidget, public TControl {
    Q_OBJECT
public:
    explicit TCustomLabel(TComponent* owner);
    QWidget* widget() override { return this; }

    std::string Caption() const { return caption_; }
    void setCaption(const std::string& v);
    TAlignment Alignment() const { return alignment_; }
    void setAlignment(TAlignment v);
    bool AutoSize() const { return autoSize_; }
    void setAutoSize(bool v);
    bool Transparent() const { return transparent_; }
    void setTransparent(bool v);
    bool ShowAccelChar() const { return showAccelChar_; }
    void setShowAccelChar(bool v);
    bool WordWrap() const { return wordWrap_; }
    void setWordWrap(bool v);
    void setColor(TColor v) override;
    // The control the label stands for: a screen reader hears the caption as that control's name.
    QWidget* FocusControl() const { return focusControl_; }
    void setFocusControl(QWidget* v);
    // The caption as it shows, without its accelerator prefixes.
    QString shownCaption() const;

    TNotifyEvent OnClick, OnDblClick;
    // Runs OnClick.
    virtual void Click();

    static const ClassInfo& staticClassInfo();

protected:
    // The draw-text flags of the label's settings: tabs expanded, alignment, word break, prefixes.
    DrawTextFlags textFlags() const;
    // Sizes the label to its text unless loading or auto-size is off: an empty caption, or a lone "&" shown
    // as a prefix, measures as one space; a right-justified label keeps its right edge.
    void adjustBounds();
    void applyFont() override;
    // Draws the label: its background unless transparent, then the caption.
    virtual void Paint(QPainter& canvas);
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void Loaded() override { adjustBounds(); }

private:
    // Tells a screen reader of a changed caption, on the label and on its focus control.
    void announceCaption();

    bool clickArmed_ = false;
    QPointer<QWidget> focusControl_;
    std::string caption_;
    TAlignment alignment_ = taLeftJustify;
    bool autoSize_ = true;
    bool transparent_ = false;
    bool showAccelChar_ = true;
    bool wordWrap_ = false;
};

class TLabel : public TCustomLabel {
    Q_OBJECT
public:
    using TCustomLabel::TCustomLabel;
    const ClassInfo& classInfo() const override;
};

// A picture by resource name: natural size from the top-left corner, or stretched to the control; when
// transparent, the colour of its bottom-left pixel is left out.
class TImage : public QWidget, public TControl {
    Q_OBJECT
public:
    explicit TImage(TComponent* owner);
    QWidget* widget() override { return this; }

    std::string Picture() const { return pictureName_; }
    void setPicture(const std::string& resourceName);
    bool Stretch() const { return stretch_; }
    void setStretch(bool v);
    bool Transparent() const { return transparent_; }
    void setTransparent(bool v);
    bool Center() const { return center_; }
    void setCenter(bool v);
    const QPixmap& pixmap() const { return shown_; }  // test hook: the picture as shown

    const ClassInfo& classInfo() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void prepare();
    std::string pictureName_;
    QPixmap picture_;
    QPixmap shown_;
    bool stretch_ = false;
    bool transparent_ = false;
    bool center_ = false;
};

// A picture of the program's resources by name (":/pictures/<name>.bmp" or ":/controls/<name>.bmp");
// raises Error when there is none.
QPixmap pictureResource(const std::string& name);
bool pictureExists(const std::string& name);
// The picture with the colour of its bottom-left pixel left out.
QImage withoutBottomLeftColour(const QImage& picture);
