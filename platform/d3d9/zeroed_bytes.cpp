#include "d3d9/zeroed_bytes.h"

#include <sys/mman.h>

#include <cstdlib>
#include <new>

namespace plat::d3d9 {

namespace {

// Below this the allocator's own zeroed memory serves; above it a mapping of its own.
constexpr size_t kMappedFrom = size_t(1) << 20;

}  // namespace

ZeroedBytes::ZeroedBytes(size_t size) : size_(size) {
    if (size >= kMappedFrom) {
        void* block = mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (block == MAP_FAILED) throw std::bad_alloc();
#ifdef MADV_HUGEPAGE
        madvise(block, size, MADV_HUGEPAGE);  // advice only: without it the block is the same
#endif
        data_ = static_cast<unsigned char*>(block);
        mapped_ = true;
        return;
    }
    data_ = static_cast<unsigned char*>(std::calloc(size ? size : 1, 1));
    if (!data_) throw std::bad_alloc();
}

ZeroedBytes::~ZeroedBytes() {
    if (mapped_)
        munmap(data_, size_);
    else
        std::free(data_);
}

}  // namespace plat::d3d9
