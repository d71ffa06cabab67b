// How the process heap takes memory from the system and gives it back.
//
// The settings are the program's own: its entry makes them once, before it allocates much;
// tests and benchmarks that mean to behave as the program does ask for them too. Nothing in
// the layer makes them on its own.
//
// Whatever the settings, freed memory stays with the heap until it is handed back. The layer
// notes its large blocks (a mesh's buffers, the bytes of a file it writes), and once enough of
// them has been freed, hands the heap's unused memory back at a point where nobody waits: after
// a frame has been shown, or when the program waits for input.
#pragma once
#include <cstddef>

namespace plat::kernel {

// Only the first call acts.
void prepareProcessHeap();

// Blocks smaller than this are not noted.
constexpr size_t kLargeBlockBytes = size_t(1) << 20;
// When the large blocks held have shrunk by this much since their peak, the heap's unused
// memory is handed back.
constexpr size_t kHandBackAfterBytes = size_t(32) << 20;

// A block the layer keeps for a while (a buffer's bytes) was taken or freed.
void noteLargeBlockTaken(size_t bytes);
void noteLargeBlockFreed(size_t bytes);
// Work took `bytes` of the heap for a while and has freed them all again (a file written).
void noteTransientBlock(size_t bytes);

// Whether memory noted freed waits to be handed back at the next settling point.
bool heapHandBackDue();
// Called where nobody waits: hands the heap's unused memory back to the system when it is due.
// True when it did.
bool settleHeap();

}  // namespace plat::kernel
