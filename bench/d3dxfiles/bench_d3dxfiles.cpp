// Loading speed: a 200,000-face mesh from binary and text .x files, and 2048 x 2048
// PNG and BMP images decoded for textures.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>

#include "d3dx9.h"
#include "d3dx9/image_decode.h"
#include "d3dx9/xfile_reader.h"
#include "d3dx9/xfile_writer.h"
#include "ScratchFolder.h"
#include "image_test_files.h"

namespace {

// A 250 x 400 grid of quads, two triangles each: 200,000 faces.
xfile::Geometry bigMesh() {
    // Vertex (x, y) has index y * 251 + x, giving 251 x 401 = 100,651 vertices; z cycles through
    // eleven small steps, so it is not the same for every vertex.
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
            // a and b are a cell's lower corners, and c and d the corners one row up; for x = 0, y
            // = 0 that is 0, 1, 251 and 252, and the triangles a-c-b and b-c-d share the c-b edge.
            uint32_t a = uint32_t(y * (cols + 1) + x), b = a + 1, c = a + cols + 1, d = c + 1;
            g.indices.insert(g.indices.end(), {a, c, b, b, c, d});
            // One attribute per face, all 0, so every face uses the single default material.
            g.attributes.insert(g.attributes.end(), {0, 0});
        }
    g.hasNormals = g.hasTexCoords = true;
    g.materials = {xfile::defaultMaterial()};
    return g;
}

// Through D3DXLoadMeshFromXA from a file on disk: parse, merge, build the mesh, adjacency
// and materials, as the program's load does.
void loadMesh(benchmark::State& state, xfile::Encoding encoding) {
    std::vector<uint8_t> file;
    // The file is encoded and written once before the loop, so each iteration times only the load
    // from disk.
    xfile::writeGeometry(bigMesh(), encoding, false, file);
    std::string path = scratchPath("murrelin_bench_d3dxfiles", "mesh.x");
    xfile::writeFileAtomically(path, file);
    for (auto _ : state) {
        ID3DXMesh* mesh = nullptr;
        ID3DXBuffer *adjacency = nullptr, *materials = nullptr;
        DWORD count = 0;
        // A failed load skips the benchmark and leaves the loop before any of the null outputs
        // would be released.
        if (FAILED(D3DXLoadMeshFromXA(path.c_str(), D3DXMESH_SYSTEMMEM, nullptr, &adjacency, &materials, nullptr, &count,
                                      &mesh))) {
            state.SkipWithError("load failed");
            break;
        }
        mesh->Release(), adjacency->Release(), materials->Release();
    }
    // Only the file is removed here; the scratch folder goes at exit.
    std::remove(path.c_str());
    state.counters["faces"] = 200000;
    // file_MB is the encoded size, so binary and text runs of the same mesh can be set side by
    // side.
    state.counters["file_MB"] = double(file.size()) / 1e6;
}

void BM_LoadMeshBinaryX(benchmark::State& s) { loadMesh(s, xfile::Encoding::Binary); }
void BM_LoadMeshTextX(benchmark::State& s) { loadMesh(s, xfile::Encoding::Text); }
BENCHMARK(BM_LoadMeshBinaryX)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_LoadMeshTextX)->Unit(benchmark::kMillisecond)->MinTime(2.0);

std::vector<uint8_t> bigPixels() {
    // This is 2048 x 2048 RGBA, or 16 MiB. For pixel (3, 5), red is 3 ^ 5 = 6, green is 9 and blue
    // is 5.
    std::vector<uint8_t> rgba(2048 * 2048 * 4);
    for (size_t i = 0; i < rgba.size(); i += 4) {
        size_t x = (i / 4) % 2048, y = (i / 4) / 2048;
        rgba[i] = uint8_t(x ^ y), rgba[i + 1] = uint8_t(x * 3), rgba[i + 2] = uint8_t(y), rgba[i + 3] = 255;
    }
    return rgba;
}

IDirect3DDevice9* benchDevice() {
    // The device is made once, when first asked for, and shared by both texture benchmarks; if
    // creation fails, the null result stays and each later call returns it.
    static IDirect3DDevice9* device = [] {
        setenv("MURRELIN_DISPLAY", "headless", 0);
        IDirect3D9* d3d = Direct3DCreate9(D3D_SDK_VERSION);
        // The device gets a fixed handle value rather than a created window, and a 16 x 16 back
        // buffer, since nothing here is drawn or presented.
        HWND window = reinterpret_cast<HWND>(static_cast<uintptr_t>(0x7F000001));
        D3DPRESENT_PARAMETERS p = {};
        p.BackBufferWidth = p.BackBufferHeight = 16;
        p.BackBufferFormat = D3DFMT_X8R8G8B8;
        p.BackBufferCount = 1;
        p.SwapEffect = D3DSWAPEFFECT_DISCARD;
        p.hDeviceWindow = window;
        p.Windowed = TRUE;
        IDirect3DDevice9* d = nullptr;
        if (d3d) d3d->CreateDevice(D3DADAPTER_DEFAULT, D3DDEVTYPE_HAL, window, D3DCREATE_HARDWARE_VERTEXPROCESSING, &p, &d);
        return d;
    }();
    return device;
}

// Decoding alone, and the whole D3DXCreateTextureFromFileInMemory (managed pool, full
// mip chain) as the program's texture loading does it.
void decodeAndCreate(benchmark::State& state, const std::vector<uint8_t>& file, bool texture) {
    // Decoding needs no device, so only the texture runs ask for one.
    IDirect3DDevice9* device = texture ? benchDevice() : nullptr;
    if (texture && !device) {
        state.SkipWithError("no device");
        return;
    }
    for (auto _ : state) {
        if (texture) {
            IDirect3DTexture9* t = nullptr;
            // Each iteration creates and releases a whole texture, so decoding, the upload and the
            // mip chain all fall inside the clock.
            if (FAILED(D3DXCreateTextureFromFileInMemory(device, file.data(), UINT(file.size()), &t))) {
                state.SkipWithError("texture failed");
                break;
            }
            t->Release();
        } else {
            image::Image img;
            // The decode's result is not read back; DoNotOptimize keeps the pixel buffer from
            // being treated as unused.
            image::decodeImage(file.data(), file.size(), img);
            benchmark::DoNotOptimize(img.rgba.data());
        }
    }
    state.counters["file_MB"] = double(file.size()) / 1e6;
}

std::vector<uint8_t> png2048() { return imagetest::encodePng(2048, 2048, bigPixels()); }

std::vector<uint8_t> bmp2048() {
    imagetest::BmpLayout l;
    // The grid holds 2048 rows of 2048 letters, each picked by (x ^ y) % 5. For x = 1, y = 2 that
    // is 3, which gives 'w'.
    imagetest::Grid grid(2048, std::string(2048, 'r'));
    for (size_t y = 0; y < 2048; ++y)
        for (size_t x = 0; x < 2048; ++x) grid[y][x] = "rgbwk"[(x ^ y) % 5];
    return imagetest::makeBmp(grid, l);
}

void BM_DecodePng2048(benchmark::State& s) { decodeAndCreate(s, png2048(), false); }
void BM_DecodeBmp2048(benchmark::State& s) { decodeAndCreate(s, bmp2048(), false); }
void BM_TextureFromPng2048(benchmark::State& s) { decodeAndCreate(s, png2048(), true); }
void BM_TextureFromBmp2048(benchmark::State& s) { decodeAndCreate(s, bmp2048(), true); }
// Each of these runs for at least two seconds of measured time.
BENCHMARK(BM_DecodePng2048)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_DecodeBmp2048)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_TextureFromPng2048)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_TextureFromBmp2048)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace

// Supplies main for the benchmarks registered in this file.
BENCHMARK_MAIN();
