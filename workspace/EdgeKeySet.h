// The set of edge keys a pane has stored, for telling a repeated edge at once:
// open addressing in one block, kept across clears so that the next mesh's
// edges reuse the memory of the last one's.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

class EdgeKeySet {
public:
    // True when the key was not in the set and is now.
    bool insert(uint64_t key);
    void clear();
    size_t size() const { return count; }

private:
    static constexpr uint64_t kEmpty = ~static_cast<uint64_t>(0);
    size_t slotOf(uint64_t key) const;
    void grow();

    std::vector<uint64_t> slots;  // a power of two of them, or none
    size_t count = 0;
    bool holdsEmptyKey = false;  // the key that marks an empty slot is kept here
};
