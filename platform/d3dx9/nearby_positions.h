// Pairs of vertices whose positions lie within an epsilon of each other.
#pragma once
#include <stdint.h>

#include <functional>

namespace d3dx {

// Calls visit(a, b) for every pair of distinct vertices whose positions (three floats at
// positions + v * stride) differ by at most epsilon in each component; epsilon 0 means equal.
// Vertices with a NaN coordinate match nothing.
void forEachNearPair(const unsigned char* positions, uint32_t stride, uint32_t count, float epsilon,
                     const std::function<void(uint32_t, uint32_t)>& visit);

}  // namespace d3dx
