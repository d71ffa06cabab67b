#include "PointRing.h"

#include <utility>

void PointRing::push(const PointRecord& point, size_t limit) {
    if (limit == 0) {
        head = count = 0;
        return;
    }
    trimTo(limit - 1);
    if (count == capacity()) {
        straighten();
        std::unique_ptr<PointRecord[]> block(new PointRecord[kBlockSize]);
        blocks.push_back(std::move(block));
    }
    slot((head + count) % capacity()) = point;
    ++count;
}

void PointRing::popFront() {
    if (count == 0) return;
    head = (head + 1) % capacity();
    --count;
    if (count == 0) head = 0;
}

void PointRing::trimTo(size_t limit) {
    while (count > limit) popFront();
}

void PointRing::straighten() {
    if (head == 0) return;
    // Only after pops of a full ring: rare, so a plain copy will do.
    std::vector<PointRecord> inOrder;
    inOrder.reserve(count);
    for (size_t k = 0; k < count; ++k) inOrder.push_back(slot((head + k) % capacity()));
    for (size_t k = 0; k < count; ++k) slot(k) = inOrder[k];
    head = 0;
}
