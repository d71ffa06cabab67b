// MSZip framing of compressed X files ("tzip", "bzip"). After the 16-byte header:
//   DWORD  size of the whole decompressed file, header included
//   blocks: WORD uncompressed size (at most 32 KB), WORD size of what follows,
//           "CK", raw deflate data ending in a final block.
// Every block inflates with the previous 32 KB of output as its history.
#include "xfile_mszip.h"

#include <zlib.h>

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "xfile_binary_format.h"

namespace xfile {
namespace {

uint16_t le16(const uint8_t* p) { return uint16_t(p[0] | p[1] << 8); }
uint32_t le32(const uint8_t* p) { return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24; }
void put16(std::vector<uint8_t>& v, uint32_t x) {
    v.push_back(uint8_t(x));
    v.push_back(uint8_t(x >> 8));
}
void put32(std::vector<uint8_t>& v, uint32_t x) {
    put16(v, x & 0xFFFF);
    put16(v, x >> 16);
}

class RawInflater {
public:
    RawInflater() { ok_ = inflateInit2(&z_, -15) == Z_OK; }
    ~RawInflater() {
        if (ok_) inflateEnd(&z_);
    }
    // Inflates one block into out (appending exactly expected bytes), using history.
    bool block(const uint8_t* in, size_t inSize, size_t expected, std::vector<uint8_t>& out) {
        if (!ok_ || inflateReset(&z_) != Z_OK) return false;
        size_t history = std::min(out.size(), kMsZipBlockLimit);
        if (history > 0 && inflateSetDictionary(&z_, out.data() + out.size() - history, uInt(history)) != Z_OK) return false;
        size_t start = out.size();
        out.resize(start + expected);
        z_.next_in = const_cast<Bytef*>(in);
        z_.avail_in = uInt(inSize);
        z_.next_out = out.data() + start;
        z_.avail_out = uInt(expected);
        int r = inflate(&z_, Z_FINISH);
        return r == Z_STREAM_END && z_.avail_out == 0;
    }

private:
    z_stream z_{};
    bool ok_ = false;
};

}  // namespace

size_t msZipInflateLimit(size_t compressedSize) {
    constexpr size_t kRatio = 32, kSmallBody = size_t(16) << 20;
    if (compressedSize > SIZE_MAX / kRatio) return SIZE_MAX;
    return std::max(kSmallBody, compressedSize * kRatio);
}

bool msZipDecompress(const uint8_t* data, size_t size, std::vector<uint8_t>& out, size_t limit) {
    out.clear();
    if (size < 4) return false;
    uint32_t total = le32(data);
    size_t pos = 4;
    RawInflater inflater;
    while (pos < size) {
        if (size - pos < 4) return false;
        size_t plain = le16(data + pos);
        size_t packed = le16(data + pos + 2);
        pos += 4;
        if (plain == 0 || plain > kMsZipBlockLimit || packed < 3 || packed > size - pos) return false;
        if (data[pos] != 'C' || data[pos + 1] != 'K') return false;
        // the declared total bounds the output, header included or not
        if (out.size() + plain > total || out.size() + plain > limit) return false;
        if (!inflater.block(data + pos + 2, packed - 2, plain, out)) return false;
        pos += packed;
    }
    return true;
}

bool msZipCompress(const uint8_t* data, size_t size, std::vector<uint8_t>& out) {
    out.clear();
    put32(out, uint32_t(size + kHeaderSize));
    z_stream z{};
    if (deflateInit2(&z, Z_BEST_COMPRESSION, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY) != Z_OK) return false;
    bool ok = true;
    std::vector<uint8_t> packed;
    for (size_t pos = 0; pos < size && ok; pos += kMsZipBlockLimit) {
        size_t plain = std::min(kMsZipBlockLimit, size - pos);
        ok = deflateReset(&z) == Z_OK;
        if (ok && pos > 0) {
            size_t history = std::min(pos, kMsZipBlockLimit);
            ok = deflateSetDictionary(&z, data + pos - history, uInt(history)) == Z_OK;
        }
        packed.resize(deflateBound(&z, uLong(plain)) + 16);
        z.next_in = const_cast<Bytef*>(data + pos);
        z.avail_in = uInt(plain);
        z.next_out = packed.data();
        z.avail_out = uInt(packed.size());
        ok = ok && deflate(&z, Z_FINISH) == Z_STREAM_END;
        size_t n = packed.size() - z.avail_out;
        ok = ok && n + 2 <= 0xFFFF;
        if (!ok) break;
        put16(out, uint32_t(plain));
        put16(out, uint32_t(n + 2));
        out.push_back('C');
        out.push_back('K');
        out.insert(out.end(), packed.begin(), packed.begin() + long(n));
    }
    deflateEnd(&z);
    return ok;
}

}  // namespace xfile
