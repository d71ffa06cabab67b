#include "BenchGrid.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "Model3dsFile.h"
#include "ModelRecord.h"

std::vector<uint32_t> gridCellFaces(int columns, int faceRows) {
    std::vector<uint32_t> faces;
    for (int r = 0; r < faceRows; ++r)
        for (int c = 0; c + 1 < columns; ++c) {
            uint32_t a = uint32_t(r * columns + c), b = a + 1, d = a + uint32_t(columns), e = d + 1;
            faces.insert(faces.end(), {a, d, b, b, d, e});
        }
    return faces;
}

BenchGrid makeBenchGrid(int columns, int rows, int faceRows) {
    BenchGrid g{columns, rows, {}, {}, {}, {}};
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c) {
            g.positions.insert(g.positions.end(), {c * 0.01f, r * 0.01f, float((c * 7 + r * 3) % 11) * 0.001f});
            g.normals.insert(g.normals.end(), {0.0f, 0.0f, 1.0f});
            g.texCoords.insert(g.texCoords.end(), {c / float(columns - 1), r / float(rows - 1)});
        }
    g.faces = gridCellFaces(columns, faceRows < 0 ? rows - 1 : std::min(faceRows, rows - 1));
    return g;
}

BenchGrid makeBenchSphere(int columns, int rows) {
    const float pi = 3.14159265358979f;
    BenchGrid g{columns, rows, {}, {}, {}, {}};
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c) {
            const float across = 2.0f * pi * c / float(columns - 1), down = pi * r / float(rows - 1);
            const float x = std::sin(down) * std::cos(across), y = std::cos(down), z = std::sin(down) * std::sin(across);
            g.positions.insert(g.positions.end(), {x, y, z});
            g.normals.insert(g.normals.end(), {x, y, z});
            g.texCoords.insert(g.texCoords.end(), {c / float(columns - 1), r / float(rows - 1)});
        }
    for (int r = 0; r + 1 < rows; ++r)
        for (int c = 0; c + 1 < columns; ++c) {
            uint32_t a = uint32_t(r * columns + c), b = a + 1, d = a + uint32_t(columns), e = d + 1;
            // Clockwise seen from outside. At a pole the cell is one triangle: the other would
            // join two copies of the pole.
            if (r > 0) g.faces.insert(g.faces.end(), {a, b, d});
            if (r + 2 < rows) g.faces.insert(g.faces.end(), {b, e, d});
        }
    return g;
}

bool writeBenchGrid3ds(const BenchGrid& grid, const char* path, const char* texture) {
    ObjectRecord record;
    record.vertexCount = record.uvCount = int32_t(grid.positions.size() / 3);
    record.faceCount = int32_t(grid.faces.size() / 3);
    record.vertices = new float[grid.positions.size()];
    std::copy(grid.positions.begin(), grid.positions.end(), record.vertices);
    record.uvs = new float[grid.texCoords.size()];
    std::copy(grid.texCoords.begin(), grid.texCoords.end(), record.uvs);
    record.faces = new uint32_t[grid.faces.size()];
    std::copy(grid.faces.begin(), grid.faces.end(), record.faces);
    record.materialCount = 1;
    if (texture) std::snprintf(record.materials[0].textureFile, sizeof record.materials[0].textureFile, "%s", texture);
    theModel.objects.assign(1, record);
    currentObject = &theModel.objects.front();
    Model3dsFile writer;
    bool written = writer.openOutput(path) && writer.save() == 0;
    written = writer.closeOutput() && written;
    freeObjectArrays(theModel.objects.front());
    theModel.objects.clear();
    currentObject = nullptr;
    return written;
}
