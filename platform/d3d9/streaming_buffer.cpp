#include "d3d9/streaming_buffer.h"

#include <cstring>

namespace plat::d3d9 {

namespace {

constexpr GLbitfield kMapping = GL_MAP_WRITE_BIT | GL_MAP_PERSISTENT_BIT | GL_MAP_COHERENT_BIT;
constexpr size_t kBufferBytes = StreamingBuffer::kSegmentBytes * StreamingBuffer::kSegmentCount;

void waitFor(GLsync fence) {
    GLenum result;
    do {
        result = glClientWaitSync(fence, GL_SYNC_FLUSH_COMMANDS_BIT, 1000000000u);
    } while (result == GL_TIMEOUT_EXPIRED);
    glDeleteSync(fence);
}

}  // namespace

bool StreamingBuffer::create() {
    glCreateBuffers(1, &buffer_);
    glNamedBufferStorage(buffer_, static_cast<GLsizeiptr>(kBufferBytes), nullptr, kMapping);
    mapped_ = static_cast<unsigned char*>(
        glMapNamedBufferRange(buffer_, 0, static_cast<GLsizeiptr>(kBufferBytes), kMapping));
    if (!mapped_) {
        release();
        failed_ = true;
        return false;
    }
    head_ = 0;
    segment_ = 0;
    return true;
}

void StreamingBuffer::release() {
    for (GLsync& fence : fences_) {
        if (fence) glDeleteSync(fence);
        fence = nullptr;
    }
    if (mapped_) glUnmapNamedBuffer(buffer_);
    mapped_ = nullptr;
    if (buffer_) glDeleteBuffers(1, &buffer_);
    buffer_ = 0;
}

// The draws that read the segment being left are all issued: its fence passes when
// they are done.
void StreamingBuffer::moveToNextSegment() {
    fences_[segment_] = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
    segment_ = (segment_ + 1) % kSegmentCount;
    if (fences_[segment_]) {
        waitFor(fences_[segment_]);
        fences_[segment_] = nullptr;
    }
    head_ = static_cast<size_t>(segment_) * kSegmentBytes;
}

bool StreamingBuffer::reserve(size_t bytes) {
    if (bytes > kSegmentBytes || !ready()) return false;
    if (head_ + bytes > static_cast<size_t>(segment_ + 1) * kSegmentBytes) moveToNextSegment();
    return true;
}

void* StreamingBuffer::allot(size_t bytes, size_t alignment, GLintptr* offset) {
    head_ = (head_ + alignment - 1) / alignment * alignment;
    *offset = static_cast<GLintptr>(head_);
    void* room = mapped_ + head_;
    head_ += bytes;
    return room;
}

GLintptr StreamingBuffer::append(const void* data, size_t bytes, size_t alignment) {
    GLintptr offset = 0;
    memcpy(allot(bytes, alignment, &offset), data, bytes);
    return offset;
}

}  // namespace plat::d3d9

