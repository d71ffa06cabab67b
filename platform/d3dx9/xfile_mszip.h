// MSZip compression of the body of "tzip" and "bzip" X files.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

namespace xfile {

// data/size: the bytes after the 16-byte header. Fails on any framing or inflate error.
bool msZipDecompress(const uint8_t* data, size_t size, std::vector<uint8_t>& out);
// Produces the bytes that follow the header for a body of the given size.
bool msZipCompress(const uint8_t* data, size_t size, std::vector<uint8_t>& out);

}  // namespace xfile
