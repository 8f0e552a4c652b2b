#pragma once
#include "platform/toolkit/LabelAccessible.h"

class TacURLLabel;

// A URL label as a screen reader gets it: a link named by its caption whose press action opens it as a click does.
class URLLabelAccessible : public LabelAccessible {
public:
    explicit URLLabelAccessible(TacURLLabel* link);

    QStringList actionNames() const override;
    void doAction(const QString& actionName) override;
    QStringList keyBindingsForAction(const QString& actionName) const override;
};

// URL labels are asked for through this interface from then on.
void installURLLabelAccessibility();
