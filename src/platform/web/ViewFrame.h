#pragma once
#include <QWidget>

class FindBar;

// The view with its find bar under it. The bar takes its height from the view, and is hidden while the
// view is too small to keep a page as high as the bar above it.
class ViewFrame : public QWidget {
    Q_OBJECT
public:
    explicit ViewFrame(QWidget* parent);
    void setParts(QWidget* view, FindBar* bar);
    // Lays the parts out again, after the bar opened or closed.
    void arrange();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QWidget* view_ = nullptr;
    FindBar* bar_ = nullptr;
};
