#pragma once
#include <QWidget>
#include <functional>

class QLabel;
class QLineEdit;

// The bar that finds a text in the shown page: the text, "Далее", "Назад", where the current match is
// among all ("n из m") and a close button. It finds as the text is typed; Enter finds the next match,
// Shift+Enter the one before, Escape closes the bar. Tab goes round the bar's controls, each named for a
// screen reader, which is told the count whenever it changes.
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
    bool focusNextPrevChild(bool next) override;

private:
    // The count as shown, and as a screen reader is told it.
    void setResult(const QString& shown, const QString& spoken);

    QLineEdit* text_;
    QLabel* result_;
    QWidget* notice_;
    QList<QWidget*> tabStops_;
    Events events_;
    bool open_ = false;
};

// "n из m" for the current match among all; nothing while there is no text to find.
QString findResultText(int current, int matches, bool hasText);
// The same count in words, as a screen reader says it.
QString spokenFindResult(int current, int matches, bool hasText);
