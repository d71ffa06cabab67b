// C runtime streams on files opened through the platform, so that what is not a plain
// file is refused before anything is read from it or written to it: a folder, a FIFO
// (whose opening alone would wait for a writer for ever), a device or a socket.
#pragma once
#include <cstdio>

// A binary stream reading the plain file `path`, or null.
std::FILE* OpenFileForReading(const char* path);
// A text stream appending to the plain file `name`, made when missing; null when the
// name is a symbolic link (which is not followed) or anything but a plain file.
std::FILE* OpenLogForAppending(const char* name);
