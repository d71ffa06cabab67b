// Face order for a post-transform vertex cache.
#pragma once
#include <stdint.h>
#include <vector>

namespace d3dx {

// The faces (three indices each, vertices numbered below vertexCount) in an order that reuses
// recently used vertices; returns positions in faceIndices / 3.
std::vector<uint32_t> vertexCacheFaceOrder(const std::vector<uint32_t>& faceIndices, uint32_t vertexCount,
                                           uint32_t cacheSize);

}  // namespace d3dx
