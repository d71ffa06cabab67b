// The application's mesh store at size: opening a 50,000-vertex .x sphere and
// .3ds grid (markers included), the .3ds one also as three objects, and one mesh
// update (two refreshes) at 7,000 vertices.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "ApplicationBench.h"
#include "BenchGrid.h"
#include "ImageGroup.h"
#include "Model3dsFile.h"
#include "ModelRecord.h"
#include "MyD3DApplication.h"

namespace {

void writeBitmap(const char* path, int side) {
    const int rowBytes = side * 3;
    std::vector<unsigned char> file(54 + static_cast<size_t>(rowBytes) * side, 0x80);
    auto put32 = [&](size_t at, uint32_t v) {
        for (int i = 0; i < 4; ++i) file[at + i] = (v >> (8 * i)) & 0xFF;
    };
    file[0] = 'B';
    file[1] = 'M';
    put32(2, static_cast<uint32_t>(file.size()));
    put32(6, 0);
    put32(10, 54);
    put32(14, 40);
    put32(18, side);
    put32(22, side);
    file[26] = 1;
    file[27] = 0;
    file[28] = 24;
    for (size_t i = 29; i < 54; ++i) file[i] = 0;
    FILE* f = std::fopen(path, "wb");
    std::fwrite(file.data(), 1, file.size(), f);
    std::fclose(f);
}

void writeX(const BenchGrid& grid, const char* path, const char* texture) {
    const DWORD vertices = DWORD(grid.positions.size() / 3), faces = DWORD(grid.faces.size() / 3);
    ID3DXMesh* mesh = nullptr;
    D3DXCreateMeshFVF(faces, vertices, D3DXMESH_SYSTEMMEM, D3DFVF_XYZ | D3DFVF_NORMAL | D3DFVF_TEX1, theApp.device, &mesh);
    float* v = nullptr;
    mesh->LockVertexBuffer(0, reinterpret_cast<void**>(&v));
    for (DWORD k = 0; k < vertices; ++k) {
        std::memcpy(v + 8 * k, &grid.positions[3 * k], 12);
        std::memcpy(v + 8 * k + 6, &grid.texCoords[2 * k], 8);
    }
    mesh->UnlockVertexBuffer();
    WORD* i = nullptr;
    mesh->LockIndexBuffer(0, reinterpret_cast<void**>(&i));
    for (size_t n = 0; n < grid.faces.size(); ++n) i[n] = WORD(grid.faces[n]);
    mesh->UnlockIndexBuffer();
    D3DXComputeNormals(mesh, nullptr);
    D3DXMATERIAL material = {};
    material.pTextureFilename = const_cast<char*>(texture);
    D3DXSaveMeshToXA(path, mesh, nullptr, &material, nullptr, 1, D3DXF_FILEFORMAT_BINARY);
    mesh->Release();
}

std::string fileBytes(const char* path) {
    std::string bytes;
    FILE* f = std::fopen(path, "rb");
    char block[65536];
    size_t got;
    while (f && (got = std::fread(block, 1, sizeof block, f)) > 0) bytes.append(block, got);
    if (f) std::fclose(f);
    return bytes;
}

void putLength(std::string& bytes, size_t at, size_t length) {
    for (int i = 0; i < 4; ++i) bytes[at + 2 + i] = char((length >> (8 * i)) & 0xFF);
}

// One file of three objects, each a third of a 50,000-vertex grid (64,242
// faces in all, as one mesh holds at most 65,535): the saved files of the
// thirds, their object chunks put into the first one's editor.
void writeThreeObject3ds(const char* path, const char* texture) {
    std::string joined;
    for (int part = 0; part < 3; ++part) {
        BenchGrid grid = makeBenchGrid(250, part < 2 ? 67 : 66, 43);
        for (size_t i = 2; i < grid.positions.size(); i += 3) grid.positions[i] += float(part);
        writeBenchGrid3ds(grid, "part.3ds", texture);
        const std::string bytes = fileBytes("part.3ds");
        const size_t materialLength = size_t(uint8_t(bytes[14])) | size_t(uint8_t(bytes[15])) << 8;
        joined += part == 0 ? bytes : bytes.substr(12 + materialLength);
    }
    putLength(joined, 0, joined.size());
    putLength(joined, 6, joined.size() - 6);
    FILE* f = std::fopen(path, "wb");
    std::fwrite(joined.data(), 1, joined.size(), f);
    std::fclose(f);
}

}  // namespace

bool startApplication() {
    if (!enterBenchFolder("murrelin_bench_app")) return false;
    if (FAILED(theApp.Create(GetModuleHandleA(nullptr)))) return false;
    writeBitmap("bench.bmp", 256);
    const BenchGrid large = makeBenchSphere(250, 200);
    writeX(large, "large.x", "bench.bmp");
    // A .3ds mesh holds at most 65,535 faces: the sphere's 100,000 do not fit, and the writer's
    // box would wait for an answer nobody gives. Its 50,000 vertices with faces on 128 rows do.
    if (!writeBenchGrid3ds(makeBenchGrid(250, 200, 128), "large.3ds", "bench.bmp")) return false;
    writeThreeObject3ds("three.3ds", "bench.bmp");
    writeX(makeBenchGrid(100, 70, 70), "update.x", "bench.bmp");
    return true;
}

namespace {

// "first_open_ms" is the first open in the program, before any mesh was made
// (this benchmark runs first).
void BM_OpenX50000Vertices(benchmark::State& state) {
    static double firstOpen = 0.0;
    for (auto _ : state) {
        const auto begun = std::chrono::steady_clock::now();
        if (theApp.OpenMeshX("large.x") != MeshOpenResult::Opened) state.SkipWithError("the file did not open");
        if (firstOpen == 0.0)
            firstOpen = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - begun).count();
    }
    state.counters["first_open_ms"] = firstOpen;
}
BENCHMARK(BM_OpenX50000Vertices)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_Open3ds50000Vertices(benchmark::State& state) {
    for (auto _ : state) {
        if (theApp.Open3dsFile("large.3ds") != MeshOpenResult::Opened) state.SkipWithError("the file did not open");
    }
}
BENCHMARK(BM_Open3ds50000Vertices)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_Open3ds50000VerticesInThreeObjects(benchmark::State& state) {
    for (auto _ : state) {
        if (theApp.Open3dsFile("three.3ds") != MeshOpenResult::Opened) state.SkipWithError("the file did not open");
    }
    state.counters["vertices"] = double(theApp.meshSlot.systemMesh ? theApp.meshSlot.systemMesh->GetNumVertices() : 0);
}
BENCHMARK(BM_Open3ds50000VerticesInThreeObjects)->Unit(benchmark::kMillisecond)->Iterations(3);

// Two refreshes, as the pane asks for one update, with a marker at every vertex.
void BM_MeshUpdate7000Vertices(benchmark::State& state) {
    if (theApp.OpenMeshX("update.x") != MeshOpenResult::Opened) {
        state.SkipWithError("the file did not open");
        return;
    }
    theApp.imageGroup->selectAllPoints();
    auto& points = theApp.imageGroup->getActiveWindow()->pointList();
    float shift = 0;
    for (auto _ : state) {
        shift += 1.0f;
        for (PointRecord& point : points) point.x += shift;
        theApp.RefreshMeshFromPoints();
        theApp.RefreshMeshFromPoints();
    }
    state.counters["vertices"] = double(theApp.meshSlot.systemMesh->GetNumVertices());
    state.counters["markers"] = double(theApp.meshSlot.markerCount);
}
BENCHMARK(BM_MeshUpdate7000Vertices)->Unit(benchmark::kMillisecond);

}  // namespace
