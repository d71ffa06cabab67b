// Reading a whole file named by the program (a Windows-style path) for D3DX loaders,
// and the D3DX results the loaders give.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "windows.h"

namespace d3dxfile {

// "Invalid data": the file is missing, unreadable or not what it claims to be.
constexpr HRESULT kInvalidData = HRESULT(0x88760B59L);
constexpr HRESULT kInvalidCall = HRESULT(0x8876086CL);

// False when the file cannot be opened or read, or holds more bytes than the in-memory
// loaders' UINT size can count.
bool readFileBytes(const char* path, std::vector<uint8_t>& out);

// The host file system's path for a platform path (separators, drive, letter case).
std::string hostPath(const char* path);

}  // namespace d3dxfile
