// The program as a person meets it: every repetition starts `murrelin` afresh in a
// process of its own on the headless display and plays one scenario, timed by the
// program's own step clock (MURRELIN_SCENARIO_TIMES): File > Open File of a
// 50,000-vertex textured sphere, then of a 7,000-vertex grid with its image,
// Options > Select All, and a drag of every point in 60 moves. Each time runs from
// the step's input to the frame shown once the program is idle again.
//
//   open_ms            the sphere's open, menu to idle with its first frame
//   select_all_ms      the first Select All (the first frame with 7,000 markers)
//   drag_median_ms     the median of the drag's moves
//   drag_max_ms        the slowest move
// each the median over the repetitions, and *_worst_ms the slowest repetition.
#include <benchmark/benchmark.h>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "ApplicationBench.h"
#include "BenchGrid.h"
#include "image_files.h"
#include "mesh_file_x.h"
#include "MyD3DApplication.h"
#include "ScratchFolder.h"

extern char** environ;

namespace {

const int kSphereColumns = 250, kSphereRows = 200;  // 50,000 vertices
const int kGridColumns = 100, kGridRows = 70;        // 7,000 vertices
const int kImageSide = 256;
const int kDragMoves = 60;

bool writeBitmap(const std::string& path) {
    imagefiles::Picture picture(kImageSide, std::vector<uint32_t>(kImageSide, 0x808080));
    const imagefiles::Bytes bytes = imagefiles::makeBmp(picture, imagefiles::BmpOptions{});
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    return std::fclose(f) == 0 && written;
}

bool writeSphere(const std::string& path, const std::string& texture) {
    const BenchGrid sphere = makeBenchSphere(kSphereColumns, kSphereRows);
    std::vector<MeshFileVertex> vertices(sphere.positions.size() / 3);
    for (size_t k = 0; k < vertices.size(); ++k) {
        const float* p = &sphere.positions[3 * k];
        const float* n = &sphere.normals[3 * k];
        const float* t = &sphere.texCoords[2 * k];
        vertices[k] = {p[0], p[1], p[2], n[0], n[1], n[2], t[0], t[1]};
    }
    const std::vector<WORD> indices(sphere.faces.begin(), sphere.faces.end());
    return writeMeshFileX(theApp.device, path, vertices, indices, texture);
}

// The grid's points lie inside the image, vertex 0 (the one the drag takes) at `firstPoint`.
const float kMargin = 0.1f;
POINT firstPoint() {
    const LONG at = static_cast<LONG>(std::lround(kMargin * kImageSide));
    return POINT{at, at};
}

bool writeGrid(const std::string& path, const std::string& texture) {
    std::vector<MeshFileVertex> vertices;
    const float span = 1.0f - 2.0f * kMargin;
    for (int r = 0; r < kGridRows; ++r)
        for (int c = 0; c < kGridColumns; ++c) {
            // The pane puts a point at (u, 1 + v) of the image.
            const float u = kMargin + span * c / (kGridColumns - 1), v = kMargin + span * r / (kGridRows - 1) - 1.0f;
            vertices.push_back({float(c), float(r), 0.0f, 0.0f, 0.0f, -1.0f, u, v});
        }
    const std::vector<uint32_t> faces = gridCellFaces(kGridColumns, kGridRows - 1);
    const std::vector<WORD> indices(faces.begin(), faces.end());
    return writeMeshFileX(theApp.device, path, vertices, indices, texture);
}

// The scenario and the lines whose times the benchmark reports.
struct Scenario {
    std::string text;
    int openLine = 0, selectAllLine = 0, firstMoveLine = 0;
};

Scenario makeScenario(const std::string& folder) {
    Scenario s;
    std::vector<std::string> lines = {
        "wait-window [class=\"D3D Window Parent\" text=Murrelin] as=frame",
        "wait-idle",
        "answer-file \"" + folder + "/sphere.x\"",
        "menu frame \"File/Open File\"",
    };
    s.openLine = int(lines.size());
    lines.push_back("wait-idle");
    lines.push_back("answer-file \"" + folder + "/grid.x\"");
    lines.push_back("menu frame \"File/Open File\"");
    lines.push_back("wait-idle");
    lines.push_back("menu frame \"Options/Select All\"");
    s.selectAllLine = int(lines.size());
    lines.push_back("wait-idle");
    // Shift on the press keeps the selection: every point moves.
    const POINT at = firstPoint();
    lines.push_back("wait-window [class=Iwin] as=pane");
    lines.push_back("focus pane");
    lines.push_back("press pane " + std::to_string(at.x) + " " + std::to_string(at.y) + " mods=shift");
    s.firstMoveLine = int(lines.size()) + 1;
    for (int k = 1; k <= kDragMoves; ++k)
        lines.push_back("move pane " + std::to_string(at.x + k) + " " + std::to_string(at.y + k / 2));
    lines.push_back("release pane " + std::to_string(at.x + kDragMoves) + " " + std::to_string(at.y + kDragMoves / 2));
    lines.push_back("wait-idle");
    lines.push_back("close frame");
    for (const std::string& line : lines) s.text += line + "\n";
    return s;
}

// Step times by scenario line: from the input to the frame shown when idle again.
std::map<int, double> readStepTimes(const std::string& path) {
    std::map<int, double> times;
    std::ifstream in(path);
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream words(line);
        double issued = 0, idle = 0;
        std::string word;
        int number = 0;
        if (words >> issued >> idle >> word >> number && word == "line") times[number] = idle - issued;
    }
    return times;
}

// Runs the program once with the scenario; false when it did not end well.
bool runProgram(const std::string& scenarioPath, const std::string& timesPath) {
    std::vector<std::string> settings = {"MURRELIN_DISPLAY=headless", "MURRELIN_SCENARIO=" + scenarioPath,
                                         "MURRELIN_SCENARIO_TIMES=" + timesPath};
    for (char** e = environ; *e; ++e) {
        const std::string entry = *e;
        if (entry.rfind("MURRELIN_", 0) != 0) settings.push_back(entry);
    }
    std::vector<char*> environment;
    for (std::string& s : settings) environment.push_back(s.data());
    environment.push_back(nullptr);
    char* arguments[] = {const_cast<char*>(MURRELIN_PROGRAM), nullptr};
    pid_t child = 0;
    if (posix_spawn(&child, MURRELIN_PROGRAM, nullptr, nullptr, arguments, environment.data()) != 0) return false;
    int status = 0;
    return waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

double median(std::vector<double> values) {
    if (values.empty()) return 0.0;
    std::sort(values.begin(), values.end());
    const size_t half = values.size() / 2;
    return values.size() % 2 ? values[half] : (values[half - 1] + values[half]) / 2;
}

double largest(const std::vector<double>& values) {
    return values.empty() ? 0.0 : *std::max_element(values.begin(), values.end());
}

void BM_ProgramEndToEnd(benchmark::State& state) {
    const std::string folder = scratchFolder("murrelin_bench_program");
    const Scenario scenario = makeScenario(folder);
    const std::string scenarioPath = folder + "/program.scenario", timesPath = folder + "/program.times";
    std::ofstream(scenarioPath) << scenario.text;
    std::vector<double> opens, selectAlls, dragMedians, dragMaxima;
    for (auto _ : state) {
        std::remove(timesPath.c_str());
        if (!runProgram(scenarioPath, timesPath)) {
            state.SkipWithError("the program did not play its scenario to the end");
            break;
        }
        const std::map<int, double> times = readStepTimes(timesPath);
        std::vector<double> moves;
        for (int k = 0; k < kDragMoves; ++k)
            if (times.count(scenario.firstMoveLine + k)) moves.push_back(times.at(scenario.firstMoveLine + k));
        if (!times.count(scenario.openLine) || !times.count(scenario.selectAllLine) || moves.size() != kDragMoves) {
            state.SkipWithError("the program did not write the time of every step");
            break;
        }
        opens.push_back(times.at(scenario.openLine));
        selectAlls.push_back(times.at(scenario.selectAllLine));
        dragMedians.push_back(median(moves));
        dragMaxima.push_back(largest(moves));
    }
    state.counters["open_ms"] = median(opens);
    state.counters["open_worst_ms"] = largest(opens);
    state.counters["select_all_ms"] = median(selectAlls);
    state.counters["select_all_worst_ms"] = largest(selectAlls);
    state.counters["drag_median_ms"] = median(dragMedians);
    state.counters["drag_median_worst_ms"] = largest(dragMedians);
    state.counters["drag_max_ms"] = median(dragMaxima);
    state.counters["drag_max_worst_ms"] = largest(dragMaxima);
}
BENCHMARK(BM_ProgramEndToEnd)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(7);

}  // namespace

bool startApplication() {
    if (!enterBenchFolder("murrelin_bench_program")) return false;
    if (FAILED(theApp.Create(GetModuleHandleA(nullptr)))) return false;
    return writeBitmap("sphere.bmp") && writeSphere("sphere.x", "sphere.bmp") && writeBitmap("grid.bmp") &&
           writeGrid("grid.x", "grid.bmp");
}
