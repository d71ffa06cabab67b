// The newest copies of points, oldest first, up to a limit: a ring in one
// block, so that a full ring takes a new copy in place of its oldest one.
#pragma once
#include <cstddef>
#include <vector>

#include "PointRecord.h"

class PointRing {
public:
    size_t size() const { return count; }
    bool empty() const { return count == 0; }
    const PointRecord& front() const { return slots[head]; }
    const PointRecord& back() const { return slots[(head + count - 1) % slots.size()]; }

    // Appends the copy; the oldest ones go first so that at most limit stay.
    void push(const PointRecord& point, size_t limit);
    void popFront();
    // Drops the oldest copies beyond limit.
    void trimTo(size_t limit);

private:
    std::vector<PointRecord> slots;  // the block keeps its size when copies go
    size_t head = 0;
    size_t count = 0;
};
