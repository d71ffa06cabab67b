// A block of bytes that starts zero. It comes from calloc, which hands out memory fresh from
// the system without clearing it again: a large buffer written whole right after (a loaded
// mesh's vertices) is then touched once, not twice. A large block starts on a page of its
// own, so that GL may use it in place (see BufferStorage).
#pragma once
#include <cstddef>

namespace plat::d3d9 {

class ZeroedBytes {
public:
    // Blocks of this size and more start on a page boundary.
    static constexpr size_t kPageAlignedFrom = 64 * 1024;

    // Throws std::bad_alloc when the memory cannot be had.
    explicit ZeroedBytes(size_t size);
    ~ZeroedBytes();
    ZeroedBytes(const ZeroedBytes&) = delete;
    ZeroedBytes& operator=(const ZeroedBytes&) = delete;

    unsigned char* data() { return data_; }
    const unsigned char* data() const { return data_; }
    size_t size() const { return size_; }
    bool pageAligned() const { return size_ >= kPageAlignedFrom; }

private:
    void* block_ = nullptr;  // as calloc gave it
    unsigned char* data_ = nullptr;
    size_t size_ = 0;
};

}  // namespace plat::d3d9
