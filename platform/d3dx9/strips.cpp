// Greedy strip building over directed edges: a strip grows by the face that continues its
// last edge in the direction its winding demands.
#include <algorithm>

#include "strips.h"

namespace d3dx {

namespace {

class StripBuilder {
public:
    explicit StripBuilder(const std::vector<uint32_t>& faceIndices)
        : indices_(faceIndices), faceCount_((uint32_t)(faceIndices.size() / 3)), used_(faceCount_, false),
          trialMark_(faceCount_, 0) {
        edges_.reserve((size_t)faceCount_ * 3);
        for (uint32_t f = 0; f < faceCount_; ++f)
            for (uint32_t k = 0; k < 3; ++k)
                edges_.push_back({key(corner(f, k), corner(f, (k + 1) % 3)), f, k});
        std::sort(edges_.begin(), edges_.end(), [](const Edge& a, const Edge& b) {
            return a.key < b.key || (a.key == b.key && a.face < b.face);
        });
    }

    void build(std::vector<std::vector<uint32_t>>* strips, std::vector<uint32_t>* order) {
        std::vector<uint32_t> best, bestFaces, trial, trialFaces;
        for (uint32_t start = 0; start < faceCount_; ++start) {
            if (used_[start]) continue;
            best.clear();
            for (uint32_t rotation = 0; rotation < 3; ++rotation) {
                grow(start, rotation, &trial, &trialFaces);
                if (trial.size() > best.size()) {
                    best.swap(trial);
                    bestFaces.swap(trialFaces);
                }
            }
            for (uint32_t f : bestFaces) used_[f] = true;
            if (order) order->insert(order->end(), bestFaces.begin(), bestFaces.end());
            if (strips) strips->push_back(best);
        }
    }

private:
    struct Edge {
        uint64_t key;
        uint32_t face;
        uint32_t corner;
    };

    static uint64_t key(uint32_t from, uint32_t to) { return ((uint64_t)from << 32) | to; }
    uint32_t corner(uint32_t face, uint32_t k) const { return indices_[3 * face + k]; }

    // An unused face, not yet in the current trial, that runs from -> to.
    bool findFace(uint32_t from, uint32_t to, uint32_t* face, uint32_t* third) const {
        uint64_t wanted = key(from, to);
        auto it = std::lower_bound(edges_.begin(), edges_.end(), wanted,
                                   [](const Edge& e, uint64_t k) { return e.key < k; });
        for (; it != edges_.end() && it->key == wanted; ++it) {
            if (used_[it->face] || trialMark_[it->face] == trial_) continue;
            *face = it->face;
            *third = corner(it->face, (it->corner + 2) % 3);
            return true;
        }
        return false;
    }

    // The strip that starts with the start face rotated and grows while a face continues it.
    void grow(uint32_t start, uint32_t rotation, std::vector<uint32_t>* strip, std::vector<uint32_t>* faces) {
        ++trial_;
        trialMark_[start] = trial_;
        strip->assign({corner(start, rotation), corner(start, (rotation + 1) % 3), corner(start, (rotation + 2) % 3)});
        faces->assign({start});
        for (;;) {
            size_t n = strip->size();
            uint32_t a = (*strip)[n - 2], b = (*strip)[n - 1];
            // the next triangle sits at position n - 2: even runs a -> b, odd runs b -> a
            bool even = ((n - 2) % 2) == 0;
            uint32_t face, third;
            if (!findFace(even ? a : b, even ? b : a, &face, &third)) break;
            trialMark_[face] = trial_;
            strip->push_back(third);
            faces->push_back(face);
        }
    }

    const std::vector<uint32_t>& indices_;
    uint32_t faceCount_;
    std::vector<bool> used_;
    std::vector<uint32_t> trialMark_;  // faces of the current trial carry its number
    uint32_t trial_ = 0;
    std::vector<Edge> edges_;
};

}  // namespace

std::vector<std::vector<uint32_t>> buildStrips(const std::vector<uint32_t>& faceIndices) {
    std::vector<std::vector<uint32_t>> strips;
    StripBuilder(faceIndices).build(&strips, nullptr);
    return strips;
}

std::vector<uint32_t> stripFaceOrder(const std::vector<uint32_t>& faceIndices) {
    std::vector<uint32_t> order;
    order.reserve(faceIndices.size() / 3);
    StripBuilder(faceIndices).build(nullptr, &order);
    return order;
}

std::vector<uint32_t> joinStrips(const std::vector<std::vector<uint32_t>>& strips) {
    std::vector<uint32_t> joined;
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
