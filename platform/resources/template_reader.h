// Reads the little-endian fields of a resource template (menus, dialogs) within its
// size: a read past the end reads zero and leaves the reader failed for good.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace plat::resources {

class TemplateReader {
public:
    TemplateReader(const uint8_t* data, size_t size) : p_(data), size_(size) {}
    bool ok() const { return ok_; }
    size_t offset() const { return at_; }
    uint32_t u8() { return read(1); }
    uint32_t u16() { return read(2); }
    uint32_t u32() { return read(4); }
    int16_t s16() { return static_cast<int16_t>(read(2)); }
    // A NUL-terminated UTF-16 text; units above 0xFF become '?'.
    std::string text() {
        std::string s;
        for (;;) {
            uint32_t c = u16();
            if (!ok_ || c == 0) return s;
            s += c < 0x100 ? static_cast<char>(c) : '?';
        }
    }
    void alignTo4() {
        while (ok_ && at_ % 4) read(1);
    }
    void skip(size_t n) {
        if (n > size_ - at_) ok_ = false;
        else at_ += n;
    }
    std::vector<uint8_t> bytes(size_t n) {
        if (n > size_ - at_) {
            ok_ = false;
            return {};
        }
        std::vector<uint8_t> out(p_ + at_, p_ + at_ + n);
        at_ += n;
        return out;
    }

private:
    uint32_t read(int n) {
        if (!ok_ || size_ - at_ < static_cast<size_t>(n)) {
            ok_ = false;
            return 0;
        }
        uint32_t v = 0;
        for (int i = n - 1; i >= 0; --i) v = (v << 8) | p_[at_ + i];
        at_ += n;
        return v;
    }
    const uint8_t* p_;
    size_t size_;
    size_t at_ = 0;
    bool ok_ = true;
};

}  // namespace plat::resources
