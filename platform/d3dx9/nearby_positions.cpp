// Equal positions by sorting; near positions by a hash grid of epsilon-sized cells, so the cost
// stays near linear whatever the mesh's shape.
#include <math.h>
#include <string.h>

#include <algorithm>
#include <array>
#include <unordered_map>
#include <vector>

#include "nearby_positions.h"

namespace d3dx {

namespace {

using Position = std::array<float, 3>;

Position positionAt(const unsigned char* positions, uint32_t stride, uint32_t v) {
    Position p;
    memcpy(p.data(), positions + (size_t)v * stride, sizeof(p));
    return p;
}

bool hasNaN(const Position& p) { return p[0] != p[0] || p[1] != p[1] || p[2] != p[2]; }

struct Cell {
    int64_t x, y, z;
    bool operator==(const Cell& o) const { return x == o.x && y == o.y && z == o.z; }
};

struct CellHash {
    size_t operator()(const Cell& c) const {
        uint64_t h = (uint64_t)c.x * 0x9E3779B97F4A7C15ull;
        h ^= (uint64_t)c.y * 0xC2B2AE3D27D4EB4Full + (h << 6) + (h >> 2);
        h ^= (uint64_t)c.z * 0x165667B19E3779F9ull + (h << 6) + (h >> 2);
        return (size_t)h;
    }
};

int64_t cellOf(float value, float size) {
    double c = floor((double)value / size);
    const double limit = 4.0e18;
    return (int64_t)(c > limit ? limit : (c < -limit ? -limit : c));
}

}  // namespace

void forEachNearPair(const unsigned char* positions, uint32_t stride, uint32_t count, float epsilon,
                     const std::function<void(uint32_t, uint32_t)>& visit) {
    if (!(epsilon > 0.0f)) {
        std::vector<std::pair<Position, uint32_t>> sorted;
        sorted.reserve(count);
        for (uint32_t v = 0; v < count; ++v) {
            Position p = positionAt(positions, stride, v);
            if (!hasNaN(p)) sorted.push_back({p, v});
        }
        std::sort(sorted.begin(), sorted.end());
        for (size_t begin = 0; begin < sorted.size();) {
            size_t end = begin + 1;
            while (end < sorted.size() && sorted[end].first == sorted[begin].first) ++end;
            for (size_t i = begin; i < end; ++i)
                for (size_t j = i + 1; j < end; ++j) visit(sorted[i].second, sorted[j].second);
            begin = end;
        }
        return;
    }
    std::unordered_map<Cell, std::vector<uint32_t>, CellHash> grid;
    grid.reserve(count);
    for (uint32_t b = 0; b < count; ++b) {
        Position p = positionAt(positions, stride, b);
        if (hasNaN(p)) continue;
        Cell home = {cellOf(p[0], epsilon), cellOf(p[1], epsilon), cellOf(p[2], epsilon)};
        for (int dx = -1; dx <= 1; ++dx)
            for (int dy = -1; dy <= 1; ++dy)
                for (int dz = -1; dz <= 1; ++dz) {
                    auto it = grid.find({home.x + dx, home.y + dy, home.z + dz});
                    if (it == grid.end()) continue;
                    for (uint32_t a : it->second) {
                        Position q = positionAt(positions, stride, a);
                        if (fabsf(p[0] - q[0]) <= epsilon && fabsf(p[1] - q[1]) <= epsilon &&
                            fabsf(p[2] - q[2]) <= epsilon)
                            visit(a, b);
                    }
                }
        grid[home].push_back(b);
    }
}

}  // namespace d3dx
