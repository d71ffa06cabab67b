// Small indexed meshes built in the tests: open grids and closed boxes with attributes.
#pragma once
#include <stdint.h>
#include <algorithm>
#include <array>
#include <string>
#include <vector>

struct TestMesh {
    std::string name;
    std::vector<float> positions;  // three per vertex
    std::vector<uint32_t> indices;  // three per face, clockwise seen from the front
    std::vector<uint32_t> attributes;

    uint32_t vertexCount() const { return (uint32_t)(positions.size() / 3); }
    uint32_t faceCount() const { return (uint32_t)(indices.size() / 3); }
};

// A columns x rows grid of quads in the z = 0 plane, two faces each, front side towards -z.
// Attributes cycle through attributeCount in bands of faces.
inline TestMesh gridMesh(uint32_t columns, uint32_t rows, uint32_t attributeCount = 1) {
    TestMesh mesh;
    mesh.name = "grid " + std::to_string(columns) + "x" + std::to_string(rows) + " attributes " +
                std::to_string(attributeCount);
    for (uint32_t y = 0; y <= rows; ++y)
        for (uint32_t x = 0; x <= columns; ++x) mesh.positions.insert(mesh.positions.end(), {(float)x, (float)y, 0.0f});
    auto at = [&](uint32_t x, uint32_t y) { return y * (columns + 1) + x; };
    for (uint32_t y = 0; y < rows; ++y)
        for (uint32_t x = 0; x < columns; ++x) {
            mesh.indices.insert(mesh.indices.end(), {at(x, y), at(x, y + 1), at(x + 1, y)});
            mesh.indices.insert(mesh.indices.end(), {at(x + 1, y), at(x, y + 1), at(x + 1, y + 1)});
            uint32_t attribute = ((y * columns + x) / 3) % attributeCount;
            mesh.attributes.insert(mesh.attributes.end(), {attribute, attribute});
        }
    return mesh;
}

// A closed unit box, each side an n x n grid sharing its edge vertices with its neighbours;
// the attribute is the side number modulo attributeCount.
inline TestMesh boxMesh(uint32_t n, uint32_t attributeCount = 1) {
    TestMesh mesh;
    mesh.name = "box " + std::to_string(n) + " attributes " + std::to_string(attributeCount);
    std::vector<std::array<int, 3>> points;
    auto vertex = [&](std::array<int, 3> p) {
        auto it = std::find(points.begin(), points.end(), p);
        if (it != points.end()) return (uint32_t)(it - points.begin());
        points.push_back(p);
        for (int c = 0; c < 3; ++c) mesh.positions.push_back((float)p[c] / n);
        return (uint32_t)(points.size() - 1);
    };
    // each side: origin, u and v directions with u x v pointing inwards, so that faces
    // (a, a+v, a+u) are clockwise seen from outside
    struct Side {
        std::array<int, 3> origin, u, v;
    } sides[6] = {
        {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {{0, 0, 1}, {0, 1, 0}, {1, 0, 0}},
        {{0, 0, 0}, {0, 1, 0}, {0, 0, 1}}, {{1, 0, 0}, {0, 0, 1}, {0, 1, 0}},
        {{0, 0, 0}, {0, 0, 1}, {1, 0, 0}}, {{0, 1, 0}, {1, 0, 0}, {0, 0, 1}},
    };
    for (uint32_t s = 0; s < 6; ++s) {
        const Side& side = sides[s];
        auto at = [&](uint32_t i, uint32_t j) {
            std::array<int, 3> p;
            for (int c = 0; c < 3; ++c) p[c] = side.origin[c] * (int)n + side.u[c] * (int)i + side.v[c] * (int)j;
            return vertex(p);
        };
        for (uint32_t j = 0; j < n; ++j)
            for (uint32_t i = 0; i < n; ++i) {
                mesh.indices.insert(mesh.indices.end(), {at(i, j), at(i, j + 1), at(i + 1, j)});
                mesh.indices.insert(mesh.indices.end(), {at(i + 1, j), at(i, j + 1), at(i + 1, j + 1)});
                mesh.attributes.insert(mesh.attributes.end(), {s % attributeCount, s % attributeCount});
            }
    }
    return mesh;
}

// Triangles of a strip, each with the winding it draws with.
inline std::vector<std::array<uint32_t, 3>> stripTriangles(const uint32_t* strip, size_t count) {
    std::vector<std::array<uint32_t, 3>> out;
    for (size_t t = 0; t + 2 < count; ++t) {
        if (t % 2 == 0) out.push_back({strip[t], strip[t + 1], strip[t + 2]});
        else out.push_back({strip[t + 1], strip[t], strip[t + 2]});
    }
    return out;
}

// A triangle rotated to start at its smallest index: same winding, comparable.
inline std::array<uint32_t, 3> canonical(std::array<uint32_t, 3> t) {
    while (t[0] > t[1] || t[0] > t[2]) t = {t[1], t[2], t[0]};
    return t;
}

inline bool degenerate(const std::array<uint32_t, 3>& t) { return t[0] == t[1] || t[1] == t[2] || t[0] == t[2]; }

// The sorted, canonical, non-degenerate triangles of a list.
inline std::vector<std::array<uint32_t, 3>> triangleSet(std::vector<std::array<uint32_t, 3>> triangles) {
    std::vector<std::array<uint32_t, 3>> out;
    for (auto& t : triangles)
        if (!degenerate(t)) out.push_back(canonical(t));
    std::sort(out.begin(), out.end());
    return out;
}

inline std::vector<std::array<uint32_t, 3>> subsetTriangles(const TestMesh& mesh, uint32_t attribute) {
    std::vector<std::array<uint32_t, 3>> out;
    for (uint32_t f = 0; f < mesh.faceCount(); ++f)
        if (mesh.attributes[f] == attribute)
            out.push_back({mesh.indices[3 * f], mesh.indices[3 * f + 1], mesh.indices[3 * f + 2]});
    return out;
}
