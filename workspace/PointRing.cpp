#include "PointRing.h"

#include <algorithm>

void PointRing::push(const PointRecord& point, size_t limit) {
    if (limit == 0) {
        head = count = 0;
        return;
    }
    trimTo(limit - 1);
    if (count < slots.size()) {
        slots[(head + count) % slots.size()] = point;
        ++count;
        return;
    }
    // The block is full: lay the copies out from its start and grow it.
    std::rotate(slots.begin(), slots.begin() + static_cast<std::ptrdiff_t>(head), slots.end());
    head = 0;
    slots.push_back(point);
    ++count;
}

void PointRing::popFront() {
    if (count == 0) return;
    head = (head + 1) % slots.size();
    --count;
    if (count == 0) head = 0;
}

void PointRing::trimTo(size_t limit) {
    while (count > limit) popFront();
}
