// Adjacency by shared edges; point representatives by position or by adjacency.
#include <algorithm>
#include <math.h>
#include <numeric>
#include <string.h>

#include "mesh_topology.h"
#include "nearby_positions.h"

namespace d3dx {

namespace {

struct DisjointSets {
    std::vector<uint32_t> parent;
    explicit DisjointSets(uint32_t n) : parent(n) { std::iota(parent.begin(), parent.end(), 0u); }
    uint32_t find(uint32_t v) {
        while (parent[v] != v) v = parent[v] = parent[parent[v]];
        return v;
    }
    // The lower root wins, so every set is named by its lowest member.
    void join(uint32_t a, uint32_t b) {
        a = find(a);
        b = find(b);
        if (a < b) parent[b] = a;
        else if (b < a) parent[a] = b;
    }
    std::vector<uint32_t> roots() {
        std::vector<uint32_t> out(parent.size());
        for (uint32_t v = 0; v < parent.size(); ++v) out[v] = find(v);
        return out;
    }
};

struct EdgeUse {
    uint64_t key;  // unordered pair of representatives
    uint32_t face;
    uint8_t corner;
    bool forward;  // first representative is the lower one
};

}  // namespace

std::vector<uint32_t> pointRepsFromPositions(const float* positions, uint32_t stride, uint32_t vertexCount,
                                             float epsilon) {
    DisjointSets sets(vertexCount);
    forEachNearPair(reinterpret_cast<const unsigned char*>(positions), stride, vertexCount, epsilon,
                    [&](uint32_t a, uint32_t b) { sets.join(a, b); });
    return sets.roots();
}

std::vector<uint32_t> adjacencyFromPointReps(const uint32_t* indices, uint32_t faceCount, const uint32_t* pointReps,
                                             uint32_t vertexCount) {
    std::vector<uint32_t> adjacency((size_t)faceCount * 3, kNoNeighbour);
    std::vector<EdgeUse> edges;
    edges.reserve((size_t)faceCount * 3);
    auto rep = [&](uint32_t v) { return v < vertexCount && pointReps ? pointReps[v] : v; };
    for (uint32_t f = 0; f < faceCount; ++f) {
        for (uint8_t k = 0; k < 3; ++k) {
            uint32_t a = rep(indices[3 * f + k]), b = rep(indices[3 * f + (k + 1) % 3]);
            if (a == b) continue;  // a collapsed edge joins nothing
            uint32_t lo = (std::min)(a, b), hi = (std::max)(a, b);
            edges.push_back({((uint64_t)lo << 32) | hi, f, k, a < b});
        }
    }
    std::sort(edges.begin(), edges.end(), [](const EdgeUse& x, const EdgeUse& y) {
        return x.key < y.key || (x.key == y.key && (x.face < y.face || (x.face == y.face && x.corner < y.corner)));
    });
    for (size_t begin = 0; begin < edges.size();) {
        size_t end = begin;
        while (end < edges.size() && edges[end].key == edges[begin].key) ++end;
        // pair opposite windings first, then whatever is left
        for (int pass = 0; pass < 2; ++pass) {
            for (size_t i = begin; i < end; ++i) {
                const EdgeUse& e = edges[i];
                if (adjacency[3 * e.face + e.corner] != kNoNeighbour) continue;
                for (size_t j = i + 1; j < end; ++j) {
                    const EdgeUse& o = edges[j];
                    if (o.face == e.face || adjacency[3 * o.face + o.corner] != kNoNeighbour) continue;
                    if (pass == 0 && o.forward == e.forward) continue;
                    adjacency[3 * e.face + e.corner] = o.face;
                    adjacency[3 * o.face + o.corner] = e.face;
                    break;
                }
            }
        }
        begin = end;
    }
    return adjacency;
}

std::vector<uint32_t> pointRepsFromAdjacency(const uint32_t* indices, uint32_t faceCount, const uint32_t* adjacency,
                                             uint32_t vertexCount) {
    DisjointSets sets(vertexCount);
    for (uint32_t f = 0; f < faceCount; ++f) {
        for (uint32_t k = 0; k < 3; ++k) {
            uint32_t g = adjacency[3 * f + k];
            if (g == kNoNeighbour || g >= faceCount || g <= f) continue;
            uint32_t a = indices[3 * f + k], b = indices[3 * f + (k + 1) % 3];
            // the edge of g that points back at f
            for (uint32_t m = 0; m < 3; ++m) {
                if (adjacency[3 * g + m] != f) continue;
                uint32_t c = indices[3 * g + m], d = indices[3 * g + (m + 1) % 3];
                if (a >= vertexCount || b >= vertexCount || c >= vertexCount || d >= vertexCount) break;
                if (a == c || b == d) {  // both faces run the edge the same way
                    sets.join(a, c);
                    sets.join(b, d);
                } else {  // opposite windings meet end to start
                    sets.join(a, d);
                    sets.join(b, c);
                }
                break;
            }
        }
    }
    return sets.roots();
}

}  // namespace d3dx
