// Greedy ordering by vertex scores: a vertex scores for its place in a simulated LRU cache and
// for how few faces still need it; each step takes the best face touching the cache.
#include <algorithm>
#include <math.h>

#include "vertex_cache_order.h"

namespace d3dx {

namespace {

constexpr int kNotCached = -1;

class CacheOrderer {
public:
    CacheOrderer(const std::vector<uint32_t>& indices, uint32_t vertexCount, uint32_t cacheSize)
        : indices_(indices), faceCount_((uint32_t)(indices.size() / 3)),
          cacheSize_(std::max<uint32_t>(cacheSize, 4)), vertices_(vertexCount), faceScore_(faceCount_, 0.0f),
          faceDone_(faceCount_, false) {
        std::vector<uint32_t> counts(vertexCount + 1, 0);
        for (uint32_t v : indices) ++counts[v + 1];
        for (uint32_t v = 0; v < vertexCount; ++v) counts[v + 1] += counts[v];
        faceStart_ = counts;
        faceList_.resize(indices.size());
        std::vector<uint32_t> fill(counts.begin(), counts.end() - 1);
        for (uint32_t f = 0; f < faceCount_; ++f)
            for (uint32_t k = 0; k < 3; ++k) faceList_[fill[indices[3 * f + k]]++] = f;
        for (uint32_t p = 0; p < cacheSize_; ++p) {
            // the last face's vertices: reusing them at once wins little
            positionScore_.push_back(p < 3 ? 0.75f : powf(1.0f - (float)(p - 3) / (float)(cacheSize_ - 3), 1.5f));
        }
        for (uint32_t v = 0; v < vertexCount; ++v) {
            vertices_[v].remaining = faceStart_[v + 1] - faceStart_[v];
            vertices_[v].score = score(v);
        }
        for (uint32_t f = 0; f < faceCount_; ++f) faceScore_[f] = faceTotal(f);
    }

    std::vector<uint32_t> run() {
        std::vector<uint32_t> order;
        order.reserve(faceCount_);
        uint32_t scan = 0;
        while (order.size() < faceCount_) {
            uint32_t best = bestCachedFace();
            if (best == faceCount_) {
                // nothing in the cache helps: take the best remaining face from the front
                while (faceDone_[scan]) ++scan;
                best = scan;
            }
            emit(best);
            order.push_back(best);
        }
        return order;
    }

private:
    struct Vertex {
        int cachePosition = kNotCached;
        uint32_t remaining = 0;
        float score = 0.0f;
    };

    float score(uint32_t v) const {
        const Vertex& vertex = vertices_[v];
        if (vertex.remaining == 0) return -1.0f;
        float value = vertex.cachePosition == kNotCached ? 0.0f : positionScore_[vertex.cachePosition];
        return value + 2.0f / sqrtf((float)vertex.remaining);
    }

    float faceTotal(uint32_t f) const {
        return vertices_[indices_[3 * f]].score + vertices_[indices_[3 * f + 1]].score +
               vertices_[indices_[3 * f + 2]].score;
    }

    uint32_t bestCachedFace() const {
        uint32_t best = faceCount_;
        float bestScore = -1.0f;
        for (uint32_t v : cache_) {
            for (uint32_t i = faceStart_[v]; i < faceStart_[v + 1]; ++i) {
                uint32_t f = faceList_[i];
                if (faceDone_[f]) continue;
                if (faceScore_[f] > bestScore || (faceScore_[f] == bestScore && f < best)) {
                    bestScore = faceScore_[f];
                    best = f;
                }
            }
        }
        return best;
    }

    void emit(uint32_t f) {
        faceDone_[f] = true;
        std::vector<uint32_t>& touched = touched_;
        touched.assign(cache_.begin(), cache_.end());
        for (uint32_t k = 0; k < 3; ++k) {
            uint32_t v = indices_[3 * f + k];
            --vertices_[v].remaining;
            cache_.erase(std::remove(cache_.begin(), cache_.end(), v), cache_.end());
            touched.push_back(v);
        }
        for (int k = 2; k >= 0; --k) {
            uint32_t v = indices_[3 * f + k];
            if (std::find(cache_.begin(), cache_.end(), v) == cache_.end()) cache_.insert(cache_.begin(), v);
        }
        if (cache_.size() > cacheSize_) cache_.resize(cacheSize_);
        for (uint32_t v : touched) vertices_[v].cachePosition = kNotCached;
        for (uint32_t i = 0; i < cache_.size(); ++i) vertices_[cache_[i]].cachePosition = (int)i;
        for (uint32_t v : touched) vertices_[v].score = score(v);
        for (uint32_t v : touched)
            for (uint32_t i = faceStart_[v]; i < faceStart_[v + 1]; ++i)
                if (!faceDone_[faceList_[i]]) faceScore_[faceList_[i]] = faceTotal(faceList_[i]);
    }

    const std::vector<uint32_t>& indices_;
    uint32_t faceCount_;
    uint32_t cacheSize_;
    std::vector<Vertex> vertices_;
    std::vector<uint32_t> faceStart_;
    std::vector<uint32_t> faceList_;
    std::vector<float> faceScore_;
    std::vector<bool> faceDone_;
    std::vector<uint32_t> cache_;  // most recent first
    std::vector<uint32_t> touched_;
    std::vector<float> positionScore_;  // score of each place in the cache
};

}  // namespace

std::vector<uint32_t> vertexCacheFaceOrder(const std::vector<uint32_t>& faceIndices, uint32_t vertexCount,
                                           uint32_t cacheSize) {
    return CacheOrderer(faceIndices, vertexCount, cacheSize).run();
}

}  // namespace d3dx
