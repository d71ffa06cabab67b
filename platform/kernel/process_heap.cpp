#include "kernel/process_heap.h"

#include <malloc.h>
#include <sys/mman.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace plat::kernel {

namespace {

// Blocks below this come from the heap; larger ones are mapped and unmapped on their own.
const size_t kLargestHeapBlock = size_t(32) << 20;
// The heap grows by at least this much at a time, and keeps as much of it free before
// giving any back.
const size_t kHeapReserve = size_t(256) << 20;
const uintptr_t kLargePage = uintptr_t(2) << 20;

bool findHeap(uintptr_t* start, uintptr_t* end) {
    FILE* maps = std::fopen("/proc/self/maps", "r");
    if (!maps) return false;
    char line[512];
    bool found = false;
    // Marked in part, the heap shows as several entries, one after the other.
    while (std::fgets(line, sizeof line, maps)) {
        unsigned long from = 0, to = 0;
        if (std::strstr(line, "[heap]") && std::sscanf(line, "%lx-%lx", &from, &to) == 2) {
            if (!found) *start = from;
            *end = to;
            found = true;
        }
    }
    std::fclose(maps);
    return found;
}

// Filling a freshly loaded mesh's arrays touches tens of megabytes of new memory; in pages
// of 4 KB each one is a fault of its own, costly on virtual machines, while pages of 2 MB
// take one fault for 512 of them. The heap is grown once by its reserve and the whole of it
// marked as preferring large pages, where the system offers them (a hint it may ignore).
void preferLargePages() {
    void* grower = std::malloc(kLargestHeapBlock - 4096);
    std::free(grower);
    uintptr_t start = 0, end = 0;
    if (!grower || !findHeap(&start, &end)) return;
    start = (start + kLargePage - 1) & ~(kLargePage - 1);
    end &= ~(kLargePage - 1);
    if (end > start) madvise(reinterpret_cast<void*>(start), end - start, MADV_HUGEPAGE);
}

}  // namespace

void prepareProcessHeap() {
    static const bool prepared = [] {
        // Kept, not returned at each free: the software rasteriser takes megabytes for each
        // frame's scene and frees them when the frame is drawn, and a mesh's open frees and
        // takes as much again; returned, that memory would be faulted in afresh every time.
        mallopt(M_MMAP_THRESHOLD, static_cast<int>(kLargestHeapBlock));
        mallopt(M_TOP_PAD, static_cast<int>(kHeapReserve));
        mallopt(M_TRIM_THRESHOLD, static_cast<int>(2 * kHeapReserve));
        preferLargePages();
        return true;
    }();
    (void)prepared;
}

}  // namespace plat::kernel
