// Triangle strips from an indexed triangle list. Triangle t of a strip s is
// (s[t], s[t+1], s[t+2]) when t is even and (s[t+1], s[t], s[t+2]) when t is odd, so every
// triangle keeps the winding of the face it came from.
#pragma once
#include <stdint.h>
#include <vector>

namespace d3dx {

// Strips covering the given faces (three indices each), every face exactly once.
std::vector<std::vector<uint32_t>> buildStrips(const std::vector<uint32_t>& faceIndices);

// The faces in the order the strips visit them (positions in faceIndices / 3).
std::vector<uint32_t> stripFaceOrder(const std::vector<uint32_t>& faceIndices);

// All strips joined into one by repeated indices; each strip starts at an even position,
// so the joining triangles are degenerate and the windings stay.
std::vector<uint32_t> joinStrips(const std::vector<std::vector<uint32_t>>& strips);

}  // namespace d3dx
