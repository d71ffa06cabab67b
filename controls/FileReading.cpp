/*
 * Reads file contents through ReadFile, looping until the requested count arrives, and turns a
 * failed read's error code into a message box. readWholeFile opens the file, hands it to readRest
 * from offset 0 and closes the handle on both outcomes; a failed ReadFile still reaches
 * reportReadError through readExactly.
 */
#include "FileReading.h"

#include <new>

#include "Diagnostics.h"

void reportReadError(DWORD code) {
    switch (code) {
        case 8: ShowErrorBox("Error Not Enough Memory"); break;
        case 38: ShowErrorBox("Error Handle EOF"); break;
        case 109: ShowErrorBox("Error Broken Pipe"); break;
        case 122: ShowErrorBox("Error Insufficient Buffer"); break;
        case 234: ShowErrorBox("Error More Data"); break;
        case 1784: ShowErrorBox("Error Invalid User Buffer"); break;
        default: break;
    }
}

bool readExactly(HANDLE file, BYTE* buffer, uint32_t size) {
    uint32_t done = 0;
    while (done < size) {
        DWORD got = 0;
        if (!ReadFile(file, buffer + done, size - done, &got, nullptr)) {
            reportReadError(GetLastError());
            return false;
        }
        // ReadFile may return fewer bytes than asked, so the loop continues; a successful read of
        // zero bytes means the file ended, which gives false without a box.
        if (got == 0) return false;
        done += got;
    }
    return true;
}

bool readRest(HANDLE file, uint32_t done, std::vector<BYTE>* rest) {
    const DWORD fileSize = GetFileSize(file, nullptr);
    if (fileSize == INVALID_FILE_SIZE || fileSize < done) return false;
    try {
        rest->resize(fileSize - done);
    } catch (const std::bad_alloc&) {
        return false;
    }
    // Reads from the current file position, so the caller must already have read the first `done`
    // bytes: done 54 of a 1000-byte file leaves 946 bytes to read.
    return readExactly(file, rest->data(), static_cast<uint32_t>(rest->size()));
}

bool readWholeFile(const char* path, std::vector<BYTE>* bytes) {
    HANDLE file = CreateFileA(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL,
                              nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    const bool read = readRest(file, 0, bytes);
    CloseHandle(file);
    return read;
}
