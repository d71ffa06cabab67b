// The pool the pane's point nodes come from: nodes apart and aligned across
// blocks, a node given back is the next one taken, a list on the pool behaves as
// a list, and under AddressSanitizer a node touched while it is not handed out
// is caught.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <iterator>
#include <list>
#include <set>
#include <vector>

#include "NodePool.h"

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define POOL_TEST_UNDER_ASAN 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define POOL_TEST_UNDER_ASAN 1
#endif

namespace {

struct alignas(16) Wide {
    char bytes[40];
};

// Reads a byte through a pointer the optimiser cannot see through.
unsigned char readByte(const void* at) {
    const volatile unsigned char* byte = static_cast<const volatile unsigned char*>(at);
    return *byte;
}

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
    // The node a list gives up is the one it gets next: the list runs on the pool
    // in every build, the sanitizers' included.
    list.push_back(Wide{});
    const Wide* first = &list.back();
    list.pop_back();
    list.push_back(Wide{});
    EXPECT_EQ(first, &list.back());
}

TEST(NodePoolDeathTest, ANodeTouchedWhileNotHandedOutIsCaught) {
#if !defined(POOL_TEST_UNDER_ASAN)
    GTEST_SKIP() << "needs AddressSanitizer";
#else
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    struct Case {
        const char* name;
        void (*misuse)();
    } cases[] = {
        {"a node read after it was given back",
         [] {
             NodePool pool(24, 8);
             void* node = pool.take();
             pool.giveBack(node);
             readByte(node);
         }},
        {"the node after the last one taken, not yet handed out",
         [] {
             NodePool pool(24, 8);
             char* node = static_cast<char*>(pool.take());
             readByte(node + 24);
         }},
        {"a list element read after it was erased",
         [] {
             std::list<Wide, PooledAllocator<Wide>> list(3);
             const Wide* middle = &*std::next(list.begin());
             list.erase(std::next(list.begin()));
             readByte(middle->bytes);
         }},
    };
    for (const Case& c : cases) EXPECT_DEATH(c.misuse(), "AddressSanitizer: use-after-poison") << c.name;
#endif
}
