// Reading image files through the platform's file calls, with the boxes that
// name a failed read by its error code.
#pragma once
#include <windows.h>

#include <cstdint>
#include <vector>

// The box for a failed read's error code; codes without a text show nothing.
void reportReadError(DWORD code);
// Reads exactly `size` bytes; false when the file ends first or a read fails
// (the failure reported by its code).
bool readExactly(HANDLE file, BYTE* buffer, uint32_t size);
// The rest of an open file after its first `done` bytes, by the file's own size.
bool readRest(HANDLE file, uint32_t done, std::vector<BYTE>* rest);
// The whole file, read without a box; false when it cannot be opened or read.
bool readWholeFile(const char* path, std::vector<BYTE>* bytes);
