#pragma once
#include <cstdint>

class TBitBtn;

// The main window's two history counters. They wrap around at their 32-bit width.
struct NavigationCounters {
    int32_t historyDepth = 0;
    int32_t forwardAllowance = 0;
};
extern NavigationCounters Navigation;

int32_t wrappingAdd(int32_t value, int32_t step);

// Back is enabled exactly when history depth is 2 or more; Forward exactly when forward allowance is 1 or
// more. Each rule is its two tests in this order.
void applyBackRule(TBitBtn& back);
void applyForwardRule(TBitBtn& forward);
