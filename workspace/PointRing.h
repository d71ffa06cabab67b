// The newest copies of points, oldest first, up to a limit: a ring over blocks
// of copies, so that growing never moves the copies it holds and a full ring
// takes a new copy in place of its oldest one.
#pragma once
#include <cstddef>
#include <vector>

#include "PointRecord.h"

class PointRing {
public:
    size_t size() const { return count; }
    bool empty() const { return count == 0; }
    const PointRecord& front() const { return slot(head); }
    const PointRecord& back() const { return slot((head + count - 1) % capacity()); }

    // Appends the copy; the oldest ones go first so that at most limit stay.
    void push(const PointRecord& point, size_t limit);
    void popFront();
    // Drops the oldest copies beyond limit.
    void trimTo(size_t limit);

private:
    static const size_t kBlockSize = 1024;
    size_t capacity() const { return blocks.size() * kBlockSize; }
    const PointRecord& slot(size_t at) const { return blocks[at / kBlockSize][at % kBlockSize]; }
    void put(size_t at, const PointRecord& point);
    // Lays the copies out from the first slot, so that a block can be added after them.
    void straighten();

    // Each block has room for kBlockSize copies and holds those written so far:
    // a copy is made in its slot, never over a blank record made first.
    std::vector<std::vector<PointRecord>> blocks;  // kept when copies go
    size_t head = 0;
    size_t count = 0;
};
