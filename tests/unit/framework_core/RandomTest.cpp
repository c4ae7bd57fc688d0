// The C runtime stand-ins: the classic generator and its range.

#include "framework/Runtime.h"

#include <gtest/gtest.h>

TEST(CrtRandom, SeedOneGivesTheClassicSequence) {
    CrtRandom r;
    r.Seed(1);
    const int expected[] = {41, 18467, 6334, 26500, 19169};
    for (int want : expected)
        EXPECT_EQ(r.Next(), want);
}

TEST(CrtRandom, UnseededStartsAsSeedOneAndStaysInRange) {
    CrtRandom fresh;
    EXPECT_EQ(fresh.Next(), 41);
    CrtRandom r;
    r.Seed(0xFFFFFFFFu);
    // Both start values lie outside the range, so the first draw replaces them.
    int lowest = 1 << 30, highest = -1;
    for (int i = 0; i < 200000; ++i) {
        int v = r.Next();
        lowest = std::min(lowest, v);
        highest = std::max(highest, v);
    }
    // Equality asks for more than staying in bounds: the 200000 draws must actually reach both
    // ends, 0 and RandMax.
    EXPECT_EQ(lowest, 0);
    EXPECT_EQ(highest, AppRuntime::RandMax);
}
