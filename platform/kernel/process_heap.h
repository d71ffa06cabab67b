// How the process heap takes memory from the system, set once before the program
// allocates much: the platform's own heap keeps freed memory for the process and
// backs large heaps with large pages, and so does this one.
#pragma once

namespace plat::kernel {

// Safe to call more than once and from any start-up path; only the first call acts.
void prepareProcessHeap();

}  // namespace plat::kernel
