// Loading speed: a 200,000-face mesh from binary and text .x files, and 2048 x 2048
// PNG and BMP images decoded for textures.
#include <benchmark/benchmark.h>
#include <png.h>

#include "d3dx9/image_decode.h"
#include "d3dx9/xfile_reader.h"
#include "d3dx9/xfile_writer.h"
#include "image_test_files.h"

namespace {

// A 250 x 400 grid of quads, two triangles each: 200,000 faces.
xfile::Geometry bigMesh() {
    const int cols = 250, rows = 400;
    xfile::Geometry g;
    for (int y = 0; y <= rows; ++y)
        for (int x = 0; x <= cols; ++x) {
            g.positions.insert(g.positions.end(), {x * 0.01f, y * 0.01f, float((x * 7 + y * 3) % 11) * 0.001f});
            g.normals.insert(g.normals.end(), {0.0f, 0.0f, 1.0f});
            g.texCoords.insert(g.texCoords.end(), {x / float(cols), y / float(rows)});
        }
    for (int y = 0; y < rows; ++y)
        for (int x = 0; x < cols; ++x) {
            uint32_t a = uint32_t(y * (cols + 1) + x), b = a + 1, c = a + cols + 1, d = c + 1;
            g.indices.insert(g.indices.end(), {a, c, b, b, c, d});
            g.attributes.insert(g.attributes.end(), {0, 0});
        }
    g.hasNormals = g.hasTexCoords = true;
    g.materials = {xfile::defaultMaterial()};
    return g;
}

void loadMesh(benchmark::State& state, xfile::Encoding encoding) {
    std::vector<uint8_t> file;
    xfile::writeGeometry(bigMesh(), encoding, false, file);
    for (auto _ : state) {
        xfile::Scene scene;
        xfile::Geometry g;
        xfile::readScene(file.data(), file.size(), scene);
        xfile::buildGeometry(scene, g);
        std::vector<uint32_t> adjacency;
        xfile::computeAdjacency(g, adjacency);
        benchmark::DoNotOptimize(adjacency.data());
    }
    state.counters["faces"] = 200000;
    state.counters["file_MB"] = double(file.size()) / 1e6;
}

void BM_LoadMeshBinaryX(benchmark::State& s) { loadMesh(s, xfile::Encoding::Binary); }
void BM_LoadMeshTextX(benchmark::State& s) { loadMesh(s, xfile::Encoding::Text); }
BENCHMARK(BM_LoadMeshBinaryX)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_LoadMeshTextX)->Unit(benchmark::kMillisecond)->MinTime(2.0);

std::vector<uint8_t> bigPixels() {
    std::vector<uint8_t> rgba(2048 * 2048 * 4);
    for (size_t i = 0; i < rgba.size(); i += 4) {
        size_t x = (i / 4) % 2048, y = (i / 4) / 2048;
        rgba[i] = uint8_t(x ^ y), rgba[i + 1] = uint8_t(x * 3), rgba[i + 2] = uint8_t(y), rgba[i + 3] = 255;
    }
    return rgba;
}

void decode(benchmark::State& state, const std::vector<uint8_t>& file) {
    for (auto _ : state) {
        image::Image img;
        image::decodeImage(file.data(), file.size(), img);
        benchmark::DoNotOptimize(img.rgba.data());
    }
    state.counters["file_MB"] = double(file.size()) / 1e6;
}

void BM_DecodePng2048(benchmark::State& state) {
    std::vector<uint8_t> pixels = bigPixels();
    png_image img{};
    img.version = PNG_IMAGE_VERSION;
    img.width = img.height = 2048;
    img.format = PNG_FORMAT_RGBA;
    png_alloc_size_t size = 0;
    png_image_write_to_memory(&img, nullptr, &size, 0, pixels.data(), 0, nullptr);
    std::vector<uint8_t> file(size);
    png_image_write_to_memory(&img, file.data(), &size, 0, pixels.data(), 0, nullptr);
    decode(state, file);
}

void BM_DecodeBmp2048(benchmark::State& state) {
    imagetest::BmpLayout l;
    imagetest::Grid grid(2048, std::string(2048, 'r'));
    for (size_t y = 0; y < 2048; ++y)
        for (size_t x = 0; x < 2048; ++x) grid[y][x] = "rgbwk"[(x ^ y) % 5];
    decode(state, imagetest::makeBmp(grid, l));
}
BENCHMARK(BM_DecodePng2048)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_DecodeBmp2048)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace

BENCHMARK_MAIN();
