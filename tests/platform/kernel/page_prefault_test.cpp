// A block made present at once is then written without a fault a page: the minor faults
// the writing thread takes show it.
#include <gtest/gtest.h>
#include <sys/mman.h>
#include <sys/resource.h>

#include <cerrno>

#include "kernel/page_prefault.h"

#ifndef MADV_POPULATE_WRITE
#define MADV_POPULATE_WRITE 23
#endif

namespace {

constexpr size_t kBlockBytes = size_t(16) << 20;

long minorFaultsOfThisThread() {
    rusage usage{};
    getrusage(RUSAGE_THREAD, &usage);
    return usage.ru_minflt;
}

// Unchecked by the sanitizer, whose look at its own records would fault pages in too.
__attribute__((no_sanitize_address)) void writeEveryPage(char* block, size_t bytes) {
    volatile char* bytesWritten = block;
    for (size_t at = 0; at < bytes; at += plat::kernel::pageBytes()) bytesWritten[at] = 1;
}

// Fresh from the system in pages of the base size: a huge page would take one fault for many.
char* freshBlock(size_t bytes) {
    void* block = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (block == MAP_FAILED) return nullptr;
    madvise(block, bytes, MADV_NOHUGEPAGE);
    return static_cast<char*>(block);
}

// Kernels before 5.14 refuse the advice with EINVAL, as the layer finds out.
bool kernelMakesPagesPresent() {
    const size_t page = plat::kernel::pageBytes();
    char* probe = freshBlock(page);
    if (!probe) return false;
    const bool can = madvise(probe, page, MADV_POPULATE_WRITE) == 0 || errno != EINVAL;
    munmap(probe, page);
    return can;
}

TEST(PagePrefault, APrefaultedBlockIsWrittenWithoutAFaultAPage) {
    if (!kernelMakesPagesPresent())
        GTEST_SKIP() << "this kernel cannot make pages present at once (MADV_POPULATE_WRITE needs Linux 5.14)";
    const long pages = static_cast<long>(kBlockBytes / plat::kernel::pageBytes());
    const struct {
        const char* name;
        bool prefaulted;
        size_t from;  // where the prefaulted range starts in the block
    } cases[] = {
        {"left to fault in", false, 0},
        {"prefaulted whole", true, 0},
        {"prefaulted from inside its first page", true, 100},
    };
    for (const auto& c : cases) {
        char* block = freshBlock(kBlockBytes);
        ASSERT_NE(block, nullptr) << c.name;
        if (c.prefaulted) plat::kernel::prefaultForWriting(block + c.from, kBlockBytes - c.from);
        const long before = minorFaultsOfThisThread();
        writeEveryPage(block, kBlockBytes);
        const long faults = minorFaultsOfThisThread() - before;
        munmap(block, kBlockBytes);
        if (c.prefaulted)
            EXPECT_LT(faults, pages / 16) << c.name << ": " << pages << " pages written";
        else
            EXPECT_GE(faults, pages / 2) << c.name << ": the count sees a fault a page written";
    }
}

}  // namespace
