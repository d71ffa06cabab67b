// D3DX mesh operations on a 100,000-face mesh: strips, Optimize (ATTRSORT, VERTEXCACHE),
// CloneMeshFVF. The mesh is a 250 x 200 grid in memory (no device) whose faces are shuffled;
// the attributes are bands of rows, as materials cover regions of real meshes. The strips the
// conversions keep are let go before every iteration, so that each builds its strips as an
// open does.
#include <benchmark/benchmark.h>
#include <string.h>

#include <algorithm>
#include <array>
#include <random>
#include <vector>

#include "d3dx9.h"
#include "d3dx9/mesh_strips.h"

namespace {

// Gives 251 x 201 = 50,451 vertices and 100,000 faces. Every vertex index stays below 65,536, as
// the WORD indices of a mesh made without D3DXMESH_32BIT require.
const UINT kColumns = 250, kRows = 200;
const DWORD kFvf = D3DFVF_XYZ | D3DFVF_NORMAL | D3DFVF_TEX1;

LPD3DXMESH makeGrid(DWORD attributeCount) {
    DWORD vertices = (kColumns + 1) * (kRows + 1), faces = kColumns * kRows * 2;
    LPD3DXMESH mesh = nullptr;
    D3DXCreateMeshFVF(faces, vertices, D3DXMESH_SYSTEMMEM, kFvf, nullptr, &mesh);
    float* v = nullptr;
    // Each vertex is eight floats in FVF order (position, normal, one texture pair), which is why
    // v steps by 8.
    mesh->LockVertexBuffer(0, reinterpret_cast<void**>(&v));
    for (UINT y = 0; y <= kRows; ++y)
        for (UINT x = 0; x <= kColumns; ++x, v += 8) {
            const float vertex[8] = {(float)x, (float)y, 0, 0, 0, -1, (float)x / kColumns, (float)y / kRows};
            memcpy(v, vertex, sizeof(vertex));
        }
    mesh->UnlockVertexBuffer();
    std::vector<std::array<WORD, 4>> triangles;  // three indices and the attribute
    for (UINT y = 0; y < kRows; ++y)
        for (UINT x = 0; x < kColumns; ++x) {
            WORD a = (WORD)(y * (kColumns + 1) + x), b = (WORD)(a + kColumns + 1);
            // Rows fall into attributeCount bands of equal height. With 8 attributes, row 49 gets
            // 49 * 8 / 200 = 1 and row 199 gets 7; with 1 attribute, every row gets 0.
            WORD attribute = (WORD)(y * attributeCount / kRows);
            triangles.push_back({a, b, (WORD)(a + 1), attribute});
            triangles.push_back({(WORD)(a + 1), b, (WORD)(b + 1), attribute});
        }
    // The fixed seed makes every run shuffle alike. Each face's attribute travels with its indices
    // because both sit in one array entry.
    std::mt19937 random(7);
    std::shuffle(triangles.begin(), triangles.end(), random);
    WORD* indices = nullptr;
    mesh->LockIndexBuffer(0, reinterpret_cast<void**>(&indices));
    // Only the first three entries, the corners, go to the index buffer; the fourth is the
    // attribute.
    for (DWORD f = 0; f < faces; ++f) memcpy(&indices[3 * f], triangles[f].data(), 3 * sizeof(WORD));
    mesh->UnlockIndexBuffer();
    DWORD* attributes = nullptr;
    mesh->LockAttributeBuffer(0, &attributes);
    for (DWORD f = 0; f < faces; ++f) attributes[f] = triangles[f][3];
    mesh->UnlockAttributeBuffer();
    return mesh;
}

void BM_ConvertToStrips(benchmark::State& state) {
    LPD3DXMESH mesh = makeGrid(1), sorted = nullptr;
    // Strips are built from a vertex-cache-optimised copy, not from the shuffled grid. The
    // optimisation runs once, outside the loop.
    mesh->Optimize(D3DXMESHOPT_VERTEXCACHE | D3DXMESH_SYSTEMMEM, nullptr, nullptr, nullptr, nullptr, &sorted);
    DWORD strips = 0, indices = 0;
    for (auto _ : state) {
        // Pausing keeps the release of kept strips out of the measured time.
        state.PauseTiming();
        d3dx::forgetKeptStrips();
        state.ResumeTiming();
        LPDIRECT3DINDEXBUFFER9 ib = nullptr;
        LPD3DXBUFFER lengths = nullptr;
        if (FAILED(D3DXConvertMeshSubsetToStrips(sorted, 0, D3DXMESH_IB_MANAGED, &ib, &indices, &lengths, &strips))) {
            state.SkipWithError("conversion failed");
            break;
        }
        ib->Release();
        lengths->Release();
    }
    // Both counters hold the values from the last iteration.
    state.counters["strips"] = strips;
    state.counters["indices"] = indices;
    sorted->Release();
    mesh->Release();
}
BENCHMARK(BM_ConvertToStrips)->Unit(benchmark::kMillisecond);

void BM_ConvertToSingleStrip(benchmark::State& state) {
    LPD3DXMESH mesh = makeGrid(1);
    DWORD indices = 0;
    for (auto _ : state) {
        state.PauseTiming();
        d3dx::forgetKeptStrips();
        state.ResumeTiming();
        LPDIRECT3DINDEXBUFFER9 ib = nullptr;
        // Unlike BM_ConvertToStrips, this converts the shuffled, unoptimised grid directly.
        if (FAILED(D3DXConvertMeshSubsetToSingleStrip(mesh, 0, D3DXMESH_IB_MANAGED, &ib, &indices))) {
            state.SkipWithError("conversion failed");
            break;
        }
        ib->Release();
    }
    state.counters["indices"] = indices;
    mesh->Release();
}
BENCHMARK(BM_ConvertToSingleStrip)->Unit(benchmark::kMillisecond);

// Vertices missed per face by a 16-entry FIFO vertex cache.
double cacheMissesPerFace(ID3DXMesh* mesh) {
    WORD* indices = nullptr;
    mesh->LockIndexBuffer(D3DLOCK_READONLY, reinterpret_cast<void**>(&indices));
    std::vector<WORD> cache;
    size_t misses = 0;
    // Each index is looked up among the last 16 distinct misses, and a hit does not move its
    // entry, so the cache is FIFO rather than LRU. The indices 0, 1, 2, 1 give 3 misses.
    for (DWORD i = 0; i < mesh->GetNumFaces() * 3; ++i) {
        if (std::find(cache.begin(), cache.end(), indices[i]) != cache.end()) continue;
        ++misses;
        cache.push_back(indices[i]);
        // Adding a 17th entry drops the oldest.
        if (cache.size() > 16) cache.erase(cache.begin());
    }
    mesh->UnlockIndexBuffer();
    // A result of 3 means no corner of any face was found in the cache.
    return (double)misses / mesh->GetNumFaces();
}

void BM_Optimize(benchmark::State& state) {
    // Eight attribute bands give ATTRSORT eight groups to gather the shuffled faces into.
    LPD3DXMESH mesh = makeGrid(8);
    DWORD flags = (DWORD)state.range(0);
    double missesPerFace = 0;
    for (auto _ : state) {
        LPD3DXMESH out = nullptr;
        // Optimize writes a new mesh to out and leaves mesh as it is, so every iteration starts
        // from the same shuffled grid.
        if (FAILED(mesh->Optimize(flags | D3DXMESH_SYSTEMMEM, nullptr, nullptr, nullptr, nullptr, &out))) {
            state.SkipWithError("Optimize failed");
            break;
        }
        // The cache measure runs outside the clock; misses_per_face keeps the last iteration's
        // value.
        state.PauseTiming();
        missesPerFace = cacheMissesPerFace(out);
        state.ResumeTiming();
        out->Release();
    }
    state.counters["misses_per_face"] = missesPerFace;
    mesh->Release();
}
BENCHMARK(BM_Optimize)->Arg(D3DXMESHOPT_ATTRSORT)->Arg(D3DXMESHOPT_VERTEXCACHE)->Unit(benchmark::kMillisecond);

void BM_CloneMeshFVF(benchmark::State& state) {
    LPD3DXMESH mesh = makeGrid(8);
    // With the second argument, the normal is dropped and a diffuse colour and a second texture
    // pair are added, so the clone must convert the layout; the first argument keeps kFvf
    // unchanged.
    DWORD fvf = (DWORD)state.range(0);
    for (auto _ : state) {
        LPD3DXMESH out = nullptr;
        if (FAILED(mesh->CloneMeshFVF(D3DXMESH_SYSTEMMEM, fvf, nullptr, &out))) {
            state.SkipWithError("clone failed");
            break;
        }
        out->Release();
    }
    mesh->Release();
}
BENCHMARK(BM_CloneMeshFVF)->Arg(kFvf)->Arg(D3DFVF_XYZ | D3DFVF_DIFFUSE | D3DFVF_TEX2)->Unit(benchmark::kMillisecond);

}  // namespace

namespace {

// What the program does per vertex marker: a 12-face box optimised, turned into a single strip
// and into strips, and cloned for the device. Letting the kept strips go is a few frees of
// small arrays, left in the clock.
void BM_MarkerPreparation(benchmark::State& state) {
    // The box is made once without a device; every iteration works from it.
    LPD3DXMESH box = nullptr;
    D3DXCreateBox(nullptr, 1, 1, 1, &box, nullptr);
    for (auto _ : state) {
        d3dx::forgetKeptStrips();
        LPD3DXMESH sorted = nullptr, copy = nullptr;
        LPDIRECT3DINDEXBUFFER9 single = nullptr, many = nullptr;
        LPD3DXBUFFER lengths = nullptr;
        DWORD count = 0, strips = 0;
        // Both strip conversions read the attribute-sorted copy. The clone keeps its FVF but puts
        // the vertices in a managed, write-only buffer.
        box->Optimize(D3DXMESHOPT_ATTRSORT | D3DXMESH_SYSTEMMEM, nullptr, nullptr, nullptr, nullptr, &sorted);
        D3DXConvertMeshSubsetToSingleStrip(sorted, 0, D3DXMESH_IB_MANAGED, &single, &count);
        D3DXConvertMeshSubsetToStrips(sorted, 0, D3DXMESH_IB_MANAGED, &many, nullptr, &lengths, &strips);
        sorted->CloneMeshFVF(D3DXMESH_MANAGED | D3DXMESH_VB_WRITEONLY, sorted->GetFVF(), nullptr, &copy);
        // Outputs are released in the reverse order of their creation.
        copy->Release();
        lengths->Release();
        many->Release();
        single->Release();
        sorted->Release();
    }
    box->Release();
}
// Reported in microseconds, as one iteration handles only a 12-face box.
BENCHMARK(BM_MarkerPreparation)->Unit(benchmark::kMicrosecond);

}  // namespace
