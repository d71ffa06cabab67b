#include "EdgeKeySet.h"

#include <algorithm>

size_t EdgeKeySet::slotOf(uint64_t key) const {
    // Fibonacci hashing: the high bits of the product spread neighbouring keys.
    const uint64_t mixed = key * 0x9E3779B97F4A7C15ull;
    return static_cast<size_t>(mixed ^ (mixed >> 29)) & (slots.size() - 1);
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
