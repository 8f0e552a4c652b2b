/*
 * Answers accessibility queries for labels by reading the label's shown caption and focus control
 * at each call, so nothing is cached here that a caption change could leave stale. A factory
 * installed with Qt makes the interfaces.
 */
#include "platform/toolkit/LabelAccessible.h"

#include "platform/toolkit/ExtCtrls.h"

LabelAccessible::LabelAccessible(TCustomLabel* label, QAccessible::Role role) : QAccessibleWidget(label, role) {}

TCustomLabel* LabelAccessible::label() const { return static_cast<TCustomLabel*>(widget()); }

QString LabelAccessible::text(QAccessible::Text t) const
{
    // A name set on the widget itself wins over the caption.
    if (t == QAccessible::Name && widget()->accessibleName().isEmpty())
        return label()->shownCaption();
    return QAccessibleWidget::text(t);
}

QList<QPair<QAccessibleInterface*, QAccessible::Relation>> LabelAccessible::relations(QAccessible::Relation match) const
{
    auto found = QAccessibleWidget::relations(match);
    if ((match & QAccessible::Labelled) && label()->FocusControl())
        found.append({QAccessible::queryAccessibleInterface(label()->FocusControl()), QAccessible::Labelled});
    return found;
}

void* LabelAccessible::interface_cast(QAccessible::InterfaceType t)
{
    // The cast must come before the conversion to void*: the text interface is the second base and
    // can lie at another address than the object's start.
    if (t == QAccessible::TextInterface)
        return static_cast<QAccessibleTextInterface*>(this);
    return QAccessibleWidget::interface_cast(t);
}

QString LabelAccessible::text(int startOffset, int endOffset) const
{
    // The end offset is exclusive: 2 and 5 give mid(2, 3), characters 2 to 4.
    return label()->shownCaption().mid(startOffset, endOffset - startOffset);
}

int LabelAccessible::characterCount() const { return static_cast<int>(label()->shownCaption().size()); }

QString LabelAccessible::attributes(int offset, int* startOffset, int* endOffset) const
{
    *startOffset = offset;
    *endOffset = offset;
    return {};
}

namespace {

QAccessibleInterface* labelInterface(const QString& className, QObject* object)
{
    // Qt asks with the object's own class name, then with its base classes' names, so derived
    // labels match too; null passes the question on.
    if (className != u"TCustomLabel")
        return nullptr;
    return new LabelAccessible(static_cast<TCustomLabel*>(object));
}

}  // namespace

void installLabelAccessibility() { QAccessible::installFactory(labelInterface); }
