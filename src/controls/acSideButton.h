#pragma once
#include <QAbstractButton>
#include <QPixmap>
#include <string>

#include "platform/toolkit/Graphics.h"

// The speed button inside the edit's frame: a raised (or flat) face with a glyph in its middle. The glyph is
// a strip of NumGlyphs pictures side by side (up, disabled, down); the colour of its bottom-left pixel is
// left out.
class TacSideButton : public QAbstractButton {
    Q_OBJECT
public:
    explicit TacSideButton(QWidget* parent);

    bool Flat() const { return flat_; }
    void setFlat(bool v);
    // A picture of the program's resources by name; an unknown name raises an error.
    std::string Glyph() const { return glyphName_; }
    void setGlyph(const std::string& resourceName);
    const QPixmap& glyphPicture() const { return glyph_; }  // test hook
    int NumGlyphs() const { return numGlyphs_; }
    void setNumGlyphs(int v);
    TCursor cursorIndex() const { return cursor_; }
    void setCursorIndex(TCursor v);
    std::string Hint() const { return hint_; }
    void setHint(const std::string& v);
    bool ShowHint() const { return showHint_; }
    void setShowHint(bool v);

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    void paintFace(class QPainter& painter) const;
    // The picture of the strip for the current state, with its transparent colour left out.
    QImage currentGlyph() const;
    void applyHint();

    bool flat_ = false;
    std::string glyphName_;
    QPixmap glyph_;
    int numGlyphs_ = 1;
    TCursor cursor_ = crDefault;
    std::string hint_;
    bool showHint_ = false;
};
