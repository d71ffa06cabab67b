#include "attribute_index.h"

#include <algorithm>

namespace d3dx {

void AttributeIndex::runsOf(const std::vector<DWORD>& attributes, DWORD attribute, const Run** begin,
                            const Run** end) {
    auto byAttributeThenFace = [](const Run& a, const Run& b) {
        return a.attribute < b.attribute || (a.attribute == b.attribute && a.firstFace < b.firstFace);
    };
    if (!runsKnown_) {
        runs_.clear();
        for (uint32_t f = 0; f < attributes.size();) {
            uint32_t first = f;
            while (f < attributes.size() && attributes[f] == attributes[first]) ++f;
            runs_.push_back({attributes[first], first, f - first});
        }
        // faces sorted by attribute give their runs in order already
        if (!std::is_sorted(runs_.begin(), runs_.end(), byAttributeThenFace))
            std::sort(runs_.begin(), runs_.end(), byAttributeThenFace);
        runsKnown_ = true;
    }
    auto range = std::equal_range(runs_.begin(), runs_.end(), Run{attribute, 0, 0},
                                  [](const Run& a, const Run& b) { return a.attribute < b.attribute; });
    *begin = runs_.data() + (range.first - runs_.begin());
    *end = runs_.data() + (range.second - runs_.begin());
}

void AttributeIndex::tableEntriesOf(const std::vector<D3DXATTRIBUTERANGE>& table, DWORD attribute,
                                    const uint32_t** begin, const uint32_t** end) {
    auto idOf = [&](uint32_t position) { return table[position].AttribId; };
    if (!tableKnown_) {
        entries_.resize(table.size());
        for (uint32_t i = 0; i < entries_.size(); ++i) entries_[i] = i;
        auto byIdThenPosition = [&](uint32_t a, uint32_t b) { return idOf(a) < idOf(b) || (idOf(a) == idOf(b) && a < b); };
        if (!std::is_sorted(entries_.begin(), entries_.end(), byIdThenPosition))
            std::sort(entries_.begin(), entries_.end(), byIdThenPosition);
        tableKnown_ = true;
    }
    auto first = std::partition_point(entries_.begin(), entries_.end(), [&](uint32_t p) { return idOf(p) < attribute; });
    auto last = std::partition_point(first, entries_.end(), [&](uint32_t p) { return idOf(p) == attribute; });
    *begin = entries_.data() + (first - entries_.begin());
    *end = entries_.data() + (last - entries_.begin());
}

}  // namespace d3dx
