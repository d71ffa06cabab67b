#include "AssimpShapedFiles.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <vector>

#include "d3dx9/xfile_reader.h"
#include "d3dx9/xfile_writer.h"

bool writeBenchGridObj(const BenchGrid& grid, const char* path, const char* materialPath) {
    FILE* obj = std::fopen(path, "w");
    if (!obj) return false;
    std::fprintf(obj, "mtllib %s\n", materialPath);
    const size_t vertices = grid.positions.size() / 3;
    for (size_t v = 0; v < vertices; ++v)
        std::fprintf(obj, "v %.6f %.6f %.6f\n", grid.positions[3 * v], grid.positions[3 * v + 1], grid.positions[3 * v + 2]);
    for (size_t v = 0; v < vertices; ++v) std::fprintf(obj, "vt %.6f %.6f\n", grid.texCoords[2 * v], grid.texCoords[2 * v + 1]);
    for (size_t v = 0; v < vertices; ++v)
        std::fprintf(obj, "vn %.6f %.6f %.6f\n", grid.normals[3 * v], grid.normals[3 * v + 1], grid.normals[3 * v + 2]);
    std::fprintf(obj, "usemtl grid\n");
    for (size_t f = 0; f + 2 < grid.faces.size(); f += 3) {
        const uint32_t a = grid.faces[f] + 1, b = grid.faces[f + 1] + 1, c = grid.faces[f + 2] + 1;
        std::fprintf(obj, "f %u/%u/%u %u/%u/%u %u/%u/%u\n", a, a, a, b, b, b, c, c, c);
    }
    bool written = std::fclose(obj) == 0;
    FILE* mtl = std::fopen(materialPath, "w");
    if (!mtl) return false;
    std::fprintf(mtl, "newmtl grid\nKd 0.8 0.8 0.8\n");
    return std::fclose(mtl) == 0 && written;
}

bool assimpToolThere() {
    if (std::system("command -v assimp > /dev/null 2>&1") == 0) return true;
    std::fprintf(stderr, "the assimp tool (assimp-utils) is not installed\n");
    return false;
}

bool assimpExport(const char* from, const char* to) {
    const std::string command = std::string("assimp export ") + from + " " + to + " > /dev/null 2>&1";
    return std::system(command.c_str()) == 0 && std::ifstream(to).good();
}

bool rewriteXInBinary(const char* from, const char* to) {
    std::ifstream in(from, std::ios::binary);
    std::vector<uint8_t> text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    xfile::Scene scene;
    xfile::Geometry g;
    std::vector<uint8_t> bytes;
    return xfile::readScene(text.data(), text.size(), scene) == xfile::Status::Ok &&
           xfile::buildGeometry(std::move(scene), g) == xfile::Status::Ok &&
           xfile::writeGeometry(g, xfile::Encoding::Binary, false, bytes) == xfile::Status::Ok &&
           xfile::writeFileAtomically(to, bytes) == xfile::Status::Ok;
}

bool writeAssimpShapedBinaryX(const BenchGrid& grid, const std::string& stem, const char* path) {
    if (!assimpToolThere()) return false;
    const std::string obj = stem + ".obj", mtl = stem + ".mtl", text = stem + "_text.x";
    const bool made = writeBenchGridObj(grid, obj.c_str(), mtl.c_str()) && assimpExport(obj.c_str(), text.c_str()) &&
                      rewriteXInBinary(text.c_str(), path);
    if (!made) std::fprintf(stderr, "assimp export failed: no assimp-shaped %s\n", path);
    return made;
}
