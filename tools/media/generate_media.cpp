// Writes the program's meshes: "knot.x", a (2,3) torus knot tube with normals,
// texture coordinates and one untextured material, and "cube.x", a cube of half-size
// 1 with a normal per face and one material. Usage: murrelin_media_generator <folder>
#include <cmath>
#include <cstdio>
#include <string>

#include "d3dx9/xfile_writer.h"

namespace {

struct Vec {
    double x, y, z;
};
Vec operator+(Vec a, Vec b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
Vec operator-(Vec a, Vec b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
Vec operator*(Vec a, double s) { return {a.x * s, a.y * s, a.z * s}; }
double dot(Vec a, Vec b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
Vec cross(Vec a, Vec b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }
Vec normalized(Vec a) { return a * (1.0 / std::sqrt(dot(a, a))); }

xfile::Material greyMaterial() {
    xfile::Material m;
    m.faceColor[0] = m.faceColor[1] = m.faceColor[2] = 0.6941f;
    m.faceColor[3] = 1.0f;
    m.power = 20.0f;
    m.specular[0] = m.specular[1] = m.specular[2] = 1.0f;
    return m;
}

void addVertex(xfile::Geometry& g, Vec p, Vec n, double u, double v) {
    g.positions.insert(g.positions.end(), {float(p.x), float(p.y), float(p.z)});
    g.normals.insert(g.normals.end(), {float(n.x), float(n.y), float(n.z)});
    g.texCoords.insert(g.texCoords.end(), {float(u), float(v)});
}

// Front faces turn clockwise as the viewer sees them: (b - a) x (c - a) along the normal.
void addTriangle(xfile::Geometry& g, uint32_t a, uint32_t b, uint32_t c) {
    auto at = [&](uint32_t i) { return Vec{g.positions[i * 3], g.positions[i * 3 + 1], g.positions[i * 3 + 2]}; };
    Vec n{g.normals[a * 3], g.normals[a * 3 + 1], g.normals[a * 3 + 2]};
    if (dot(cross(at(b) - at(a), at(c) - at(a)), n) < 0) std::swap(b, c);
    g.indices.insert(g.indices.end(), {a, b, c});
    g.attributes.push_back(0);
}

Vec knotCentre(double t) {
    const double p = 2, q = 3;
    double r = 2.0 + std::cos(q * t);
    return {r * std::cos(p * t), r * std::sin(p * t), -std::sin(q * t)};
}

xfile::Geometry torusKnot() {
    const int segments = 192, sides = 16;
    const double tube = 0.4, pi = 3.14159265358979323846;
    xfile::Geometry g;
    for (int i = 0; i <= segments; ++i) {
        double t = 2 * pi * i / segments, h = 1e-4;
        Vec c = knotCentre(t);
        Vec tangent = normalized(knotCentre(t + h) - knotCentre(t - h));
        Vec bend = knotCentre(t + h) + knotCentre(t - h) - c * 2.0;
        Vec binormal = normalized(cross(tangent, bend));
        Vec normal = cross(binormal, tangent);
        for (int j = 0; j <= sides; ++j) {
            double a = 2 * pi * j / sides;
            Vec out = normal * std::cos(a) + binormal * std::sin(a);
            addVertex(g, c + out * tube, out, 4.0 * i / segments, double(j) / sides);
        }
    }
    for (int i = 0; i < segments; ++i)
        for (int j = 0; j < sides; ++j) {
            uint32_t a = uint32_t(i * (sides + 1) + j), b = a + sides + 1;
            addTriangle(g, a, b, b + 1);
            addTriangle(g, a, b + 1, a + 1);
        }
    return g;
}

xfile::Geometry cube() {
    xfile::Geometry g;
    const Vec normals[6] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
    for (const Vec& n : normals) {
        // two axes across the face
        Vec s = std::fabs(n.x) > 0 ? Vec{0, 1, 0} : Vec{1, 0, 0};
        Vec t = cross(n, s);
        uint32_t base = uint32_t(g.positions.size() / 3);
        const double corners[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
        for (const auto& k : corners) addVertex(g, n + s * k[0] + t * k[1], n, (k[0] + 1) / 2, (k[1] + 1) / 2);
        addTriangle(g, base, base + 1, base + 2);
        addTriangle(g, base, base + 2, base + 3);
    }
    return g;
}

bool save(const xfile::Geometry& mesh, const std::string& path) {
    xfile::Geometry g = mesh;
    g.hasNormals = g.hasTexCoords = true;
    g.materials = {greyMaterial()};
    g.hadMaterialList = true;
    std::vector<uint8_t> bytes;
    if (xfile::writeGeometry(g, xfile::Encoding::Text, false, bytes) != xfile::Status::Ok ||
        xfile::writeFileAtomically(path, bytes) != xfile::Status::Ok) {
        std::fprintf(stderr, "cannot write %s\n", path.c_str());
        return false;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <output folder>\n", argv[0]);
        return 2;
    }
    std::string folder = argv[1];
    return save(torusKnot(), folder + "/knot.x") && save(cube(), folder + "/cube.x") ? 0 : 1;
}
