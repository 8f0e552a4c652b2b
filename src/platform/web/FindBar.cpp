/*
 * Turns typing, button clicks and keys into calls of the find callback, and shows the count handed
 * back through showResult. The searching itself is left to whoever supplies the callbacks. Every
 * request goes through findAgain, whose flag gives the direction, and every way of closing goes
 * through close.
 */
#include "platform/web/FindBar.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QToolButton>

QString findResultText(int current, int matches, bool hasText)
{
    // Match 2 of 7 gives "2 из 7"; a text without matches still shows its zeros.
    if (!hasText) return {};
    return QString::fromUtf8("%1 из %2").arg(current).arg(matches);
}

FindBar::FindBar(QWidget* parent, Events events)
    : QWidget(parent), text_(new QLineEdit(this)), result_(new QLabel(this)), events_(std::move(events))
{
    auto* next = new QPushButton(QString::fromUtf8("Далее"), this);
    auto* previous = new QPushButton(QString::fromUtf8("Назад"), this);
    auto* closer = new QToolButton(this);
    closer->setIcon(style()->standardIcon(QStyle::SP_TitleBarCloseButton));
    closer->setAutoRaise(true);
    closer->setToolTip(QString::fromUtf8("Закрыть"));
    // The buttons leave the focus in the text, as a browser's find bar does.
    for (QWidget* button : std::initializer_list<QWidget*>{next, previous, closer}) button->setFocusPolicy(Qt::NoFocus);

    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(2, 2, 2, 2);
    row->addWidget(text_, 1);
    row->addWidget(next);
    row->addWidget(previous);
    row->addWidget(result_);
    row->addWidget(closer);

    // textEdited comes only from the user's edits, so setting the text from code would start no
    // search.
    connect(text_, &QLineEdit::textEdited, this, [this] { findAgain(false); });
    connect(next, &QPushButton::clicked, this, [this] { findAgain(false); });
    connect(previous, &QPushButton::clicked, this, [this] { findAgain(true); });
    connect(closer, &QToolButton::clicked, this, [this] { close(); });
    // The filter sees the keys before the line edit does, which lets Enter and Escape act on the
    // bar.
    text_->installEventFilter(this);
    setFocusProxy(text_);
    hide();
}

void FindBar::open()
{
    open_ = true;
    show();
    text_->setFocus();
    text_->selectAll();
}

void FindBar::close()
{
    // Closing a closed bar does nothing, so the closed callback runs once for each opening.
    if (!open_) return;
    open_ = false;
    hide();
    result_->clear();
    if (events_.closed) events_.closed();
}

void FindBar::findAgain(bool backward)
{
    // The callback still gets the empty text, so it must accept one; only the old count is cleared
    // here.
    if (text_->text().isEmpty()) result_->clear();
    if (events_.find) events_.find(text_->text(), backward);
}

void FindBar::showResult(int current, int matches)
{
    // The text is checked as it is now, so an answer arriving after it was erased shows nothing.
    result_->setText(findResultText(current, matches, !text_->text().isEmpty()));
}

bool FindBar::eventFilter(QObject* watched, QEvent* event)
{
    // False passes the event on to the line edit; true keeps the key from it.
    if (watched != text_ || event->type() != QEvent::KeyPress) return false;
    auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() == Qt::Key_Escape) {
        close();
        return true;
    }
    if (key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter) return false;
    findAgain(key->modifiers() & Qt::ShiftModifier);
    return true;
}
