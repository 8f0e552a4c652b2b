/*
 * Runs handlers behind a catch for std::exception and passes what they throw to a single
 * replaceable shower, or to a warning while none is set.
 */
#include "platform/toolkit/Guarded.h"

#include <QtGlobal>
#include <utility>

namespace {
ErrorShower& shower()
{
    static ErrorShower current;
    return current;
}
}  // namespace

void setErrorShower(ErrorShower errorShower) { shower() = std::move(errorShower); }

void guarded(const std::function<void()>& handler)
{
    try {
        handler();
    } catch (const std::exception& error) {
        if (shower())
            shower()(error);
        else
            qWarning("%s", error.what());
    }
}
