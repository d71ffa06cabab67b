// Fuzzes the X file reader: parse, build the mesh, compute adjacency; whatever loads
// must also write and load back with the same counts.
#include <cstdlib>
#include <utility>

#include "d3dx9/xfile_reader.h"
#include "d3dx9/xfile_writer.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    xfile::Scene scene;
    if (xfile::readScene(data, size, scene) != xfile::Status::Ok) return 0;
    xfile::Geometry g;
    if (xfile::buildGeometry(std::move(scene), g) != xfile::Status::Ok) return 0;
    for (uint32_t i : g.indices)
        if (i >= g.vertexCount()) abort();
    if (g.attributes.size() != g.triangleCount()) abort();
    for (uint32_t a : g.attributes)
        if (a >= g.materials.size()) abort();
    std::vector<uint32_t> adjacency;
    xfile::computeAdjacency(g, adjacency);
    std::vector<uint8_t> out;
    if (xfile::writeGeometry(g, xfile::Encoding::CompressedBinary, size & 1, out) != xfile::Status::Ok) abort();
    xfile::Scene again;
    xfile::Geometry back;
    if (xfile::readScene(out.data(), out.size(), again) != xfile::Status::Ok ||
        xfile::buildGeometry(std::move(again), back) != xfile::Status::Ok || back.vertexCount() != g.vertexCount() ||
        back.indices != g.indices || back.materials.size() != g.materials.size())
        abort();
    return 0;
}
