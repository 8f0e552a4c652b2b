/*
 * Moves a zoom percentage along one sorted table, which the binary searches need kept ascending.
 */
#include "platform/web/ZoomSteps.h"

#include <algorithm>
#include <array>

namespace {
constexpr std::array<int, 17> kSteps{25, 33, 50, 67, 75, 80, 90, 100, 110, 125, 150, 175, 200, 250, 300, 400, 500};
}  // namespace

int zoomedIn(int percent)
{
    auto above = std::upper_bound(kSteps.begin(), kSteps.end(), percent);
    return above == kSteps.end() ? kSteps.back() : *above;
}

int zoomedOut(int percent)
{
    // A zoom between steps goes to the nearest lower one: 105 finds 110 and gives 100.
    auto atOrAbove = std::lower_bound(kSteps.begin(), kSteps.end(), percent);
    return atOrAbove == kSteps.begin() ? kSteps.front() : *(atOrAbove - 1);
}

int boundedZoom(int percent) { return std::clamp(percent, kSteps.front(), kSteps.back()); }
