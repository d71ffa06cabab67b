#include "d3d9/zeroed_bytes.h"

#include <cstdint>
#include <cstdlib>
#include <new>

#include "kernel/page_prefault.h"
#include "kernel/process_heap.h"

namespace plat::d3d9 {

// Memory of its own per block would be mapped and unmapped with every buffer, faulting its
// pages in again each time; the allocator keeps freed memory for the next buffer instead.
// calloc has no aligned form: a large block asks for a page more and starts at the first
// page boundary inside.
ZeroedBytes::ZeroedBytes(size_t size) : size_(size) {
    const size_t page = kernel::pageBytes();
    const size_t slack = pageAligned() ? page - 1 : 0;
    if (size > SIZE_MAX - slack) throw std::bad_alloc();
    block_ = std::calloc(size ? size + slack : 1, 1);
    if (!block_) throw std::bad_alloc();
    const uintptr_t start = reinterpret_cast<uintptr_t>(block_);
    data_ = reinterpret_cast<unsigned char*>(slack ? (start + slack) & ~uintptr_t(page - 1) : start);
    // A buffer's bytes are written whole right after (a mesh's vertices, a copy of them).
    kernel::prefaultForWriting(data_, size_);
    kernel::noteLargeBlockTaken(size_);
}

ZeroedBytes::~ZeroedBytes() {
    std::free(block_);
    kernel::noteLargeBlockFreed(size_);
}

}  // namespace plat::d3d9
