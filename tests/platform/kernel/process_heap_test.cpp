// The process heap with the program's settings: large blocks come from the heap and are used
// again, no part of it asks for large pages, and what the program frees goes back to the
// system, at once from the heap's top, and from anywhere once the layer hands it back.
// This executable and the code it checks are built without the sanitizers, whose allocator
// would stand in for the process heap.
#include "kernel/process_heap.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

const size_t kMiB = size_t(1) << 20;

// The heap's entries in the process's map: marking part of it splits it in several.
struct HeapMapping {
    uintptr_t start = 0, end = 0;
    std::string flags;  // the VmFlags line of its entry
};

std::vector<HeapMapping> readHeapMappings() {
    std::vector<HeapMapping> heap;
    std::ifstream smaps("/proc/self/smaps");
    std::string line;
    bool inHeap = false;
    while (std::getline(smaps, line)) {
        unsigned long from = 0, to = 0;
        char dash = 0;
        std::istringstream range(line);
        if (range >> std::hex >> from >> dash >> to && dash == '-') {
            inHeap = line.find("[heap]") != std::string::npos;
            if (inHeap) heap.push_back(HeapMapping{from, to, ""});
        } else if (inHeap && line.rfind("VmFlags:", 0) == 0) {
            heap.back().flags = line;
        }
    }
    return heap;
}

bool insideHeap(const void* block, size_t size) {
    const std::vector<HeapMapping> heap = readHeapMappings();
    const uintptr_t at = reinterpret_cast<uintptr_t>(block);
    return !heap.empty() && at >= heap.front().start && at + size <= heap.back().end;
}

// The memory the process holds, as the system counts it.
size_t residentBytes() {
    std::ifstream statm("/proc/self/statm");
    size_t size = 0, resident = 0;
    statm >> size >> resident;
    return resident * static_cast<size_t>(sysconf(_SC_PAGESIZE));
}

// Blocks of a megabyte, one after the other, every page written; every other one is freed
// later, leaving holes between blocks still held, which the heap's top cannot take back: as a
// mesh's arrays leave among what outlives them.
struct HeldAndFreedBlocks {
    std::vector<void*> held, freed;
    explicit HeldAndFreedBlocks(int pairs) {
        for (int k = 0; k < 2 * pairs; ++k) {
            void* block = std::malloc(kMiB);
            std::memset(block, 1, kMiB);
            (k % 2 ? held : freed).push_back(block);
        }
    }
    void freeEveryOther() {
        for (void*& b : freed) std::free(b), b = nullptr;
    }
    ~HeldAndFreedBlocks() {
        freeEveryOther();
        for (void* b : held) std::free(b);
    }
};

class ProcessHeap : public ::testing::Test {
protected:
    void SetUp() override {
        plat::kernel::prepareProcessHeap();
        plat::kernel::prepareProcessHeap();
        plat::kernel::settleHeap();  // nothing left over from an earlier case
    }
};

TEST_F(ProcessHeap, BlocksOfMegabytesComeFromTheHeapAndAreUsedAgain) {
    const size_t size = 16 * kMiB;  // mapped on its own by default
    void* first = std::malloc(size);
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(insideHeap(first, size)) << "a 16 MB block from the heap";
    std::free(first);
    void* second = std::malloc(size);
    EXPECT_EQ(second, first) << "the freed block is handed out again";
    std::free(second);
}

// Where the system makes large pages by compacting memory first, a fault in a marked heap can
// stall for milliseconds; the heap asks for none.
TEST_F(ProcessHeap, NoPartOfTheHeapAsksForLargePages) {
    void* block = std::malloc(16 * kMiB);
    std::memset(block, 1, 16 * kMiB);
    const std::vector<HeapMapping> heap = readHeapMappings();
    ASSERT_FALSE(heap.empty());
    for (const HeapMapping& part : heap) EXPECT_EQ(part.flags.find(" hg"), std::string::npos) << part.flags;
    std::free(block);
}

TEST_F(ProcessHeap, MemoryFreedAtTheTopGoesBackAtOnce) {
    std::vector<void*> blocks;
    for (int k = 0; k < 160; ++k) {
        blocks.push_back(std::malloc(kMiB));
        std::memset(blocks.back(), 1, kMiB);
    }
    const size_t holding = residentBytes();
    for (auto it = blocks.rbegin(); it != blocks.rend(); ++it) std::free(*it);
    EXPECT_LT(residentBytes(), holding - 112 * kMiB) << "160 MB taken and freed";
}

TEST_F(ProcessHeap, FreedLargeBlocksGoBackWhenTheLayerSettlesTheHeap) {
    HeldAndFreedBlocks blocks(64);
    for (size_t k = 0; k < blocks.freed.size(); ++k) plat::kernel::noteLargeBlockTaken(kMiB);
    const size_t holding = residentBytes();
    blocks.freeEveryOther();
    for (size_t k = 0; k < blocks.freed.size(); ++k) plat::kernel::noteLargeBlockFreed(kMiB);
    EXPECT_GE(residentBytes(), holding - 16 * kMiB) << "the heap keeps the holes until it is settled";
    EXPECT_TRUE(plat::kernel::heapHandBackDue());
    EXPECT_TRUE(plat::kernel::settleHeap());
    EXPECT_LT(residentBytes(), holding - 48 * kMiB) << "64 MB in holes handed back";
    EXPECT_FALSE(plat::kernel::heapHandBackDue());
    EXPECT_FALSE(plat::kernel::settleHeap()) << "handed back once";
}

// A drag makes a large mesh's device copy anew at every step: freed and taken again, that
// memory stays with the heap, ready for the next step.
TEST_F(ProcessHeap, BlocksFreedAndTakenAgainAreNotHandedBack) {
    const size_t size = 24 * kMiB;
    plat::kernel::noteLargeBlockTaken(size);
    for (int step = 0; step < 8; ++step) {
        plat::kernel::noteLargeBlockFreed(size);
        plat::kernel::noteLargeBlockTaken(size);
        EXPECT_FALSE(plat::kernel::heapHandBackDue()) << "step " << step;
        EXPECT_FALSE(plat::kernel::settleHeap()) << "step " << step;
    }
    plat::kernel::noteLargeBlockFreed(size);
    EXPECT_FALSE(plat::kernel::heapHandBackDue()) << "24 MB freed is kept";
    plat::kernel::noteTransientBlock(kMiB / 2);
    EXPECT_FALSE(plat::kernel::heapHandBackDue()) << "small work does not count";
    plat::kernel::noteTransientBlock(40 * kMiB);
    EXPECT_TRUE(plat::kernel::heapHandBackDue()) << "40 MB of work done and freed";
}

}  // namespace
