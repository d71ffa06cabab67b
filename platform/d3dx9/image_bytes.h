// Little-endian field access and channel scaling shared by the image decoders.
#pragma once
#include <cstdint>

namespace image {

inline uint16_t le16(const uint8_t* p) { return uint16_t(p[0] | p[1] << 8); }
inline uint32_t le32(const uint8_t* p) {
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

// A channel described by a bit mask: where it sits and how to widen it to 8 bits.
struct MaskChannel {
    uint32_t mask = 0;
    uint32_t shift = 0;
    uint32_t max = 0;

    explicit MaskChannel(uint32_t m) : mask(m) {
        if (!m) return;
        while (!((m >> shift) & 1)) ++shift;
        uint64_t top = uint64_t(m) >> shift;
        // only the contiguous run of low bits counts
        max = 0;
        while (top & 1) {
            max = (max << 1) | 1;
            top >>= 1;
        }
    }
    uint8_t operator()(uint32_t pixel, uint8_t absent) const {
        if (!max) return absent;
        uint64_t v = (pixel >> shift) & max;
        return uint8_t((v * 255 + max / 2) / max);
    }
};

}  // namespace image
