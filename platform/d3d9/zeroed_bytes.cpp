#include "d3d9/zeroed_bytes.h"

#include <cstdlib>
#include <new>

#include "kernel/process_heap.h"

namespace plat::d3d9 {

// Memory of its own per block would be mapped and unmapped with every buffer, faulting its
// pages in again each time; the allocator keeps freed memory for the next buffer instead.
ZeroedBytes::ZeroedBytes(size_t size) : size_(size) {
    data_ = static_cast<unsigned char*>(std::calloc(size ? size : 1, 1));
    if (!data_) throw std::bad_alloc();
    kernel::noteLargeBlockTaken(size_);
}

ZeroedBytes::~ZeroedBytes() {
    std::free(data_);
    kernel::noteLargeBlockFreed(size_);
}

}  // namespace plat::d3d9
