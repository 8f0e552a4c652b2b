/*
 * Turns typing, Enter and button clicks into search requests and shows the answer. Requests go
 * through findAgain() to the find callback; the owner reports back with showResult(), which sets
 * the visible count and the spoken one together in setResult(). The spoken one reaches a screen
 * reader through a zero-sized child widget that the accessibility factory presents as a
 * notification. The bar starts hidden, and open() and close() keep open_ in step with that.
 */
#include "platform/web/FindBar.h"

#include <QAccessibleWidget>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QToolButton>
#include <mutex>

namespace {

const char* const kResultName = "Совпадения";

// A screen reader speaks a notification when it shows: this one, never drawn, is shown anew with each count.
class CountNotice : public QWidget {
public:
    explicit CountNotice(QWidget* parent) : QWidget(parent)
    {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        resize(0, 0);
        hide();
    }

    void tell(const QString& spoken)
    {
        // show() does nothing on a widget that is already visible, so it is hidden first, and
        // named before it shows so that the new count is read. An empty text leaves it hidden and
        // silent.
        hide();
        setAccessibleName(spoken);
        if (!spoken.isEmpty())
            show();
    }
};

QAccessibleInterface* noticeInterface(const QString& className, QObject* object)
{
    // CountNotice has no Q_OBJECT, so Qt asks for it by the name of its base, as it does for other
    // widgets; the cast picks out the right ones. Null leaves the object to other factories.
    auto* notice = className == u"QWidget" ? dynamic_cast<CountNotice*>(object) : nullptr;
    return notice ? new QAccessibleWidget(notice, QAccessible::Notification) : nullptr;
}

}  // namespace

QString findResultText(int current, int matches, bool hasText)
{
    if (!hasText)
        return {};
    return QString::fromUtf8("%1 из %2").arg(current).arg(matches);
}

QString spokenFindResult(int current, int matches, bool hasText)
{
    if (!hasText)
        return {};
    if (matches == 0)
        return QString::fromUtf8("Совпадений нет");
    return QString::fromUtf8("Совпадение %1 из %2").arg(current).arg(matches);
}

FindBar::FindBar(QWidget* parent, Events events)
    : QWidget(parent), text_(new QLineEdit(this)), result_(new QLabel(this)), notice_(new CountNotice(this)),
      events_(std::move(events))
{
    // The factory serves the whole process, so the first bar installs it for later ones.
    static std::once_flag noticesKnown;
    std::call_once(noticesKnown, [] { QAccessible::installFactory(noticeInterface); });
    auto* next = new QPushButton(QString::fromUtf8("Далее"), this);
    auto* previous = new QPushButton(QString::fromUtf8("Назад"), this);
    auto* closer = new QToolButton(this);
    closer->setIcon(style()->standardIcon(QStyle::SP_TitleBarCloseButton));
    closer->setAutoRaise(true);
    closer->setToolTip(QString::fromUtf8("Закрыть"));
    // Named apart from the window's own "Назад" and from the buttons' short captions.
    text_->setAccessibleName(QString::fromUtf8("Найти на странице"));
    next->setAccessibleName(QString::fromUtf8("Следующее совпадение"));
    previous->setAccessibleName(QString::fromUtf8("Предыдущее совпадение"));
    closer->setAccessibleName(QString::fromUtf8("Закрыть поиск"));
    result_->setAccessibleName(QString::fromUtf8(kResultName));
    // Tab reaches the buttons, and Enter presses the one that has the focus; a click leaves the focus in the
    // text, as a browser's find bar does.
    tabStops_ = {text_, next, previous, closer};
    for (QWidget* button : std::initializer_list<QWidget*>{next, previous, closer})
        button->setFocusPolicy(Qt::TabFocus);
    // Outside a dialog a push button ignores Enter unless it is auto-default.
    next->setAutoDefault(true);
    previous->setAutoDefault(true);

    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(2, 2, 2, 2);
    row->addWidget(text_, 1);
    row->addWidget(next);
    row->addWidget(previous);
    row->addWidget(result_);
    row->addWidget(closer);

    connect(text_, &QLineEdit::textEdited, this, [this] { findAgain(false); });
    connect(next, &QPushButton::clicked, this, [this] { findAgain(false); });
    connect(previous, &QPushButton::clicked, this, [this] { findAgain(true); });
    connect(closer, &QToolButton::clicked, this, [this] { close(); });
    // On each stop, so that Escape closes the bar wherever the focus is in it.
    for (QWidget* stop : tabStops_)
        stop->installEventFilter(this);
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
    if (!open_)
        return;
    // Cleared before the callback runs, so a close() from inside it returns at once and closed is
    // reported once.
    open_ = false;
    hide();
    setResult({}, {});
    if (events_.closed)
        events_.closed();
}

void FindBar::findAgain(bool backward)
{
    if (text_->text().isEmpty())
        setResult({}, {});
    if (events_.find)
        events_.find(text_->text(), backward);
}

void FindBar::showResult(int current, int matches)
{
    // The text is read now: an answer that comes after it was emptied shows no count.
    const bool hasText = !text_->text().isEmpty();
    setResult(findResultText(current, matches, hasText), spokenFindResult(current, matches, hasText));
}

// The count is told only when it changes, not at every key that finds again.
void FindBar::setResult(const QString& shown, const QString& spoken)
{
    if (shown == result_->text())
        return;
    result_->setText(shown);
    result_->setAccessibleName(spoken.isEmpty() ? QString::fromUtf8(kResultName) : spoken);
    static_cast<CountNotice*>(notice_)->tell(spoken);
}

bool FindBar::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress)
        return false;
    auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() == Qt::Key_Escape) {
        close();
        return true;
    }
    // Enter on a button is let through, to press that button.
    if (watched != text_ || (key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter))
        return false;
    findAgain(key->modifiers() & Qt::ShiftModifier);
    return true;
}

// Tab and Shift+Tab go round the bar's controls and never leave it.
bool FindBar::focusNextPrevChild(bool next)
{
    const qsizetype at = tabStops_.indexOf(focusWidget());
    if (at < 0)
        return QWidget::focusNextPrevChild(next);
    const qsizetype count = tabStops_.size();
    // Adding count - 1 steps back without going negative: of four stops, Shift+Tab on the first
    // gives (0 + 3) % 4 = 3, the last, and Tab there gives (3 + 1) % 4 = 0.
    tabStops_[(at + (next ? 1 : count - 1)) % count]->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
    return true;
}
