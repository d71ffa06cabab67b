// The pool the pane's point nodes come from: nodes apart and aligned across
// blocks, a node given back is the next one taken, and a list on the pool
// behaves as a list.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <list>
#include <set>
#include <vector>

#include "NodePool.h"

namespace {

struct alignas(16) Wide {
    char bytes[40];
};

}  // namespace

TEST(NodePoolTest, NodesDoNotOverlapAreAlignedAndComeBackLastInFirstOut) {
    struct Case {
        size_t size, alignment;
    } cases[] = {{1, 1}, {sizeof(void*), alignof(void*)}, {sizeof(Wide), alignof(Wide)}, {216, 4}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "size " << c.size << " alignment " << c.alignment);
        NodePool pool(c.size, c.alignment);
        std::set<uintptr_t> starts;
        std::vector<void*> nodes;
        // Several blocks' worth, each node written whole: an overlap shows as
        // a changed neighbour (and to AddressSanitizer as an overflow).
        for (int i = 0; i < 1000; ++i) {
            void* node = pool.take();
            ASSERT_EQ(0u, reinterpret_cast<uintptr_t>(node) % c.alignment);
            std::memset(node, i & 0xFF, c.size);
            nodes.push_back(node);
            starts.insert(reinterpret_cast<uintptr_t>(node));
        }
        EXPECT_EQ(nodes.size(), starts.size());
        for (int i = 0; i < 1000; ++i)
            ASSERT_EQ(static_cast<unsigned char>(i & 0xFF), *static_cast<unsigned char*>(nodes[i])) << i;
        pool.giveBack(nodes[10]);
        pool.giveBack(nodes[500]);
        pool.giveBack(nullptr);
        EXPECT_EQ(nodes[500], pool.take());
        EXPECT_EQ(nodes[10], pool.take());
        EXPECT_EQ(0u, starts.count(reinterpret_cast<uintptr_t>(pool.take()))) << "then a fresh one";
    }
}

TEST(NodePoolTest, AListOnThePoolKeepsItsElementsThroughRefills) {
    std::list<Wide, PooledAllocator<Wide>> list;
    for (int round = 0; round < 3; ++round) {
        for (int i = 0; i < 700; ++i) {
            Wide element;
            std::memset(element.bytes, (i + round) & 0xFF, sizeof element.bytes);
            list.push_back(element);
        }
        int i = 0;
        for (const Wide& element : list) {
            ASSERT_EQ(0u, reinterpret_cast<uintptr_t>(&element) % alignof(Wide));
            ASSERT_EQ(static_cast<char>((i++ + round) & 0xFF), element.bytes[39]);
        }
        while (list.size() > 100) list.pop_back();
        list.clear();
    }
}
