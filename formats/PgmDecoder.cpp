#include "PgmDecoder.h"

namespace {

const int64_t kMaxPixels = int64_t(1) << 26;

bool isWhiteSpace(uint8_t c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f'; }
bool isDigit(uint8_t c) { return c >= '0' && c <= '9'; }

// Walks the bytes of the file; never reads at or past `end`.
class PgmCursor {
public:
    PgmCursor(const uint8_t* data, size_t size) : p_(data), end_(data + size) {}

    // Skips white space and comments (from '#' to the next line feed).
    void skipSeparators() {
        while (p_ < end_) {
            if (isWhiteSpace(*p_)) {
                ++p_;
            } else if (*p_ == '#') {
                while (p_ < end_ && *p_ != '\n') ++p_;
            } else {
                return;
            }
        }
    }
    // A decimal number after separators; false when there is none or it
    // exceeds `largest`.
    bool number(uint32_t largest, uint32_t* value) {
        skipSeparators();
        if (p_ == end_ || !isDigit(*p_)) return false;
        uint64_t v = 0;
        while (p_ < end_ && isDigit(*p_)) {
            v = v * 10 + (*p_++ - '0');
            if (v > largest) return false;
        }
        *value = static_cast<uint32_t>(v);
        return true;
    }
    bool atEnd() const { return p_ == end_; }
    size_t left() const { return static_cast<size_t>(end_ - p_); }
    const uint8_t* position() const { return p_; }
    void skip(size_t count) { p_ += count; }

private:
    const uint8_t* p_;
    const uint8_t* end_;
};

uint8_t scaled(uint32_t sample, uint32_t maxval) {
    if (sample > maxval) sample = maxval;
    return static_cast<uint8_t>((uint64_t(sample) * 255 + maxval / 2) / maxval);
}

ImageReadStatus readBinarySamples(PgmCursor& cursor, uint32_t maxval, GreyPixels* image) {
    const size_t sampleBytes = maxval > 255 ? 2 : 1;
    // Exactly one white-space character ends the header.
    if (cursor.atEnd() || !isWhiteSpace(*cursor.position()))
        return imageRefused(ImageReadFailure::BadHeader, "the maximum value is not followed by white space");
    cursor.skip(1);
    if (image->grey.size() > cursor.left() / sampleBytes)
        return imageRefused(ImageReadFailure::Truncated, "the file ends before its last pixel");
    const uint8_t* in = cursor.position();
    for (size_t i = 0; i < image->grey.size(); ++i, in += sampleBytes) {
        const uint32_t sample = sampleBytes == 2 ? uint32_t(in[0] << 8 | in[1]) : in[0];
        image->grey[i] = scaled(sample, maxval);
    }
    return imageRead();
}

ImageReadStatus readPlainSamples(PgmCursor& cursor, uint32_t maxval, GreyPixels* image) {
    for (uint8_t& pixel : image->grey) {
        uint32_t sample = 0;
        cursor.skipSeparators();
        if (cursor.atEnd()) return imageRefused(ImageReadFailure::Truncated, "the file ends before its last pixel");
        if (!cursor.number(65535, &sample))
            return imageRefused(ImageReadFailure::BadHeader, "a pixel value is not a number from 0 to 65535");
        pixel = scaled(sample, maxval);
    }
    return imageRead();
}

}  // namespace

ImageReadStatus decodePgmFile(const uint8_t* data, size_t size, GreyPixels* image) {
    if (size < 2 || data[0] != 'P' || (data[1] != '2' && data[1] != '5'))
        return imageRefused(ImageReadFailure::BadMagic, "the file does not begin with \"P2\" or \"P5\"");
    const bool plain = data[1] == '2';
    PgmCursor cursor(data + 2, size - 2);
    if (!cursor.atEnd() && !isWhiteSpace(*cursor.position()) && *cursor.position() != '#')
        return imageRefused(ImageReadFailure::BadMagic, "the file does not begin with \"P2\" or \"P5\"");
    uint32_t width = 0, height = 0, maxval = 0;
    if (!cursor.number(0x7FFFFFFF, &width) || !cursor.number(0x7FFFFFFF, &height))
        return imageRefused(ImageReadFailure::BadHeader, "the header does not give the width and height");
    if (width == 0 || height == 0) return imageRefused(ImageReadFailure::BadHeader, "the image has no pixels");
    if (!cursor.number(65535, &maxval) || maxval == 0)
        return imageRefused(ImageReadFailure::BadHeader, "the maximum value is not a number from 1 to 65535");
    if (int64_t(width) * height > kMaxPixels) return imageRefused(ImageReadFailure::TooLarge, "the image is too large");

    GreyPixels decoded;
    decoded.width = static_cast<int32_t>(width);
    decoded.height = static_cast<int32_t>(height);
    // The sizes are checked against the bytes left before the pixels are allocated.
    const uint64_t pixels = uint64_t(width) * height;
    const uint64_t leastBytes = plain ? 2 * pixels - 1 : pixels * (maxval > 255 ? 2 : 1);
    if (leastBytes > cursor.left())
        return imageRefused(ImageReadFailure::Truncated, "the file ends before its last pixel");
    decoded.grey.resize(static_cast<size_t>(pixels));
    const ImageReadStatus status =
        plain ? readPlainSamples(cursor, maxval, &decoded) : readBinarySamples(cursor, maxval, &decoded);
    if (!status.ok()) return status;
    *image = std::move(decoded);
    return imageRead();
}
