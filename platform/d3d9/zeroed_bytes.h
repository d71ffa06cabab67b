// A block of bytes that starts zero. A large block comes straight from the system, zero
// already (no pass clears it), and is offered transparent huge pages, so that a buffer of many
// megabytes is first touched in a few page faults rather than one per 4 KB page: on a virtual
// machine each fault costs tens of microseconds.
#pragma once
#include <cstddef>

namespace plat::d3d9 {

class ZeroedBytes {
public:
    // Throws std::bad_alloc when the memory cannot be had.
    explicit ZeroedBytes(size_t size);
    ~ZeroedBytes();
    ZeroedBytes(const ZeroedBytes&) = delete;
    ZeroedBytes& operator=(const ZeroedBytes&) = delete;

    unsigned char* data() { return data_; }
    const unsigned char* data() const { return data_; }
    size_t size() const { return size_; }

private:
    unsigned char* data_ = nullptr;
    size_t size_ = 0;
    bool mapped_ = false;
};

}  // namespace plat::d3d9
