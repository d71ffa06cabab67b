#include "kernel/page_prefault.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>

#ifndef MADV_POPULATE_WRITE
#define MADV_POPULATE_WRITE 23
#endif

namespace plat::kernel {

size_t pageBytes() {
    static const size_t bytes = [] {
        const long page = sysconf(_SC_PAGESIZE);
        return page > 0 ? static_cast<size_t>(page) : size_t(4096);
    }();
    return bytes;
}

void prefaultForWriting(void* start, size_t bytes) {
    if (bytes < kPrefaultFromBytes) return;
    static bool kernelCan = true;
    if (!kernelCan) return;
    const uintptr_t page = pageBytes();
    const uintptr_t first = (reinterpret_cast<uintptr_t>(start) + page - 1) & ~(page - 1);
    const uintptr_t end = (reinterpret_cast<uintptr_t>(start) + bytes) & ~(page - 1);
    if (end <= first) return;
    // Kernels before 5.14 do not know the advice; it is only ever a saving.
    if (madvise(reinterpret_cast<void*>(first), end - first, MADV_POPULATE_WRITE) != 0 && errno == EINVAL)
        kernelCan = false;
}

}  // namespace plat::kernel
