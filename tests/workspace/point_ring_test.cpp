// The ring of a pane's newest click copies against a plain double-ended queue
// doing the same: pushes under changing limits, pops and trims, wrapping round.
#include <gtest/gtest.h>

#include <deque>
#include <random>

#include "PointRing.h"

namespace {

PointRecord numbered(int n) {
    PointRecord point;
    point.x = static_cast<float>(n);
    point.index = n;
    return point;
}

void expectSame(const std::deque<PointRecord>& expected, const PointRing& ring) {
    ASSERT_EQ(expected.size(), ring.size());
    ASSERT_EQ(expected.empty(), ring.empty());
    if (expected.empty()) return;
    EXPECT_EQ(expected.front().index, ring.front().index);
    EXPECT_EQ(expected.back().index, ring.back().index);
}

}  // namespace

TEST(PointRingTest, KeepsTheNewestCopiesInOrderLikeAQueue) {
    struct Step {
        char operation;  // 'p' push under limit, 'f' pop the oldest, 't' trim to limit
        int times;
        size_t limit;
    } steps[] = {
        {'p', 3, 5},  {'p', 4, 5},  // fills, then takes new copies in place of the oldest
        {'f', 2, 0},  {'p', 1, 5},  // a copy into the room a pop left, wrapped round the block
        {'p', 6, 8},  // a higher limit grows the block from a ring that had wrapped
        {'t', 1, 2},  {'p', 3, 2},  {'p', 1, 0}, {'f', 1, 0}, {'p', 2, 1}, {'f', 3, 0}, {'p', 9, 4},
        // Past one block of copies: the ring grows while full, also after its
        // oldest copies went and the newest wrapped round into their room.
        {'p', 1500, 5000}, {'f', 700, 0}, {'p', 1300, 5000}, {'p', 2000, 5000}, {'t', 1, 100}, {'p', 50, 3000},
    };
    PointRing ring;
    std::deque<PointRecord> expected;
    int next = 0;
    for (const Step& step : steps) {
        for (int i = 0; i < step.times; ++i) {
            SCOPED_TRACE(testing::Message() << step.operation << " limit " << step.limit << " #" << next);
            if (step.operation == 'p') {
                expected.push_back(numbered(next));
                while (expected.size() > step.limit) expected.pop_front();
                ring.push(numbered(next++), step.limit);
            } else if (step.operation == 'f') {
                if (!expected.empty()) expected.pop_front();
                ring.popFront();
            } else {
                while (expected.size() > step.limit) expected.pop_front();
                ring.trimTo(step.limit);
            }
            expectSame(expected, ring);
        }
    }
}

TEST(PointRingTest, AgreesWithAQueueOverAnyMixOfOperations) {
    std::mt19937 random(19);
    PointRing ring;
    std::deque<PointRecord> expected;
    for (int n = 0; n < 20000; ++n) {
        const unsigned choice = random() % 16;
        const size_t limit = 1 + random() % 3000;
        if (choice < 12) {
            expected.push_back(numbered(n));
            while (expected.size() > limit) expected.pop_front();
            ring.push(numbered(n), limit);
        } else if (choice < 15) {
            if (!expected.empty()) expected.pop_front();
            ring.popFront();
        } else {
            while (expected.size() > limit) expected.pop_front();
            ring.trimTo(limit);
        }
        ASSERT_NO_FATAL_FAILURE(expectSame(expected, ring)) << "step " << n;
    }
    // Every copy in order, not just the two ends.
    while (!expected.empty()) {
        ASSERT_EQ(expected.front().index, ring.front().index);
        expected.pop_front();
        ring.popFront();
    }
    EXPECT_TRUE(ring.empty());
}
