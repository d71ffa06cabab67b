#include "PointRing.h"

void PointRing::push(const PointRecord& point, size_t limit) {
    if (limit == 0) {
        head = count = 0;
        return;
    }
    trimTo(limit - 1);
    if (count == capacity()) {
        straighten();
        blocks.emplace_back();
        blocks.back().reserve(kBlockSize);
    }
    put((head + count) % capacity(), point);
    ++count;
}

void PointRing::put(size_t at, const PointRecord& point) {
    std::vector<PointRecord>& block = blocks[at / kBlockSize];
    const size_t within = at % kBlockSize;
    if (within < block.size()) {
        block[within] = point;
        return;
    }
    // The ring fills a block's slots in order, so this is its next one.
    block.resize(within);
    block.push_back(point);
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
    for (size_t k = 0; k < count; ++k) put(k, inOrder[k]);
    head = 0;
}
