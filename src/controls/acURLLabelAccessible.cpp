/*
 * Presents the link label to assistive tools as a link with one press action, which runs the
 * label's own Click while the label is enabled.
 */
#include "controls/acURLLabelAccessible.h"

#include "controls/acURLLabel.h"
#include "platform/toolkit/Guarded.h"

URLLabelAccessible::URLLabelAccessible(TacURLLabel* link) : LabelAccessible(link, QAccessible::Link) {}

QStringList URLLabelAccessible::actionNames() const
{
    if (!widget()->isEnabled())
        return {};
    return {pressAction()};
}

void URLLabelAccessible::doAction(const QString& actionName)
{
    if (actionName != pressAction() || !widget()->isEnabled())
        return;
    auto* link = static_cast<TacURLLabel*>(widget());
    guarded([link] { link->Click(); });
}

QStringList URLLabelAccessible::keyBindingsForAction(const QString& actionName) const
{
    if (actionName != pressAction())
        return {};
    return {QStringLiteral("Return"), QStringLiteral("Space")};
}

namespace {

QAccessibleInterface* urlLabelInterface(const QString& className, QObject* object)
{
    // A null result lets Qt ask its other factories. Qt also tries the names of base classes, so a
    // class derived from TacURLLabel can arrive here under this name.
    if (className != u"TacURLLabel")
        return nullptr;
    return new URLLabelAccessible(static_cast<TacURLLabel*>(object));
}

}  // namespace

void installURLLabelAccessibility() { QAccessible::installFactory(urlLabelInterface); }
