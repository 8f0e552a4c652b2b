#include <gtest/gtest.h>

#include "platform/web/ZoomSteps.h"

namespace {

TEST(ZoomSteps, MoveToTheNextStepAndStopAtTheEnds)
{
    const struct {
        int from, in, out;
    } cases[] = {
        {100, 110, 90},
        {25, 33, 25},
        {500, 500, 400},
        {33, 50, 25},
        // Between two steps, or beyond the ends, as a value read back may be.
        {120, 125, 110},
        {10, 25, 25},
        {900, 500, 500},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.from);
        EXPECT_EQ(zoomedIn(c.from), c.in);
        EXPECT_EQ(zoomedOut(c.from), c.out);
    }
    EXPECT_EQ(boundedZoom(5), 25);
    EXPECT_EQ(boundedZoom(120), 120);
    EXPECT_EQ(boundedZoom(1000), 500);
}

}  // namespace
