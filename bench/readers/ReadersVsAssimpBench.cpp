// Our readers against assimp on the same files, in the same run: every iteration loads
// the file through ours and then through assimp, and the counters give the median time
// of each and their ratio (ours / assimp; below 1 means ours is faster).
//
// Ours: D3DXLoadMeshFromXA as the program calls it (mesh, adjacency, materials); for
// .3ds the program's reader and its mesh build (normals, attribute sort, strips), the
// model without a texture so that no image is loaded.
// assimp: Importer::ReadFile with triangulation, its scene in memory.
#include <assimp/Importer.hpp>
#include <assimp/postprocess.h>
#include <assimp/scene.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include "ApplicationBench.h"
#include "BenchGrid.h"
#include "InterfaceRelease.h"
#include "Model3dsFile.h"
#include "ModelRecord.h"
#include "ModelRecordDisposal.h"
#include "MyD3DApplication.h"
#include "d3dx9/mesh_strips.h"
#include "d3dx9/xfile_reader.h"
#include "d3dx9/xfile_writer.h"

namespace {

const char kBinaryX[] = "grid_binary.x";
const char kTextX[] = "grid_text.x";
const char k3ds[] = "grid.3ds";

bool writeX(const BenchGrid& grid, xfile::Encoding encoding, const char* path) {
    xfile::Geometry g;
    g.positions = grid.positions;
    g.normals = grid.normals;
    g.texCoords = grid.texCoords;
    g.indices = grid.faces;
    g.attributes.assign(grid.faces.size() / 3, 0);
    g.hasNormals = g.hasTexCoords = true;
    g.materials = {xfile::defaultMaterial()};
    g.materials[0].hasTexture = true;
    g.materials[0].textureFilename = "grid.bmp";
    std::vector<uint8_t> bytes;
    return xfile::writeGeometry(g, encoding, false, bytes) == xfile::Status::Ok &&
           xfile::writeFileAtomically(path, bytes) == xfile::Status::Ok;
}

bool loadOursX(const char* path) {
    ID3DXMesh* mesh = nullptr;
    ID3DXBuffer *adjacency = nullptr, *materials = nullptr;
    DWORD count = 0;
    if (FAILED(D3DXLoadMeshFromXA(path, D3DXMESH_SYSTEMMEM, theApp.device, &adjacency, &materials, nullptr, &count, &mesh)))
        return false;
    releaseAndClear(mesh), releaseAndClear(adjacency), releaseAndClear(materials);
    return true;
}

// The program's open of a .3ds file without the markers: read the record, build the mesh.
bool loadOurs3ds(const char* path) {
    theApp.InvalidateDeviceResources();
    theApp.meshSlot.freeArray();
    theApp.DestroyDeviceResources();
    theModel.objects.assign(1, ObjectRecord());
    currentObject = &theModel.objects.front();
    Model3dsFile reader;
    bool read = reader.openInput(path);
    if (read) {
        reader.load();
        reader.closeInput();
        read = !reader.lastLoadDamaged() && theApp.BuildMeshFrom3ds() == 0 && theApp.meshSlot.systemMesh;
    }
    DisposeModelRecord();
    return read;
}

bool loadAssimp(const char* path) {
    Assimp::Importer importer;
    const aiScene* scene = importer.ReadFile(path, aiProcess_Triangulate);
    return scene && scene->mNumMeshes > 0 && scene->mMeshes[0]->mNumVertices > 0;
}

double millisecondsOf(bool (*load)(const char*), const char* path, bool& ok) {
    auto start = std::chrono::steady_clock::now();
    ok = load(path) && ok;
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    size_t n = v.size();
    return n == 0 ? 0 : (n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2);
}

void compare(benchmark::State& state, const char* path, bool (*ours)(const char*)) {
    std::vector<double> oursMs, assimpMs;
    for (auto _ : state) {
        // the strips the last load kept would spare this one its strip building
        d3dx::forgetKeptStrips();
        bool ok = true;
        oursMs.push_back(millisecondsOf(ours, path, ok));
        assimpMs.push_back(millisecondsOf(loadAssimp, path, ok));
        if (!ok) {
            state.SkipWithError("a reader failed on the file");
            return;
        }
    }
    double o = median(oursMs), a = median(assimpMs);
    state.counters["ours_ms"] = o;
    state.counters["assimp_ms"] = a;
    state.counters["ratio"] = a > 0 ? o / a : 0;
    state.counters["ours_min_ms"] = *std::min_element(oursMs.begin(), oursMs.end());
    state.counters["assimp_min_ms"] = *std::min_element(assimpMs.begin(), assimpMs.end());
}

void BM_BinaryX597600Vertices(benchmark::State& s) { compare(s, kBinaryX, loadOursX); }
void BM_TextX597600Vertices(benchmark::State& s) { compare(s, kTextX, loadOursX); }
void BM_3ds50000Vertices(benchmark::State& s) { compare(s, k3ds, loadOurs3ds); }
BENCHMARK(BM_BinaryX597600Vertices)->Unit(benchmark::kMillisecond)->Iterations(7);
BENCHMARK(BM_TextX597600Vertices)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_3ds50000Vertices)->Unit(benchmark::kMillisecond)->Iterations(9);

}  // namespace

bool startApplication() {
    if (!enterBenchFolder("murrelin_bench_readers")) return false;
    if (FAILED(theApp.Create(GetModuleHandleA(nullptr)))) return false;
    const BenchGrid large = makeBenchGrid(600, 996);  // 597,600 vertices
    BenchGrid fits = makeBenchGrid(250, 200);        // 50,000 vertices, 99,102 faces: too many for .3ds
    fits.faces.resize(65000 * 3);                    // a .3ds face list holds at most 65,535 faces
    // Without a texture: no image to load, the mesh alone is built.
    return writeX(large, xfile::Encoding::Binary, kBinaryX) && writeX(large, xfile::Encoding::Text, kTextX) &&
           writeBenchGrid3ds(fits, k3ds, nullptr);
}
