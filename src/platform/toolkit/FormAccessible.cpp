#include "platform/toolkit/FormAccessible.h"

#include <QAccessibleWidget>

#include "platform/toolkit/Forms.h"

namespace {

// The role is read at each question: the interface may be made before the window says what it is.
class FormAccessible : public QAccessibleWidget {
public:
    explicit FormAccessible(TForm* form) : QAccessibleWidget(form, QAccessible::Window) {}

    QAccessible::Role role() const override
    {
        return static_cast<TForm*>(widget())->readAsDialog() ? QAccessible::Dialog : QAccessible::Window;
    }
};

QAccessibleInterface* formInterface(const QString& className, QObject* object)
{
    if (className != u"TForm")
        return nullptr;
    return new FormAccessible(static_cast<TForm*>(object));
}

}  // namespace

void installFormAccessibility() { QAccessible::installFactory(formInterface); }
