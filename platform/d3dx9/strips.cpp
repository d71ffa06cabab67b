// Greedy strip building over directed edges: a strip starts at a face with the fewest unused
// neighbours (so that lone faces are not left behind) and grows by the face that continues its
// last edge in the direction its winding demands.
#include <algorithm>
#include <unordered_map>

#include "strips.h"

namespace d3dx {

namespace {

constexpr uint32_t kNone = 0xFFFFFFFFu;

class StripBuilder {
public:
    explicit StripBuilder(const std::vector<uint32_t>& faceIndices)
        : indices_(faceIndices), faceCount_((uint32_t)(faceIndices.size() / 3)), used_(faceCount_, false),
          trialMark_(faceCount_, 0) {
        indexEdges();
        findNeighbours();
    }

    void build(std::vector<std::vector<uint32_t>>* strips, std::vector<uint32_t>* order) {
        std::vector<uint32_t> best, bestFaces, trial, trialFaces;
        for (uint32_t start = nextStart(); start != kNone; start = nextStart()) {
            best.clear();
            for (uint32_t rotation = 0; rotation < 3; ++rotation) {
                grow(start, rotation, &trial, &trialFaces);
                if (trial.size() > best.size()) {
                    best.swap(trial);
                    bestFaces.swap(trialFaces);
                }
            }
            for (uint32_t f : bestFaces) markUsed(f);
            if (order) order->insert(order->end(), bestFaces.begin(), bestFaces.end());
            if (strips) strips->push_back(best);
        }
    }

private:
    struct Edge {
        uint64_t key;     // the lower vertex << 32 | the higher vertex
        uint32_t face;
        uint16_t corner;  // the edge runs from corner to corner + 1
        uint16_t forward; // it runs from the lower vertex to the higher
    };

    uint32_t corner(uint32_t face, uint32_t k) const { return indices_[3 * face + k]; }

    // The edge from face f's corner k to the next corner, its vertices in ascending order.
    Edge edgeOf(uint32_t f, uint32_t k) const {
        const uint32_t from = corner(f, k), to = corner(f, (k + 1) % 3);
        const uint64_t lo = (std::min)(from, to), hi = (std::max)(from, to);
        return Edge{lo << 32 | hi, f, (uint16_t)k, (uint16_t)(from < to)};
    }

    // Sorts the edges by their two vertices, so that the faces sharing an edge stand together
    // in face order, and notes where each face edge's group begins.
    void indexEdges() {
        const size_t edgeCount = (size_t)faceCount_ * 3;
        uint32_t highest = 0;
        for (size_t i = 0; i < edgeCount; ++i) highest = (std::max)(highest, indices_[i]);
        auto byKeyThenFace = [](const Edge& a, const Edge& b) {
            return a.key < b.key || (a.key == b.key && a.face < b.face);
        };
        if (highest / 4 < edgeCount) {
            placeByLowerVertex(highest, byKeyThenFace);
        } else {
            edges_.reserve(edgeCount);
            for (uint32_t f = 0; f < faceCount_; ++f)
                for (uint32_t k = 0; k < 3; ++k) edges_.push_back(edgeOf(f, k));
            std::sort(edges_.begin(), edges_.end(), byKeyThenFace);
        }
        groupStart_.resize(edgeCount);
        for (size_t e = 0, begin = 0; e < edges_.size(); ++e) {
            if (edges_[e].key != edges_[begin].key) {
                noteBigGroup(begin, e);
                begin = e;
            }
            groupStart_[3 * edges_[e].face + edges_[e].corner] = (uint32_t)begin;
            if (e + 1 == edges_.size()) noteBigGroup(begin, e + 1);
        }
    }

    // An edge shared by many faces (the spine of a book of triangles) keeps its edges by
    // direction, so that finding the next face across it skips those that run the same way
    // and, for growing strips, those already used, instead of walking them all each time.
    struct BigGroup {
        std::vector<uint32_t> byDirection[2];  // edge positions running each way, in face order
        std::vector<uint32_t> unusedFrom[2];   // per place: where the next possibly unused face is
    };

    void noteBigGroup(size_t begin, size_t end) {
        if (end - begin <= kSmallGroup) return;
        BigGroup& group = bigGroups_[(uint32_t)begin];
        for (size_t e = begin; e < end; ++e) group.byDirection[edges_[e].forward].push_back((uint32_t)e);
        for (int d = 0; d < 2; ++d) {
            group.unusedFrom[d].resize(group.byDirection[d].size());
            for (uint32_t i = 0; i < group.unusedFrom[d].size(); ++i) group.unusedFrom[d][i] = i;
        }
    }

    // The first place at or after i in the list whose face is not used; every place passed on
    // the way then points there (faces only ever become used).
    uint32_t firstUnused(BigGroup& group, int direction, uint32_t i) {
        std::vector<uint32_t>& from = group.unusedFrom[direction];
        const std::vector<uint32_t>& list = group.byDirection[direction];
        const uint32_t end = (uint32_t)list.size();
        uint32_t found = i;
        while (found < end && (from[found] != found || used_[edges_[list[found]].face]))
            found = from[found] != found ? from[found] : found + 1;
        for (uint32_t at = i; at < end && at != found;) {
            const uint32_t next = from[at] != at ? from[at] : at + 1;
            from[at] = found;
            at = next;
        }
        return found;
    }

    // Indices of a mesh reach about as far as its edges: the edges are counted out by their
    // lower vertex and put straight in their places (keeping face order), and each vertex's
    // few edges sorted in place.
    template <typename Less>
    void placeByLowerVertex(uint32_t highest, Less less) {
        std::vector<uint32_t> start((size_t)highest + 2, 0);
        for (uint32_t f = 0; f < faceCount_; ++f)
            for (uint32_t k = 0; k < 3; ++k) ++start[(std::min)(corner(f, k), corner(f, (k + 1) % 3)) + 1];
        for (size_t v = 1; v < start.size(); ++v) start[v] += start[v - 1];
        edges_.resize((size_t)faceCount_ * 3);
        std::vector<uint32_t> next(start.begin(), start.end() - 1);
        for (uint32_t f = 0; f < faceCount_; ++f)
            for (uint32_t k = 0; k < 3; ++k) {
                const Edge edge = edgeOf(f, k);
                edges_[next[edge.key >> 32]++] = edge;
            }
        for (size_t v = 0; v + 1 < start.size(); ++v)
            if (start[v + 1] - start[v] > 1) std::sort(edges_.begin() + start[v], edges_.begin() + start[v + 1], less);
    }

    // The first edge after the start of f's edge k group that runs the other way on another face
    // and passes the test; kNone when there is none. skipUsed says the test fails for used faces.
    template <typename Test>
    uint32_t across(uint32_t f, uint32_t k, bool skipUsed, Test test) {
        uint32_t e = groupStart_[3 * f + k];
        const Edge& own = edges_[e];
        uint64_t groupKey = own.key;
        uint16_t forward = (uint16_t)(corner(f, k) < corner(f, (k + 1) % 3));
        if ((groupKey >> 32) == (groupKey & 0xFFFFFFFFu)) return kNone;  // a collapsed edge joins nothing
        const bool bigGroup = e + kSmallGroup < edges_.size() && edges_[e + kSmallGroup].key == groupKey;
        auto big = bigGroup ? bigGroups_.find(e) : bigGroups_.end();
        if (big != bigGroups_.end()) {
            const int other = forward ? 0 : 1;
            const std::vector<uint32_t>& list = big->second.byDirection[other];
            for (uint32_t i = skipUsed ? firstUnused(big->second, other, 0) : 0; i < list.size();) {
                const Edge& candidate = edges_[list[i]];
                if (candidate.face != f && test(candidate.face)) return list[i];
                i = skipUsed ? firstUnused(big->second, other, i + 1) : i + 1;
            }
            return kNone;
        }
        for (; e < edges_.size() && edges_[e].key == groupKey; ++e)
            if (edges_[e].forward != forward && edges_[e].face != f && test(edges_[e].face)) return e;
        return kNone;
    }

    // Each face notes the first edge across each of its own, counts its unused neighbours and
    // waits in the bucket of that count.
    void findNeighbours() {
        neighbourEdge_.resize((size_t)faceCount_ * 3);
        open_.assign(faceCount_, 0);
        for (uint32_t f = 0; f < faceCount_; ++f)
            for (uint32_t k = 0; k < 3; ++k) {
                neighbourEdge_[3 * f + k] = across(f, k, false, [](uint32_t) { return true; });
                if (neighbourEdge_[3 * f + k] != kNone) ++open_[f];
            }
        for (uint32_t f = faceCount_; f-- > 0;) buckets_[open_[f]].push_back(f);
    }

    uint32_t neighbourAcross(uint32_t f, uint32_t k) const {
        const uint32_t e = neighbourEdge_[3 * f + k];
        return e == kNone ? kNone : edges_[e].face;
    }

    // The edge a strip continues through from face f's edge k: as across() with the face unused
    // and not yet in the trial, but an edge between two faces only (most of them) has its one
    // candidate noted already.
    uint32_t continuation(uint32_t f, uint32_t k) {
        auto free = [this](uint32_t g) { return !used_[g] && trialMark_[g] != trial_; };
        const uint32_t e = groupStart_[3 * f + k];
        if (e + 2 < edges_.size() && edges_[e + 2].key == edges_[e].key) return across(f, k, true, free);
        const uint32_t candidate = neighbourEdge_[3 * f + k];
        return candidate != kNone && free(edges_[candidate].face) ? candidate : kNone;
    }

    // The unused face with the fewest unused neighbours (stale bucket entries are skipped).
    uint32_t nextStart() {
        for (uint32_t count = 0; count < 4; ++count) {
            std::vector<uint32_t>& bucket = buckets_[count];
            while (!bucket.empty()) {
                uint32_t f = bucket.back();
                bucket.pop_back();
                if (!used_[f] && open_[f] == count) return f;
            }
        }
        return kNone;
    }

    void markUsed(uint32_t f) {
        used_[f] = true;
        for (uint32_t k = 0; k < 3; ++k) {
            uint32_t g = neighbourAcross(f, k);
            if (g == kNone || used_[g] || open_[g] == 0) continue;
            buckets_[--open_[g]].push_back(g);
        }
    }

    // The strip that starts with the start face rotated and grows while a face continues it.
    // Continuing from face f across its edge k takes a face running that edge the other way;
    // the edge to continue from next is the found face's edge after (even place) or before
    // (odd place) the shared one.
    void grow(uint32_t start, uint32_t rotation, std::vector<uint32_t>* strip, std::vector<uint32_t>* faces) {
        ++trial_;
        trialMark_[start] = trial_;
        strip->assign({corner(start, rotation), corner(start, (rotation + 1) % 3), corner(start, (rotation + 2) % 3)});
        faces->assign({start});
        uint32_t face = start, edge = (rotation + 1) % 3;
        for (;;) {
            uint32_t found = continuation(face, edge);
            if (found == kNone) break;
            const Edge& next = edges_[found];
            bool evenPlace = (strip->size() - 2) % 2 == 0;
            strip->push_back(corner(next.face, (next.corner + 2) % 3));
            faces->push_back(next.face);
            trialMark_[next.face] = trial_;
            face = next.face;
            edge = (next.corner + (evenPlace ? 1 : 2)) % 3;
        }
    }

    const std::vector<uint32_t>& indices_;
    uint32_t faceCount_;
    std::vector<bool> used_;
    std::vector<uint32_t> trialMark_;  // faces of the current trial carry its number
    uint32_t trial_ = 0;
    std::vector<Edge> edges_;
    std::vector<uint32_t> groupStart_;  // per face edge: where the edges between its two vertices begin
    static constexpr size_t kSmallGroup = 8;
    std::unordered_map<uint32_t, BigGroup> bigGroups_;  // by where their group begins
    std::vector<uint32_t> neighbourEdge_;  // per face edge: the first edge across it, kNone when none
    std::vector<uint32_t> open_;          // unused neighbours per face
    std::vector<uint32_t> buckets_[4];    // faces by their count of unused neighbours
};

// Whether no two corners name one vertex, as in files that give every face corner a vertex of
// its own: then no faces share an edge, and the builder would make each face a strip of its
// own, in face order and unturned. Only asked where the indices stay near the corner count, so
// that the marks take little memory.
bool cornersAllApart(const std::vector<uint32_t>& faceIndices) {
    uint32_t highest = 0;
    for (uint32_t v : faceIndices) highest = (std::max)(highest, v);
    if ((uint64_t)highest >= 4 * (uint64_t)faceIndices.size() + 64) return false;
    std::vector<bool> named((size_t)highest + 1, false);
    for (uint32_t v : faceIndices) {
        if (named[v]) return false;
        named[v] = true;
    }
    return true;
}

}  // namespace

std::vector<std::vector<uint32_t>> buildStrips(const std::vector<uint32_t>& faceIndices) {
    std::vector<std::vector<uint32_t>> strips;
    if (cornersAllApart(faceIndices)) {
        strips.reserve(faceIndices.size() / 3);
        for (size_t f = 0; f + 2 < faceIndices.size(); f += 3)
            strips.push_back({faceIndices[f], faceIndices[f + 1], faceIndices[f + 2]});
        return strips;
    }
    StripBuilder(faceIndices).build(&strips, nullptr);
    return strips;
}

std::vector<uint32_t> stripFaceOrder(const std::vector<uint32_t>& faceIndices) {
    std::vector<uint32_t> order;
    order.reserve(faceIndices.size() / 3);
    if (cornersAllApart(faceIndices)) {
        for (uint32_t f = 0; f < faceIndices.size() / 3; ++f) order.push_back(f);
        return order;
    }
    StripBuilder(faceIndices).build(nullptr, &order);
    return order;
}

std::vector<uint32_t> joinStrips(const std::vector<std::vector<uint32_t>>& strips) {
    // Made at its full size at once: grown a strip at a time, a strip of a large mesh would be
    // copied into ever larger fresh memory.
    size_t length = 0;
    for (const std::vector<uint32_t>& strip : strips) {
        if (strip.empty()) continue;
        if (length > 0) {
            ++length;                       // the last index again
            if (length % 2 == 0) ++length;  // and once more, for an even start
            ++length;                       // the strip's first index
        }
        length += strip.size();
    }
    std::vector<uint32_t> joined;
    joined.reserve(length);
    for (const std::vector<uint32_t>& strip : strips) {
        if (strip.empty()) continue;
        if (!joined.empty()) {
            uint32_t last = joined.back();
            joined.push_back(last);
            if (joined.size() % 2 == 0) joined.push_back(last);  // the next strip must start at an even place
            joined.push_back(strip.front());
        }
        joined.insert(joined.end(), strip.begin(), strip.end());
    }
    return joined;
}

}  // namespace d3dx
