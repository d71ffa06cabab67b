// Reading the plain files the program names: opened without waiting on what is not a
// file (a FIFO's open would wait for a writer for ever), refused unless a regular file,
// and read or written whole through one loop.
#pragma once
#include <sys/types.h>

#include <cstddef>

namespace plat::kernel {

// A descriptor of the regular file at the host path, opened with `flags` (O_RDONLY,
// O_RDWR, O_CREAT ...; close-on-exec is added) and `mode` for a file made here; -1 with
// errno set when it cannot be opened, or EACCES when it is a folder, FIFO, device or socket.
int openPlainFile(const char* hostPath, int flags, mode_t mode = 0666);

// Reads until `size` bytes are in or the file ends; the count read. A failed read
// stops early with `*error` (when given) set to its errno, else to 0.
size_t readUpTo(int fd, void* to, size_t size, int* error = nullptr);
// Whether all `size` bytes were read.
bool readAll(int fd, void* to, size_t size);
// Writes every byte, or stops with `*error` set (ENOSPC when the disk took none).
size_t writeUpTo(int fd, const void* from, size_t size, int* error = nullptr);

}  // namespace plat::kernel
