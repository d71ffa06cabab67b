// Optimize and OptimizeInplace: faces sorted and reordered, vertices renumbered as
// optimize_plan.cpp works them out (docs/d3dx-mesh-notes.md tells the rules).
#include <string.h>

#include "mesh.h"
#include "mesh_access.h"
#include "mesh_topology.h"
#include "optimize_plan.h"
#include "out_of_memory.h"

namespace d3dx {

// The working arrays keep their room between calls (the program sorts a small marker mesh once
// per vertex); those of large meshes are let go after the call.
struct OptimizeScratch {
    std::vector<uint32_t> indices;
    OptimizePlan plan;
};

namespace {

constexpr DWORD kOptimizeFlags = 0xFF000000u;
constexpr uint32_t kDefaultCacheSize = 16;
constexpr uint32_t kLegacyCacheSize = 12;

OptimizeOptions optionsFromFlags(DWORD flags) {
    OptimizeOptions o;
    o.compact = (flags & D3DXMESHOPT_COMPACT) != 0;
    o.attributeSort = (flags & D3DXMESHOPT_ATTRSORT) != 0;
    o.vertexCache = (flags & D3DXMESHOPT_VERTEXCACHE) != 0;
    o.stripReorder = (flags & D3DXMESHOPT_STRIPREORDER) != 0;
    o.ignoreVertices = (flags & D3DXMESHOPT_IGNOREVERTS) != 0;
    o.doNotSplit = (flags & D3DXMESHOPT_DONOTSPLIT) != 0;
    o.cacheSize = (flags & D3DXMESHOPT_DEVICEINDEPENDENT) ? kLegacyCacheSize : kDefaultCacheSize;
    return o;
}

constexpr size_t kLargestKept = size_t(1) << 20;

OptimizeScratch& optimizeScratch() {
    thread_local OptimizeScratch scratch;
    return scratch;
}

void releaseIfLarge(OptimizeScratch& scratch) {
    if (scratch.indices.capacity() > kLargestKept || scratch.plan.vertexRemap.capacity() > kLargestKept)
        scratch = OptimizeScratch();
}

}  // namespace

HRESULT Mesh::optimizeInto(DWORD flags, DWORD options, const DWORD* adjacencyIn, DWORD* adjacencyOut,
                           DWORD* faceRemap, LPD3DXBUFFER* vertexRemap, Mesh** out) {
    if (out) *out = nullptr;
    if (vertexRemap) *vertexRemap = nullptr;
    if ((flags & D3DXMESHOPT_VERTEXCACHE) && (flags & D3DXMESHOPT_STRIPREORDER)) return D3DERR_INVALIDCALL;
    OptimizeScratch& scratch = optimizeScratch();
    HRESULT hr = fillFromPlan(flags, options, adjacencyIn, adjacencyOut, faceRemap, vertexRemap, scratch, out);
    releaseIfLarge(scratch);
    return hr;
}

HRESULT Mesh::fillFromPlan(DWORD flags, DWORD options, const DWORD* adjacencyIn, DWORD* adjacencyOut,
                           DWORD* faceRemap, LPD3DXBUFFER* vertexRemap, OptimizeScratch& scratch, Mesh** out) {
    if (!out && !adjacencyOut && sortsOnlyByAttribute(flags)) {
        bool done = false;
        HRESULT hr = tableOfSortedFaces(faceRemap, vertexRemap, scratch.plan.groups, &done);
        if (done || FAILED(hr)) return hr;
    }
    std::vector<uint32_t>& indices = scratch.indices;
    HRESULT hr = readIndices(this, &indices);
    if (FAILED(hr)) return hr;

    OptimizePlan& plan = scratch.plan;
    if (planOptimize(indices.data(), attributes_.data(), faceCount_, vertexCount_, optionsFromFlags(flags), &plan) !=
        OptimizeFailure::None)
        return D3DXERR_INVALIDMESH;
    if (plan.faceRemap.empty() || plan.vertexRemap.empty()) return D3DXERR_INVALIDMESH;

    // Without `out` the mesh itself is optimised: a plan that leaves every face and vertex where
    // it is changes nothing in its buffers, so it takes its attribute table and no copy is made;
    // otherwise it takes over the copy the plan was carried out on.
    Mesh* result = nullptr;
    if (!out && leavesAllInPlace(plan)) {
        result = this;
    } else {
        hr = createSameLayout((DWORD)plan.faceRemap.size(), (DWORD)plan.vertexRemap.size(), options, device_, &result);
        if (FAILED(hr)) return hr;
        if (FAILED(hr = copyByPlan(plan, options, result))) {
            result->Release();
            return hr;
        }
    }
    if (vertexRemap) {
        hr = D3DXCreateBuffer((DWORD)(plan.vertexRemap.size() * sizeof(DWORD)), vertexRemap);
        if (SUCCEEDED(hr))
            memcpy((*vertexRemap)->GetBufferPointer(), plan.vertexRemap.data(), plan.vertexRemap.size() * sizeof(DWORD));
        if (FAILED(hr)) {
            if (result != this) result->Release();
            return hr;
        }
    }

    result->attributes_.assign(plan.attributes.begin(), plan.attributes.end());
    result->takeAttributeTable(plan.groups);

    if (faceRemap) {
        // faces dropped by COMPACT leave the tail of the caller's array marked unused
        for (DWORD f = 0; f < faceCount_; ++f) faceRemap[f] = f < plan.faceRemap.size() ? plan.faceRemap[f] : kNoNeighbour;
    }
    if (adjacencyOut) {
        std::vector<uint32_t> adjacency;
        if (adjacencyIn) adjacency.assign(adjacencyIn, adjacencyIn + (size_t)faceCount_ * 3);
        else adjacency = adjacencyFromPointReps(indices.data(), faceCount_, nullptr, vertexCount_);
        std::vector<uint32_t> remapped = remapAdjacency(adjacency, plan.faceRemap, faceCount_);
        memcpy(adjacencyOut, remapped.data(), remapped.size() * sizeof(DWORD));
    }
    if (out) {
        *out = result;
    } else if (result != this) {
        adopt(*result);
        result->Release();
    }
    return S_OK;
}

void Mesh::takeAttributeTable(const std::vector<AttributeGroup>& groups) {
    attributeTable_.clear();
    attributeTable_.reserve(groups.size());
    for (const AttributeGroup& g : groups)
        attributeTable_.push_back({g.attributeId, g.faceStart, g.faceCount, g.vertexStart, g.vertexCount});
    attributeIndex_.attributesChanged();
    attributeIndex_.tableChanged();
}

// Sorting by attribute alone, with no faces dropped or reordered otherwise: faces already in
// attribute order stay where they are, and so do the vertices.
bool Mesh::sortsOnlyByAttribute(DWORD flags) {
    return (flags & D3DXMESHOPT_ATTRSORT) &&
           !(flags & (D3DXMESHOPT_COMPACT | D3DXMESHOPT_VERTEXCACHE | D3DXMESHOPT_STRIPREORDER));
}

namespace {

template <typename Index>
bool allBelow(const Index* indices, size_t count, uint32_t limit) {
    for (size_t i = 0; i < count; ++i)
        if (indices[i] >= limit) return false;
    return true;
}

}  // namespace

// In place, faces already in attribute order need no plan: the table is worked out from the
// buffers themselves, with no copy of the indices. Not done (and left to the plan, which says
// what is wrong) for a mesh without faces, faces out of order or an index out of range.
HRESULT Mesh::tableOfSortedFaces(DWORD* faceRemap, LPD3DXBUFFER* vertexRemap, std::vector<AttributeGroup>& groups,
                                 bool* done) {
    *done = false;
    if (faceCount_ == 0 || vertexCount_ == 0) return S_OK;
    for (DWORD f = 1; f < faceCount_; ++f)
        if (attributes_[f - 1] > attributes_[f]) return S_OK;
    void* data = nullptr;
    HRESULT hr = indexBuffer_->Lock(0, 0, &data, D3DLOCK_READONLY);
    if (FAILED(hr)) return hr;
    const size_t count = (size_t)faceCount_ * 3;
    const bool wide = (options_ & D3DXMESH_32BIT) != 0;
    const bool inRange = wide ? allBelow(static_cast<const uint32_t*>(data), count, vertexCount_)
                              : allBelow(static_cast<const uint16_t*>(data), count, vertexCount_);
    if (inRange && wide) attributeGroupsOf(static_cast<const uint32_t*>(data), attributes_.data(), faceCount_, &groups);
    if (inRange && !wide) attributeGroupsOf(static_cast<const uint16_t*>(data), attributes_.data(), faceCount_, &groups);
    indexBuffer_->Unlock();
    if (!inRange) return S_OK;
    if (vertexRemap) {
        if (FAILED(hr = D3DXCreateBuffer(vertexCount_ * (DWORD)sizeof(DWORD), vertexRemap))) return hr;
        DWORD* identity = static_cast<DWORD*>((*vertexRemap)->GetBufferPointer());
        for (DWORD v = 0; v < vertexCount_; ++v) identity[v] = v;
    }
    if (faceRemap)
        for (DWORD f = 0; f < faceCount_; ++f) faceRemap[f] = f;
    takeAttributeTable(groups);
    *done = true;
    return S_OK;
}

bool Mesh::leavesAllInPlace(const OptimizePlan& plan) const {
    if (plan.faceRemap.size() != faceCount_ || plan.vertexRemap.size() != vertexCount_) return false;
    for (uint32_t f = 0; f < faceCount_; ++f)
        if (plan.faceRemap[f] != f) return false;
    for (uint32_t v = 0; v < vertexCount_; ++v)
        if (plan.vertexRemap[v] != v) return false;
    return true;
}

// The vertices and indices as the plan orders them, into a new mesh of this one's layout.
HRESULT Mesh::copyByPlan(const OptimizePlan& plan, DWORD options, Mesh* result) {
    HRESULT hr;
    void *from = nullptr, *to = nullptr;
    if (SUCCEEDED(hr = vertexBuffer_->Lock(0, 0, &from, D3DLOCK_READONLY))) {
        if (SUCCEEDED(hr = result->vertexBuffer_->Lock(0, 0, &to, 0))) {
            for (size_t n = 0; n < plan.vertexRemap.size(); ++n)
                memcpy(static_cast<BYTE*>(to) + n * vertexSize_,
                       static_cast<const BYTE*>(from) + (size_t)plan.vertexRemap[n] * vertexSize_, vertexSize_);
            result->vertexBuffer_->Unlock();
        }
        vertexBuffer_->Unlock();
    }
    if (SUCCEEDED(hr) && SUCCEEDED(hr = result->indexBuffer_->Lock(0, 0, &to, 0))) {
        if (options & D3DXMESH_32BIT) {
            memcpy(to, plan.indices.data(), plan.indices.size() * sizeof(uint32_t));
        } else {
            WORD* narrow = static_cast<WORD*>(to);
            for (size_t i = 0; i < plan.indices.size(); ++i) narrow[i] = (WORD)plan.indices[i];
        }
        result->indexBuffer_->Unlock();
    }
    return hr;
}

// Mesh options among the flags choose the new mesh's pools; without any it keeps this mesh's.
HRESULT STDMETHODCALLTYPE Mesh::Optimize(DWORD Flags, const DWORD* pAdjacencyIn, DWORD* pAdjacencyOut,
                                         DWORD* pFaceRemap, LPD3DXBUFFER* ppVertexRemap, LPD3DXMESH* ppOptMesh) {
    if (!ppOptMesh) return D3DERR_INVALIDCALL;
    *ppOptMesh = nullptr;
    DWORD meshOptions = Flags & ~kOptimizeFlags & ~(DWORD)D3DXMESH_32BIT;
    DWORD options = meshOptions ? meshOptions | (options_ & D3DXMESH_32BIT) : options_;
    Mesh* result = nullptr;
    HRESULT hr = outOfMemoryAsResult([&] {
        return optimizeInto(Flags & kOptimizeFlags, options, pAdjacencyIn, pAdjacencyOut, pFaceRemap, ppVertexRemap,
                            &result);
    });
    *ppOptMesh = result;
    return hr;
}

HRESULT STDMETHODCALLTYPE Mesh::OptimizeInplace(DWORD Flags, const DWORD* pAdjacencyIn, DWORD* pAdjacencyOut,
                                                DWORD* pFaceRemap, LPD3DXBUFFER* ppVertexRemap) {
    return outOfMemoryAsResult([&] {
        return optimizeInto(Flags & kOptimizeFlags, options_, pAdjacencyIn, pAdjacencyOut, pFaceRemap, ppVertexRemap,
                            nullptr);
    });
}

}  // namespace d3dx
