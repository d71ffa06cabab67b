// A GL buffer the device writes through a lasting mapping, for data GL reads once
// (gathered draws). It is used in segments in turn, and a segment is written again
// only after GL has finished the draws that read it: writing neither waits for GL
// nor makes it allocate or copy.
#pragma once
#include <cstddef>

#include "d3d9/gl_api.h"

namespace plat::d3d9 {

class StreamingBuffer {
public:
    // Large, because each move to the next segment places a fence, and a fence makes a
    // software GL end its scene and wake every rasteriser thread: a frame of a few
    // thousand gathered draws crosses one or two segments, not dozens.
    static constexpr size_t kSegmentBytes = 4u << 20;
    static constexpr int kSegmentCount = 4;

    StreamingBuffer() = default;
    StreamingBuffer(const StreamingBuffer&) = delete;
    StreamingBuffer& operator=(const StreamingBuffer&) = delete;
    ~StreamingBuffer() { release(); }

    // Whether the buffer is there (made at the first call).
    bool ready() { return mapped_ || (!failed_ && create()); }
    // Room for `bytes` (at most one segment) at the write position, moving on to the
    // next segment when the current one has too little. False when GL gave no buffer.
    bool reserve(size_t bytes);
    // `bytes` of the reserved room from the next multiple of `alignment`: where to
    // write them, and their offset in the buffer.
    void* allot(size_t bytes, size_t alignment, GLintptr* offset);
    // Copies `bytes` into the reserved room the same way and gives their offset.
    GLintptr append(const void* data, size_t bytes, size_t alignment);
    GLuint id() const { return buffer_; }
    // Deletes the GL objects; the device's context must be current.
    void release();

private:
    bool create();
    void moveToNextSegment();

    GLuint buffer_ = 0;
    unsigned char* mapped_ = nullptr;
    bool failed_ = false;
    size_t head_ = 0;
    int segment_ = 0;
    GLsync fences_[kSegmentCount] = {};
};

}  // namespace plat::d3d9
