#include "EdgeKeySet.h"

#include <algorithm>

size_t EdgeKeySet::slotOf(uint64_t key) const {
    // A mesh names its edges face by face, and neighbouring faces share their
    // vertices: the edges from one vertex go to a run of 16 slots of their own,
    // so that the edges of one stretch of faces stay in a few cache lines.
    const uint64_t from = key >> 32, to = key & 0xFFFFFFFFu;
    return static_cast<size_t>((from << 4) + ((to * 0x9E3779B9u) >> 28 & 15)) & (slots.size() - 1);
}

bool EdgeKeySet::insert(uint64_t key) {
    if (key == kEmpty) {
        if (holdsEmptyKey) return false;
        holdsEmptyKey = true;
        ++count;
        return true;
    }
    // At most half full, so a probe ends soon at an empty slot.
    if (2 * (count + 1) > slots.size()) grow();
    const size_t mask = slots.size() - 1;
    for (size_t slot = slotOf(key);; slot = (slot + 1) & mask) {
        if (slots[slot] == key) return false;
        if (slots[slot] == kEmpty) {
            slots[slot] = key;
            ++count;
            return true;
        }
    }
}

void EdgeKeySet::clear() {
    if (count > 0) std::fill(slots.begin(), slots.end(), kEmpty);
    count = 0;
    holdsEmptyKey = false;
}

void EdgeKeySet::grow() {
    std::vector<uint64_t> old(std::max<size_t>(64, 2 * slots.size()), kEmpty);
    old.swap(slots);
    const size_t mask = slots.size() - 1;
    for (uint64_t key : old) {
        if (key == kEmpty) continue;
        size_t slot = slotOf(key);
        while (slots[slot] != kEmpty) slot = (slot + 1) & mask;
        slots[slot] = key;
    }
}
