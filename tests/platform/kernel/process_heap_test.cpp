// The process heap keeps large blocks for reuse and asks for large pages where the system
// offers them. Both concern glibc's allocator, which the sanitizer builds replace.
#include "kernel/process_heap.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define HEAP_IS_REPLACED 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define HEAP_IS_REPLACED 1
#endif

namespace {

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

bool largePagesOffered() {
    std::ifstream setting("/sys/kernel/mm/transparent_hugepage/enabled");
    std::string choices;
    return std::getline(setting, choices) && choices.find("[never]") == std::string::npos;
}

class ProcessHeap : public ::testing::Test {
protected:
    void SetUp() override {
#if defined(HEAP_IS_REPLACED)
        GTEST_SKIP() << "the sanitizer's allocator stands in for the process heap";
#endif
        plat::kernel::prepareProcessHeap();
        plat::kernel::prepareProcessHeap();
    }
};

TEST_F(ProcessHeap, BlocksOfMegabytesComeFromTheHeapAndStayInIt) {
    const size_t size = size_t(16) << 20;  // mapped on its own by default
    void* first = std::malloc(size);
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(insideHeap(first, size)) << "a 16 MB block from the heap";
    std::free(first);
    void* second = std::malloc(size);
    EXPECT_EQ(second, first) << "the freed block is kept and handed out again";
    std::free(second);
}

TEST_F(ProcessHeap, TheHeapAsksForLargePages) {
    if (!largePagesOffered()) GTEST_SKIP() << "this system offers no large pages";
    size_t marked = 0;
    for (const HeapMapping& part : readHeapMappings())
        if (part.flags.find(" hg") != std::string::npos) marked += part.end - part.start;
    EXPECT_GE(marked, size_t(256) << 20) << "grown by its reserve at once, and all of that marked";
}

}  // namespace
