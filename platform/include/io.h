// C runtime names that join the platform's file handles to C runtime descriptors and streams.
#pragma once
#include <stdint.h>
#include <stdio.h>

#ifndef _O_RDONLY
#define _O_RDONLY 0x0000
#define _O_WRONLY 0x0001
#define _O_RDWR 0x0002
#define _O_APPEND 0x0008
#define _O_TEXT 0x4000
#define _O_BINARY 0x8000
#endif

#ifdef __cplusplus
extern "C" {
#endif

// A descriptor that takes over the open file behind `handle`: the handle is no longer
// valid, and closing the descriptor (or a stream made on it) closes the file. -1 when
// the handle is no open file.
int _open_osfhandle(intptr_t handle, int flags);
int _close(int descriptor);
// A stream on a descriptor; the mode's 't' and 'b' make no difference here.
FILE* _fdopen(int descriptor, const char* mode);

#ifdef __cplusplus
}
#endif
