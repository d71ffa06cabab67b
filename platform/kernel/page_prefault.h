// Memory about to be written whole, made present in one call rather than a page fault at a
// time: where taking a fault costs much (a virtual machine's), a large block fresh from the
// system fills in about half the time. Memory already present is left as it is.
#pragma once
#include <cstddef>

namespace plat::kernel {

// Blocks smaller than this are left to fault in as they are written.
constexpr size_t kPrefaultFromBytes = size_t(1) << 20;

// The system's page size.
size_t pageBytes();

// Makes the whole pages inside [start, start + bytes) present and writable. Does nothing where
// the kernel cannot.
void prefaultForWriting(void* start, size_t bytes);

}  // namespace plat::kernel
