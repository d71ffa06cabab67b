// Reading and writing large .3ds models through files. A face list holds at
// most 65535 faces (its count is 16-bit), so the writer is measured with
// 65,000 vertices and 65,535 faces, and the 100,000-face read with a file of two
// objects of 65,000 vertices and 50,000 faces each (the reader keeps both).
// Also a model of 50,000 vertices in three objects, and files of many chunks
// the reader does not know, which it scans (and traces) two bytes at a time.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "Diagnostics.h"
#include "Model3dsFile.h"
#include "ModelRecord.h"
#include "ScratchFolder.h"

// Defined at global scope here, this version writes the message to stderr.
void ShowErrorBox(const char* text) { std::fprintf(stderr, "error box: %s\n", text); }

namespace {

// 65,535 is the largest count a 16-bit field holds, and 65,000 vertices fill 250 columns of 260
// rows.
constexpr int kVertices = 65000;
constexpr int kFaces = 65535;

// A 250 x 260 grid of vertices; faces walk its cells, two triangles per cell.
void fillModel(ObjectRecord& record, int faceCount = kFaces) {
    const int columns = 250;
    record.vertexCount = kVertices;
    // The arrays come from new[]; disposeRecord hands them to freeObjectArrays.
    record.vertices = new float[3 * kVertices];
    record.uvCount = kVertices;
    record.uvs = new float[2 * kVertices];
    for (int v = 0; v < kVertices; ++v) {
        record.vertices[3 * v] = static_cast<float>(v % columns);
        record.vertices[3 * v + 1] = static_cast<float>(v / columns);
        // z takes one of 13 values in steps of 0.125.
        record.vertices[3 * v + 2] = static_cast<float>((v * 7) % 13) * 0.125f;
        record.uvs[2 * v] = (v % columns) / float(columns);
        record.uvs[2 * v + 1] = (v / columns) / 260.0f;
    }
    record.faceCount = faceCount;
    record.faces = new uint32_t[3 * faceCount];
    for (int f = 0; f < faceCount; ++f) {
        int cell = f / 2;
        // Each row has columns - 1 = 249 cells. Face 600 is in cell 300, which is row 1, column
        // 51, with corner 250 + 51 = 301. The last face, 65,534, reaches index 33,149, well inside
        // the 65,000 vertices.
        int row = cell / (columns - 1), column = cell % (columns - 1);
        uint32_t corner = static_cast<uint32_t>(row * columns + column);
        uint32_t* face = record.faces + 3 * f;
        if (f % 2 == 0) {
            // Even faces use the corner, its right neighbour and the vertex above. Odd faces use
            // the right neighbour, the one above it and the one above the corner. Both wind the
            // same way in x-y.
            face[0] = corner, face[1] = corner + 1, face[2] = corner + columns;
        } else {
            face[0] = corner + 1, face[1] = corner + columns + 1, face[2] = corner + columns;
        }
    }
    record.materialCount = 1;
    // There is one material, which names a texture file that this benchmark never creates.
    std::snprintf(record.materials[0].textureFile, sizeof record.materials[0].textureFile, "texture.pgm");
}

void startRecord() {
    // The reader and writer work through the global theModel and currentObject, so every run
    // resets them to one empty object first.
    theModel.objects.assign(1, ObjectRecord());
    currentObject = &theModel.objects.front();
}

void disposeRecord() {
    freeObjectArrays(theModel.objects.front());
    theModel.objects.clear();
}

const char kScratchName[] = "murrelin_bench_formats";

std::string benchFile(const char* name = "model.3ds") { return scratchPath(kScratchName, name); }

// The reader's chunk trace goes to the working folder.
void enterScratchFolder() { std::filesystem::current_path(scratchFolder(kScratchName)); }

// Reads the file once per iteration; the object's count named by `count` must come back whole.
void loadFile(benchmark::State& state, const std::string& path, size_t size, int32_t ObjectRecord::*count,
              int32_t expected) {
    // This changes the process's working folder for the rest of the run.
    enterScratchFolder();
    for (auto _ : state) {
        startRecord();
        Model3dsFile reader;
        reader.openInput(path.c_str());
        reader.load();
        reader.closeInput();
        // The pointer-to-member lets one loop check either faceCount or vertexCount against the
        // expected total.
        if (theModel.objects.front().*count != expected) state.SkipWithError("the load lost part of the object");
        disposeRecord();
        state.PauseTiming();
        // The chunk trace that each load writes is deleted outside the measured time.
        std::remove("chunks.tst");
        state.ResumeTiming();
    }
    // The throughput counts the given file size once per iteration.
    state.SetBytesProcessed(state.iterations() * size);
}

std::string fileBytes(const std::string& path) {
    std::string bytes(std::filesystem::file_size(path), '\0');
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (file) {
        // The string is cut to what fread returned. If the file cannot be opened, it stays
        // file_size zero bytes.
        bytes.resize(std::fread(&bytes[0], 1, bytes.size(), file));
        std::fclose(file);
    }
    return bytes;
}

void putLength(std::string& bytes, size_t at, size_t length) {
    // Stores a little-endian 32-bit length just after the 2-byte id of the chunk at `at`; a length
    // of 300 becomes 2C 01 00 00.
    for (int i = 0; i < 4; ++i) bytes[at + 2 + i] = static_cast<char>((length >> (8 * i)) & 0xFF);
}

// The saved model's file with its object chunk twice: 4D4D, 3D3D, AFFF, 4000, 4000.
std::string twoObjectFile(const std::string& single) {
    // Reads the low two bytes of the length of the chunk at offset 12, just past the two 6-byte
    // headers of 4D4D and 3D3D; the object chunk starts right after it.
    size_t materialLength = static_cast<unsigned char>(single[14]) | static_cast<unsigned char>(single[15]) << 8;
    size_t object = 12 + materialLength;
    // Everything from the object chunk to the end of the file is copied, so the appended part
    // holds that chunk whole.
    std::string objectChunk = single.substr(object);
    std::string bytes = single + objectChunk;
    // Both enclosing lengths grow: 4D4D at offset 0 now covers the whole file, and 3D3D at offset
    // 6 covers everything from its own start.
    putLength(bytes, 0, bytes.size());
    putLength(bytes, 6, bytes.size() - 6);
    return bytes;
}

void saveModel(benchmark::State& state) {
    startRecord();
    fillModel(theModel.objects.front());
    std::string path = benchFile();
    enterScratchFolder();
    for (auto _ : state) {
        // Opening, saving and closing all fall inside each iteration's measured time.
        Model3dsFile writer;
        writer.openOutput(path.c_str());
        benchmark::DoNotOptimize(writer.save());
        if (!writer.closeOutput()) state.SkipWithError("save failed");
    }
    // Throughput uses the size of the last file written.
    state.SetBytesProcessed(state.iterations() * std::filesystem::file_size(path));
    disposeRecord();
}

void loadModel(benchmark::State& state) {
    startRecord();
    fillModel(theModel.objects.front());
    std::string path = benchFile();
    {
        Model3dsFile writer;
        writer.openOutput(path.c_str());
        writer.save();
        writer.closeOutput();
    }
    // The record is freed before timing, so each load starts from startRecord's single empty
    // object.
    disposeRecord();
    loadFile(state, path, std::filesystem::file_size(path), &ObjectRecord::faceCount, kFaces);
}

void loadTwoObjects(benchmark::State& state) {
    startRecord();
    // 50,000 faces per copy add up to the 100,000 that the load must report on the first object.
    fillModel(theModel.objects.front(), 50000);
    std::string single = benchFile("single.3ds"), path = benchFile("two.3ds");
    {
        Model3dsFile writer;
        writer.openOutput(single.c_str());
        writer.save();
        writer.closeOutput();
    }
    disposeRecord();
    // The single-object file is read back from disk, and its object chunk is doubled in memory.
    std::string bytes = twoObjectFile(fileBytes(single));
    std::FILE* file = std::fopen(path.c_str(), "wb");
    std::fwrite(bytes.data(), 1, bytes.size(), file);
    std::fclose(file);
    loadFile(state, path, bytes.size(), &ObjectRecord::faceCount, 100000);
}

// A chunk is a 2-byte little-endian id, a 4-byte length that counts the 6-byte header, then the
// contents; id 0x4000 with 10 bytes of contents gets length 16.
std::string chunkBytes(uint16_t id, const std::string& contents) {
    std::string bytes(6, '\0');
    bytes[0] = static_cast<char>(id & 0xFF);
    bytes[1] = static_cast<char>(id >> 8);
    putLength(bytes, 0, 6 + contents.size());
    return bytes + contents;
}

template <class T>
std::string rawBytes(const T* values, size_t count) {
    return std::string(reinterpret_cast<const char*>(values), count * sizeof(T));
}

// Only the low two bytes are kept, so values above 65,535 lose their high bits.
std::string u16Bytes(uint32_t value) { return std::string{static_cast<char>(value & 0xFF), static_cast<char>(value >> 8)}; }

// One object of a grid: `vertices` vertices in rows of 100, faces over its cells.
std::string gridObject(const std::string& name, int vertices, float z) {
    const int columns = 100;
    std::vector<float> positions, coordinates;
    std::string faces;
    int faceCount = 0;
    for (int v = 0; v < vertices; ++v) {
        positions.insert(positions.end(), {float(v % columns), float(v / columns), z});
        coordinates.insert(coordinates.end(), {float(v % columns) / columns, float(v / columns) / 200.0f});
        // A vertex starts two faces only when it has a right neighbour and the vertex above and to
        // its right exists. For 16,700 vertices that is 166 rows x 99 cells x 2 = 32,868 faces.
        if (v % columns + 1 < columns && v + columns + 1 < vertices) {
            for (int corner : {v, v + 1, v + columns}) faces += u16Bytes(corner);
            faces += u16Bytes(0);  // flags
            for (int corner : {v + 1, v + columns + 1, v + columns}) faces += u16Bytes(corner);
            faces += u16Bytes(0);
            faceCount += 2;
        }
    }
    // The mesh holds three sub-chunks: the vertex count with its positions, the face count with
    // 8-byte faces (three corners and a flags word), then the count again with the texture
    // coordinates.
    std::string mesh = chunkBytes(0x4110, u16Bytes(vertices) + rawBytes(positions.data(), positions.size())) +
                       chunkBytes(0x4120, u16Bytes(faceCount) + faces) +
                       chunkBytes(0x4140, u16Bytes(vertices) + rawBytes(coordinates.data(), coordinates.size()));
    // The object's name is written with its terminating null before the mesh chunk.
    return chunkBytes(0x4000, name + '\0' + chunkBytes(0x4100, mesh));
}

void writeBytes(const std::string& path, const std::string& bytes) {
    std::FILE* file = std::fopen(path.c_str(), "wb");
    std::fwrite(bytes.data(), 1, bytes.size(), file);
    std::fclose(file);
}

void loadThreeObjects(benchmark::State& state) {
    // 16,700 + 16,700 + 16,600 = 50,000 vertices, and the load must report all of them on the
    // first object.
    std::string bytes = chunkBytes(0x4D4D, chunkBytes(0x3D3D, gridObject("lid", 16700, 0.0f) + gridObject("side", 16700, 1.0f) +
                                                                     gridObject("base", 16600, 2.0f)));
    std::string path = benchFile("three.3ds");
    writeBytes(path, bytes);
    loadFile(state, path, bytes.size(), &ObjectRecord::vertexCount, 50000);
}

// A small mesh, then state.range(0) bytes of chunks no container handles:
// 0x5000 chunks of 60 bytes whose data holds no id the reader knows.
void loadManyUnknownChunks(benchmark::State& state) {
    const size_t size = static_cast<size_t>(state.range(0));
    std::string unknown;
    while (unknown.size() < size) unknown += chunkBytes(0x5000, std::string(54, '\x01'));
    std::string bytes = chunkBytes(0x4D4D, chunkBytes(0x3D3D, gridObject("obj", 300, 0.0f) + unknown));
    std::string path = benchFile("unknown.3ds");
    writeBytes(path, bytes);
    // Only the 300-vertex mesh before the unknown chunks has to come back whole.
    loadFile(state, path, bytes.size(), &ObjectRecord::vertexCount, 300);
}

}  // namespace

BENCHMARK(loadThreeObjects)->Unit(benchmark::kMillisecond);
// The two sizes give 10,000 and 66,667 unknown chunks.
BENCHMARK(loadManyUnknownChunks)->Arg(600 * 1000)->Arg(4 * 1000 * 1000)->Unit(benchmark::kMillisecond);
BENCHMARK(saveModel)->Unit(benchmark::kMillisecond);
BENCHMARK(loadModel)->Unit(benchmark::kMillisecond);
BENCHMARK(loadTwoObjects)->Unit(benchmark::kMillisecond);
