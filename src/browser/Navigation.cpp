/*
 * Holds the history counters and derives the two buttons' states from them.
 */
#include "browser/Navigation.h"

#include "platform/toolkit/StdCtrls.h"

NavigationCounters Navigation;

int32_t wrappingAdd(int32_t value, int32_t step)
{
    // Signed overflow is undefined, so the sum is made unsigned: 2147483647 plus 1 gives
    // -2147483648.
    return static_cast<int32_t>(static_cast<uint32_t>(value) + static_cast<uint32_t>(step));
}

void applyBackRule(TBitBtn& back)
{
    if (Navigation.historyDepth < 2)
        back.setEnabled(false);
    if (Navigation.historyDepth > 1)
        back.setEnabled(true);
}

void applyForwardRule(TBitBtn& forward)
{
    if (Navigation.forwardAllowance > 0)
        forward.setEnabled(true);
    if (Navigation.forwardAllowance < 1)
        forward.setEnabled(false);
}
