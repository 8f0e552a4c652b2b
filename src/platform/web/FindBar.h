#pragma once
#include <QWidget>
#include <functional>

class QLabel;
class QLineEdit;

// The bar that finds a text in the shown page: the text, "Далее", "Назад", where the current match is
// among all ("n из m") and a close button. It finds as the text is typed; Enter finds the next match,
// Shift+Enter the one before, Escape closes the bar.
class FindBar : public QWidget {
    Q_OBJECT
public:
    struct Events {
        // Find the text, the next match after the current one or the one before it.
        std::function<void(const QString& text, bool backward)> find;
        std::function<void()> closed;
    };

    FindBar(QWidget* parent, Events events);

    // Shows the bar with its text selected for typing over.
    void open();
    void close();
    bool isOpen() const { return open_; }
    // Finds the current text again, forward or backward; an empty text finds nothing.
    void findAgain(bool backward);
    // The engine's answer: the current match, counted from 1, among all of them.
    void showResult(int current, int matches);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QLineEdit* text_;
    QLabel* result_;
    Events events_;
    bool open_ = false;
};

// "n из m" for the current match among all; nothing while there is no text to find.
QString findResultText(int current, int matches, bool hasText);
