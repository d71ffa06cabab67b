// MSZip compression of the body of "tzip" and "bzip" X files.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

namespace xfile {

// The most a compressed body may inflate to: real X files shrink a few times under
// deflate, a body that would grow past this is built to exhaust memory, not to be read.
size_t msZipInflateLimit(size_t compressedSize);

// data/size: the bytes after the 16-byte header. Fails on any framing or inflate error,
// and when the output would pass limit bytes.
bool msZipDecompress(const uint8_t* data, size_t size, std::vector<uint8_t>& out, size_t limit);
// Produces the bytes that follow the header for a body of the given size.
bool msZipCompress(const uint8_t* data, size_t size, std::vector<uint8_t>& out);

}  // namespace xfile
