// The pane's set of edge keys: every key told apart, the key that marks an
// empty slot included, across growth and clears.
#include <gtest/gtest.h>

#include <cstdint>
#include <set>

#include "EdgeKeySet.h"

namespace {

// Keys as the pane makes them: (a << 32) | b, for a grid's ordered pairs, and
// the corners of the 64-bit range.
uint64_t key(uint32_t a, uint32_t b) { return (static_cast<uint64_t>(a) << 32) | b; }

}  // namespace

TEST(EdgeKeySetTest, EachKeyIsNewOnceAndTheEmptySlotKeyIsAKeyLikeAnyOther) {
    struct Case {
        uint64_t key;
        bool isNew;
    } steps[] = {{0, true},           {0, false},          {~0ull, true},       {~0ull, false},
                 {key(3, 5), true},   {key(5, 3), true},   {key(3, 5), false},  {key(0xFFFFFFFF, 0), true},
                 {key(0, 0xFFFFFFFF), true}, {key(0xFFFFFFFF, 0), false}};
    EdgeKeySet set;
    size_t expected = 0;
    for (const Case& step : steps) {
        EXPECT_EQ(step.isNew, set.insert(step.key)) << std::hex << step.key;
        if (step.isNew) ++expected;
        EXPECT_EQ(expected, set.size());
    }
    set.clear();
    EXPECT_EQ(0u, set.size());
    EXPECT_TRUE(set.insert(~0ull)) << "a clear forgets the empty-slot key too";
    EXPECT_TRUE(set.insert(0));
}

TEST(EdgeKeySetTest, AgreesWithAnOrderedSetThroughGrowthAndClears) {
    EdgeKeySet set;
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        std::set<uint64_t> reference;
        // Both directions of the edges of a grid, each offered twice: many
        // keys share their high or low half, and the table grows many times.
        const uint32_t side = 120 + 40 * round;
        for (int pass = 0; pass < 2; ++pass)
            for (uint32_t v = 0; v + side + 1 < side * side; ++v)
                for (uint64_t k : {key(v, v + 1), key(v + 1, v), key(v, v + side), key(v + side + 1, v)})
                    ASSERT_EQ(reference.insert(k).second, set.insert(k)) << std::hex << k;
        EXPECT_EQ(reference.size(), set.size());
        set.clear();
        EXPECT_EQ(0u, set.size());
    }
}
