// A mesh's faces and attribute-table entries looked up by attribute id. Worked out once from
// the attributes and the table, and kept until either changes, so that asking for each of
// many subsets in turn costs each subset's own size, not the whole mesh's.
#pragma once
#include <stdint.h>
#include <vector>

#include "d3dx9mesh.h"

namespace d3dx {

class AttributeIndex {
public:
    // A stretch of consecutive faces sharing one attribute.
    struct Run {
        DWORD attribute;
        uint32_t firstFace, faceCount;
    };

    // The attributes changed (or may be changing through a lock): the runs are worked out again.
    void attributesChanged() { runsKnown_ = false; }
    // The attribute table changed.
    void tableChanged() { tableKnown_ = false; }

    // The runs of the attribute in face order; begin == end when no face carries it.
    void runsOf(const std::vector<DWORD>& attributes, DWORD attribute, const Run** begin, const Run** end);
    // Positions in the table of the entries naming the attribute, in table order.
    void tableEntriesOf(const std::vector<D3DXATTRIBUTERANGE>& table, DWORD attribute, const uint32_t** begin,
                        const uint32_t** end);

private:
    std::vector<Run> runs_;          // by attribute, then face
    std::vector<uint32_t> entries_;  // table positions by attribute, then position
    bool runsKnown_ = false;
    bool tableKnown_ = false;
};

}  // namespace d3dx
