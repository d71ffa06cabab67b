// Files whose work could grow faster than they do: the program's open (read, mesh built,
// strips, markers, first frame drawn) of a .x whose faces name 200,001 materials, and of a
// .x whose faces all meet at one vertex. Each should open (or be refused) in about as long
// as a file of its size with an ordinary shape.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "ApplicationBench.h"
#include "MyD3DApplication.h"
#include "d3dx9/xfile_reader.h"
#include "d3dx9/xfile_writer.h"

namespace {

const char kManyMaterials[] = "many_materials.x";
const char kFan[] = "fan.x";

// A text .x of a 181 x 181 grid (64,800 faces) whose material list holds one material and
// 200,000 references to it; the faces walk through the list, so that 64,800 materials are used.
bool writeManyMaterials(const char* path) {
    const int side = 181, materials = 200001;
    std::string text = "xof 0303txt 0032\nMaterial M0 {\n 0.8;0.8;0.8;1.0;;\n 8.0;\n 0.0;0.0;0.0;;\n 0.0;0.0;0.0;;\n}\n";
    text += "Mesh grid {\n " + std::to_string(side * side) + ";\n";
    char line[96];
    for (int r = 0; r < side; ++r)
        for (int c = 0; c < side; ++c) {
            std::snprintf(line, sizeof line, " %d.0;%d.0;0.0;%s\n", c, r, r + 1 == side && c + 1 == side ? ";" : ",");
            text += line;
        }
    const int faces = (side - 1) * (side - 1) * 2;
    text += " " + std::to_string(faces) + ";\n";
    for (int r = 0; r + 1 < side; ++r)
        for (int c = 0; c + 1 < side; ++c) {
            const int a = r * side + c, b = a + 1, d = a + side, e = d + 1;
            const bool last = r + 2 == side && c + 2 == side;
            std::snprintf(line, sizeof line, " 3;%d,%d,%d;,\n 3;%d,%d,%d;%s\n", a, d, b, b, d, e, last ? ";" : ",");
            text += line;
        }
    text += " MeshMaterialList {\n " + std::to_string(materials) + ";\n " + std::to_string(faces) + ";\n";
    for (int f = 0; f < faces; ++f) text += " " + std::to_string(int64_t(f) * 3 % materials) + (f + 1 == faces ? ";\n" : ",\n");
    for (int m = 0; m < materials; ++m) text += " {M0}\n";
    text += " }\n}\n";
    return xfile::writeFileAtomically(path, std::vector<uint8_t>(text.begin(), text.end())) == xfile::Status::Ok;
}

// 133,333 triangles (400,000 corners) around one centre vertex, the rim a spiral so that no
// two triangles lie in one plane.
bool writeFan(const char* path) {
    const uint32_t triangles = 133333;
    xfile::Geometry g;
    g.positions = {0.0f, 0.0f, 0.0f};
    for (uint32_t k = 0; k <= triangles; ++k) {
        const float turn = 0.01f * float(k), radius = 1.0f + 0.00001f * float(k);
        g.positions.insert(g.positions.end(), {radius * std::cos(turn), radius * std::sin(turn), 0.000001f * float(k)});
    }
    for (uint32_t k = 0; k < triangles; ++k) g.indices.insert(g.indices.end(), {0u, k + 2, k + 1});
    g.attributes.assign(triangles, 0);
    g.materials = {xfile::defaultMaterial()};
    std::vector<uint8_t> bytes;
    return xfile::writeGeometry(g, xfile::Encoding::Text, false, bytes) == xfile::Status::Ok &&
           xfile::writeFileAtomically(path, bytes) == xfile::Status::Ok;
}

// Open and first frame; "first_ms" is the first iteration, the one a user meets.
void openAndDraw(benchmark::State& state, const char* path) {
    double first = 0.0;
    for (auto _ : state) {
        const auto begun = std::chrono::steady_clock::now();
        if (theApp.OpenMeshX(path) != MeshOpenResult::Opened) state.SkipWithError("the file did not open");
        theApp.RenderFrame();
        if (first == 0.0) first = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - begun).count();
    }
    state.counters["first_ms"] = first;
    state.counters["faces"] = double(theApp.meshSlot.systemMesh ? theApp.meshSlot.systemMesh->GetNumFaces() : 0);
}

void BM_OpenX200001Materials(benchmark::State& state) { openAndDraw(state, kManyMaterials); }
void BM_OpenXFanOf400000Corners(benchmark::State& state) { openAndDraw(state, kFan); }
BENCHMARK(BM_OpenX200001Materials)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_OpenXFanOf400000Corners)->Unit(benchmark::kMillisecond)->Iterations(2);

}  // namespace

bool startApplication() {
    if (!enterBenchFolder("murrelin_bench_work_shapes")) return false;
    if (FAILED(theApp.Create(GetModuleHandleA(nullptr)))) return false;
    return writeManyMaterials(kManyMaterials) && writeFan(kFan);
}
