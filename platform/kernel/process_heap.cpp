#include "kernel/process_heap.h"

#include <malloc.h>

namespace plat::kernel {

namespace {

// Blocks below this come from the heap; larger ones are mapped and unmapped on their own.
const size_t kLargestHeapBlock = size_t(32) << 20;
// Free memory at the heap's top beyond this goes back to the system at once.
const size_t kKeptAtTop = 2 * kLargestHeapBlock;

// The large blocks the layer holds, and the most it held since memory was last handed back.
size_t heldBytes = 0;
size_t peakHeldBytes = 0;

}  // namespace

void prepareProcessHeap() {
    static const bool prepared = [] {
        // From the first allocation on, a mesh's arrays come from the heap, and what an open
        // frees on its way (the file's scene, the loaded copy of the mesh) serves the next
        // arrays of the same open, already in memory, instead of being mapped afresh and
        // faulted in a page at a time. The allocator would raise its mapping threshold the
        // same way, but only after the first such block had been freed.
        mallopt(M_MMAP_THRESHOLD, static_cast<int>(kLargestHeapBlock));
        mallopt(M_TRIM_THRESHOLD, static_cast<int>(kKeptAtTop));
        return true;
    }();
    (void)prepared;
}

void noteLargeBlockTaken(size_t bytes) {
    if (bytes < kLargeBlockBytes) return;
    heldBytes += bytes;
    if (heldBytes > peakHeldBytes) peakHeldBytes = heldBytes;
}

void noteLargeBlockFreed(size_t bytes) {
    if (bytes < kLargeBlockBytes) return;
    heldBytes = bytes < heldBytes ? heldBytes - bytes : 0;
}

void noteTransientBlock(size_t bytes) {
    noteLargeBlockTaken(bytes);
    noteLargeBlockFreed(bytes);
}

bool heapHandBackDue() { return peakHeldBytes - heldBytes >= kHandBackAfterBytes; }

bool settleHeap() {
    if (!heapHandBackDue()) return false;
    // Blocks freed and taken again at the same rate (a mesh's device copy, made anew at every
    // edit) leave the peak where it was: only memory the program stopped using goes back.
    peakHeldBytes = heldBytes;
    malloc_trim(0);
    return true;
}

}  // namespace plat::kernel
