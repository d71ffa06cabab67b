// Our readers against assimp on the same files, in the same run: every iteration loads
// the file through ours and then through assimp, and the counters give the median time
// of each and their ratio (ours / assimp; below 1 means ours is faster). The first load in
// a process is reported beside them ("first_*"): fresh processes of this program load the
// file once each, through one reader or the other in turn, and the median of each is given
// (one such load swings by tens of milliseconds with how fresh the memory it gets is).
//
// The files: grids written by our own writers (vertices shared by their faces), and the same
// kind of mesh as assimp writes it ("Assimp" rows: our OBJ exported by `assimp export`, one
// vertex per face corner; the binary .x is assimp's text file written again in binary by our
// writer, since assimp writes text only). Without the assimp tool those rows are skipped.
//
// Ours: D3DXLoadMeshFromXA as the program calls it (mesh, adjacency, materials); for
// .3ds the program's reader and its mesh build (normals, attribute sort, strips), the
// model without a texture so that no image is loaded.
// assimp: Importer::ReadFile with triangulation, its scene in memory.
#include <assimp/Importer.hpp>
#include <assimp/postprocess.h>
#include <assimp/scene.h>
#include <benchmark/benchmark.h>

#include <limits.h>
#include <stdio.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "ApplicationBench.h"
#include "AssimpShapedFiles.h"
#include "BenchGrid.h"
#include "InterfaceRelease.h"
#include "Model3dsFile.h"
#include "ModelRecord.h"
#include "ModelRecordDisposal.h"
#include "MyD3DApplication.h"
#include "ScratchFolder.h"
#include "d3dx9/mesh_strips.h"
#include "d3dx9/xfile_reader.h"
#include "d3dx9/xfile_writer.h"

namespace {

const char kBinaryX[] = "grid_binary.x";
const char kTextX[] = "grid_text.x";
const char k3ds[] = "grid.3ds";
const char kAssimpBinaryX[] = "assimp_binary.x";
const char kAssimpTextX[] = "assimp_text.x";
const char kAssimp3ds[] = "assimp.3ds";
// Fresh processes per reader for the first-load figures.
const int kFreshProcesses = 5;
// Set in a child process: "KIND:PATH", the one load it times.
const char kFirstLoadVariable[] = "MURRELIN_BENCH_FIRST_LOAD";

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

// The files shaped as assimp writes them; false (with the reason on standard error) when they
// cannot be made.
bool writeAssimpFiles() {
    if (!assimpToolThere()) {
        std::fprintf(stderr, "the Assimp rows are skipped\n");
        return false;
    }
    // 199,200 faces (597,600 corners), and 16,600 faces for .3ds (49,800 corners, which
    // assimp's .3ds writer joins where they agree: 8,484 vertices)
    const bool made = writeBenchGridObj(makeBenchGrid(601, 167), "large.obj", "grid.mtl") &&
                      assimpExport("large.obj", kAssimpTextX) && rewriteXInBinary(kAssimpTextX, kAssimpBinaryX) &&
                      writeBenchGridObj(makeBenchGrid(101, 84), "small.obj", "grid.mtl") &&
                      assimpExport("small.obj", kAssimp3ds);
    if (!made) std::fprintf(stderr, "assimp export failed: the Assimp rows are skipped\n");
    return made;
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

// The program's open of a .3ds file without the markers: read the record, build the mesh in
// place of the last one.
bool loadOurs3ds(const char* path) {
    theModel.objects.assign(1, ObjectRecord());
    currentObject = &theModel.objects.front();
    Model3dsFile reader;
    bool read = reader.openInput(path);
    if (read) {
        reader.load();
        reader.closeInput();
        read = !reader.lastLoadDamaged() && theApp.ReplaceMeshWith3dsRecord() == 0 && theApp.meshSlot.systemMesh;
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

using Loader = bool (*)(const char*);

struct LoaderName {
    const char* kind;
    Loader load;
};
const LoaderName kLoaders[] = {{"x", loadOursX}, {"3ds", loadOurs3ds}, {"assimp", loadAssimp}};

const char* kindOf(Loader load) {
    for (const LoaderName& l : kLoaders)
        if (l.load == load) return l.kind;
    return "";
}

// The child's side: one timed load, its milliseconds on standard output.
bool runFirstLoad(const char* request) {
    const char* colon = std::strchr(request, ':');
    if (!colon) return false;
    const std::string kind(request, colon);
    for (const LoaderName& l : kLoaders)
        if (kind == l.kind) {
            bool ok = true;
            const double ms = millisecondsOf(l.load, colon + 1, ok);
            if (!ok) return false;
            std::printf("%.3f\n", ms);
            std::fflush(stdout);
            return true;
        }
    return false;
}

// The parent's side: a fresh process of this program loads the file once; 0 when it failed.
double firstLoadMs(Loader load, const char* path) {
    char self[PATH_MAX], folder[PATH_MAX];
    const ssize_t length = readlink("/proc/self/exe", self, sizeof self - 1);
    if (length <= 0 || !getcwd(folder, sizeof folder)) return 0;
    self[length] = '\0';
    const std::string command =
        std::string(kFirstLoadVariable) + "=" + kindOf(load) + ":" + folder + "/" + path + " " + self + " 2>/dev/null";
    FILE* child = popen(command.c_str(), "r");
    if (!child) return 0;
    double ms = 0;
    if (std::fscanf(child, "%lf", &ms) != 1) ms = 0;
    return pclose(child) == 0 ? ms : 0;
}

void compare(benchmark::State& state, const char* path, Loader ours) {
    if (!std::ifstream(path).good()) {
        state.SkipWithError("no such file: made by the assimp tool, which is not installed");
        return;
    }
    std::vector<double> firstOursMs, firstAssimpMs;
    for (int k = 0; k < kFreshProcesses; ++k) {
        firstOursMs.push_back(firstLoadMs(ours, path));
        firstAssimpMs.push_back(firstLoadMs(loadAssimp, path));
    }
    const bool firstLoadsFailed = std::count(firstOursMs.begin(), firstOursMs.end(), 0.0) > 0 ||
                                  std::count(firstAssimpMs.begin(), firstAssimpMs.end(), 0.0) > 0;
    const double firstOurs = firstLoadsFailed ? 0 : median(firstOursMs);
    const double firstAssimp = firstLoadsFailed ? 0 : median(firstAssimpMs);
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
    state.counters["first_ours_ms"] = firstOurs;
    state.counters["first_assimp_ms"] = firstAssimp;
    state.counters["first_ratio"] = firstAssimp > 0 ? firstOurs / firstAssimp : 0;
}

void BM_BinaryX597600Vertices(benchmark::State& s) { compare(s, kBinaryX, loadOursX); }
void BM_TextX597600Vertices(benchmark::State& s) { compare(s, kTextX, loadOursX); }
void BM_3ds50000Vertices(benchmark::State& s) { compare(s, k3ds, loadOurs3ds); }
void BM_AssimpBinaryX597600Vertices(benchmark::State& s) { compare(s, kAssimpBinaryX, loadOursX); }
void BM_AssimpTextX597600Vertices(benchmark::State& s) { compare(s, kAssimpTextX, loadOursX); }
void BM_Assimp3ds16600Faces(benchmark::State& s) { compare(s, kAssimp3ds, loadOurs3ds); }
BENCHMARK(BM_BinaryX597600Vertices)->Unit(benchmark::kMillisecond)->Iterations(7);
BENCHMARK(BM_TextX597600Vertices)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_3ds50000Vertices)->Unit(benchmark::kMillisecond)->Iterations(9);
BENCHMARK(BM_AssimpBinaryX597600Vertices)->Unit(benchmark::kMillisecond)->Iterations(7);
BENCHMARK(BM_AssimpTextX597600Vertices)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_Assimp3ds16600Faces)->Unit(benchmark::kMillisecond)->Iterations(9);

}  // namespace

bool startApplication() {
    const char kFolder[] = "murrelin_bench_readers";
    if (!enterBenchFolder(kFolder)) return false;
    if (FAILED(theApp.Create(GetModuleHandleA(nullptr)))) return false;
    if (const char* request = std::getenv(kFirstLoadVariable)) {
        // a child started for one first load: it does that and nothing else, and leaves at once
        const bool loaded = runFirstLoad(request);
        std::error_code ignored;
        std::filesystem::remove_all(scratchFolder(kFolder), ignored);
        _exit(loaded ? 0 : 1);
    }
    const BenchGrid large = makeBenchGrid(600, 996);  // 597,600 vertices
    BenchGrid fits = makeBenchGrid(250, 200);        // 50,000 vertices, 99,102 faces: too many for .3ds
    fits.faces.resize(65000 * 3);                    // a .3ds face list holds at most 65,535 faces
    // Without a texture: no image to load, the mesh alone is built.
    const bool written = writeX(large, xfile::Encoding::Binary, kBinaryX) &&
                         writeX(large, xfile::Encoding::Text, kTextX) && writeBenchGrid3ds(fits, k3ds, nullptr);
    writeAssimpFiles();
    return written;
}
