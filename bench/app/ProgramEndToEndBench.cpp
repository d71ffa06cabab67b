// The program as a person meets it: every repetition starts `murrelin` afresh in processes of
// its own on the headless display and plays two scenarios, timed by the program's own step
// clock (MURRELIN_SCENARIO_TIMES). The first: File > Open File of a 50,000-vertex textured
// sphere, then of a 7,000-vertex grid with its image, Options > Select All, and a drag of every
// point in 60 moves. The second: File > Open File of a 597,600-vertex binary .x shaped as
// assimp writes it (one vertex per face corner, made by the `assimp` tool from our own grid),
// then File > Save As of it and File > Open File of the 7,000-vertex grid in its place, noting
// the memory the program holds at each point. Each time runs from the step's input to the
// frame shown once the program is idle again.
//
//   open_ms            the sphere's open, menu to idle with its first frame
//   large_open_ms      the first open of the 597,600-vertex file in a fresh process
//   assimp_first_read_ms  assimp's bare first ReadFile of the same file in a fresh process of
//                      its own (no post-processing), run beside the program's; with
//                      large_open_vs_assimp, the ratio of the two medians
//   select_all_ms      the first Select All (the first frame with 7,000 markers)
//   drag_median_ms     the median of the drag's moves
//   drag_max_ms        the slowest move
// each the median over the repetitions, and *_worst_ms the slowest repetition; and the memory
// held (resident, MB, medians): idle_mb before the large open, large_mb after it, saved_mb
// after its Save As, replaced_mb once the small grid has replaced it.
//
// Every figure is given twice, for the program as built and, as *_refused, for the same
// program with every request for transparent huge pages refused (a library preloaded into it,
// refuse_large_pages.c): the runs of the two alternate, so that both meet the machine alike.
// Without the assimp tool the large figures are 0; without assimp's library, the assimp ones.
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
#include "AssimpShapedFiles.h"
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
// 597,600 corners: 199,200 faces of a 601 x 167 grid
const int kLargeColumns = 601, kLargeRows = 167;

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

// The large mesh's open, its Save As and the small grid's open in its place, with the memory
// the program holds noted before and after each.
struct LargeScenario {
    std::string text;
    int openLine = 0;
};

LargeScenario makeLargeScenario(const std::string& folder, const std::string& memoryPath) {
    LargeScenario s;
    const std::string note = "note-memory \"" + memoryPath + "\" ";
    std::vector<std::string> lines = {
        "wait-window [class=\"D3D Window Parent\" text=Murrelin] as=frame",
        "wait-idle",
        note + "idle",
        "answer-file \"" + folder + "/large.x\"",
        "menu frame \"File/Open File\"",
    };
    s.openLine = int(lines.size());
    lines.push_back("wait-idle");
    lines.push_back(note + "large");
    lines.push_back("answer-file \"" + folder + "/large_saved.x\"");
    lines.push_back("menu frame \"File/Save As\"");
    lines.push_back("wait-idle");
    lines.push_back(note + "saved");
    lines.push_back("answer-file \"" + folder + "/grid.x\"");
    lines.push_back("menu frame \"File/Open File\"");
    lines.push_back("wait-idle");
    lines.push_back(note + "replaced");
    lines.push_back("close frame");
    for (const std::string& line : lines) s.text += line + "\n";
    return s;
}

// Memory noted by label, in MB.
std::map<std::string, double> readMemory(const std::string& path) {
    std::map<std::string, double> memory;
    std::ifstream in(path);
    std::string label;
    double kilobytes = 0;
    while (in >> label >> kilobytes) memory[label] = kilobytes / 1024.0;
    return memory;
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

// Runs the program once with the scenario, large pages refused or not; false when it did not
// end well.
bool runProgram(const std::string& scenarioPath, const std::string& timesPath, bool refuseLargePages) {
    std::vector<std::string> settings = {"MURRELIN_DISPLAY=headless", "MURRELIN_SCENARIO=" + scenarioPath,
                                         "MURRELIN_SCENARIO_TIMES=" + timesPath};
    if (refuseLargePages) settings.push_back(std::string("LD_PRELOAD=") + MURRELIN_REFUSE_LARGE_PAGES);
    for (char** e = environ; *e; ++e) {
        const std::string entry = *e;
        if (entry.rfind("MURRELIN_", 0) != 0 && entry.rfind("LD_PRELOAD=", 0) != 0) settings.push_back(entry);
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

// assimp's first read of `path` in a process of its own, in ms; 0 when it could not be had.
double assimpFirstReadMs(const std::string& path) {
#ifdef MURRELIN_ASSIMP_FIRST_READ
    const std::string command = std::string("'") + MURRELIN_ASSIMP_FIRST_READ + "' '" + path + "' 2>/dev/null";
    FILE* child = popen(command.c_str(), "r");
    if (!child) return 0;
    double ms = 0;
    if (std::fscanf(child, "%lf", &ms) != 1) ms = 0;
    return pclose(child) == 0 ? ms : 0;
#else
    (void)path;
    return 0;
#endif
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

// The figures of one build (as built, or with large pages refused) over the repetitions.
struct Figures {
    std::vector<double> opens, largeOpens, selectAlls, dragMedians, dragMaxima, assimpReads;
    std::map<std::string, std::vector<double>> memory;

    void report(benchmark::State& state, const std::string& suffix) const {
        const auto put = [&](const char* name, const std::vector<double>& values) {
            state.counters[std::string(name) + "_ms" + suffix] = median(values);
            state.counters[std::string(name) + "_worst_ms" + suffix] = largest(values);
        };
        put("open", opens);
        put("large_open", largeOpens);
        put("select_all", selectAlls);
        put("drag_median", dragMedians);
        put("drag_max", dragMaxima);
        if (!assimpReads.empty()) {
            put("assimp_first_read", assimpReads);
            state.counters["large_open_vs_assimp" + suffix] = median(largeOpens) / median(assimpReads);
        }
        for (const auto& [label, values] : memory) state.counters[label + "_mb" + suffix] = median(values);
    }
};

// The first scenario once; an empty error when it played to the end and timed every step.
std::string playEditing(const Scenario& scenario, const std::string& folder, bool refused, Figures& figures) {
    const std::string scenarioPath = folder + "/program.scenario", timesPath = folder + "/program.times";
    std::remove(timesPath.c_str());
    if (!runProgram(scenarioPath, timesPath, refused)) return "the program did not play its scenario to the end";
    const std::map<int, double> times = readStepTimes(timesPath);
    std::vector<double> moves;
    for (int k = 0; k < kDragMoves; ++k)
        if (times.count(scenario.firstMoveLine + k)) moves.push_back(times.at(scenario.firstMoveLine + k));
    if (!times.count(scenario.openLine) || !times.count(scenario.selectAllLine) || moves.size() != kDragMoves)
        return "the program did not write the time of every step";
    figures.opens.push_back(times.at(scenario.openLine));
    figures.selectAlls.push_back(times.at(scenario.selectAllLine));
    figures.dragMedians.push_back(median(moves));
    figures.dragMaxima.push_back(largest(moves));
    return "";
}

std::string playLarge(const LargeScenario& scenario, const std::string& folder, bool refused, Figures& figures) {
    const std::string scenarioPath = folder + "/large.scenario", timesPath = folder + "/large.times",
                      memoryPath = folder + "/large.memory";
    std::remove(timesPath.c_str());
    std::remove(memoryPath.c_str());
    std::remove((folder + "/large_saved.x").c_str());
    if (!runProgram(scenarioPath, timesPath, refused)) return "the program did not play the large scenario to the end";
    const std::map<int, double> times = readStepTimes(timesPath);
    const std::map<std::string, double> memory = readMemory(memoryPath);
    if (!times.count(scenario.openLine) || memory.size() != 4) return "the program did not note every large step";
    figures.largeOpens.push_back(times.at(scenario.openLine));
    for (const auto& [label, mb] : memory) figures.memory[label].push_back(mb);
    // assimp reads the same file right after, in the same state of the machine.
    if (const double assimpMs = assimpFirstReadMs(folder + "/large.x")) figures.assimpReads.push_back(assimpMs);
    return "";
}

void BM_ProgramEndToEnd(benchmark::State& state) {
    const std::string folder = scratchFolder("murrelin_bench_program");
    const Scenario scenario = makeScenario(folder);
    const LargeScenario large = makeLargeScenario(folder, folder + "/large.memory");
    std::ofstream(folder + "/program.scenario") << scenario.text;
    std::ofstream(folder + "/large.scenario") << large.text;
    const bool largeThere = std::ifstream(folder + "/large.x").good();
    Figures asBuilt, refused;
    int repetition = 0;
    for (auto _ : state) {
        // Each build goes first in every other repetition.
        for (int turn = 0; turn < 2; ++turn) {
            const bool refuse = (turn + repetition) % 2 == 1;
            Figures& figures = refuse ? refused : asBuilt;
            std::string error = playEditing(scenario, folder, refuse, figures);
            if (error.empty() && largeThere) error = playLarge(large, folder, refuse, figures);
            if (!error.empty()) {
                state.SkipWithError(error.c_str());
                return;
            }
        }
        ++repetition;
    }
    asBuilt.report(state, "");
    refused.report(state, "_refused");
}
BENCHMARK(BM_ProgramEndToEnd)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(9);

}  // namespace

bool startApplication() {
    if (!enterBenchFolder("murrelin_bench_program")) return false;
    if (FAILED(theApp.Create(GetModuleHandleA(nullptr)))) return false;
    if (!writeBitmap("sphere.bmp") || !writeSphere("sphere.x", "sphere.bmp") || !writeBitmap("grid.bmp") ||
        !writeGrid("grid.x", "grid.bmp"))
        return false;
    if (!writeAssimpShapedBinaryX(makeBenchGrid(kLargeColumns, kLargeRows), "large", "large.x"))
        std::fprintf(stderr, "the large open is left out\n");
    return true;
}
