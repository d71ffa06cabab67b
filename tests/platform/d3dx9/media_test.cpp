// The generated media files load and show their front faces outwards.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <iterator>

#include "xfile_test_support.h"

namespace {

// One media file, named relative to MURRELIN_MEDIA_DIR, with the vertex and triangle counts it
// must load with.
struct MediaCase {
    const char* file;
    size_t vertices;
    size_t triangles;
};

// Tests named by their case, not by the bytes of the case.
void PrintTo(const MediaCase& c, std::ostream* out) { *out << c.file; }

class MediaFile : public testing::TestWithParam<MediaCase> {};

TEST_P(MediaFile, LoadsWithUnitNormalsOneUntexturedMaterialAndOutwardFaces) {
    const MediaCase& c = GetParam();
    std::ifstream in(std::string(MURRELIN_MEDIA_DIR) + "/" + c.file, std::ios::binary);
    ASSERT_TRUE(in) << c.file;
    // The extra parentheses make this a vector built from the whole stream rather than a function
    // declaration.
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    xfile::Geometry g;
    ASSERT_EQ(xfile::Status::Ok, loadGeometry(bytes, g)) << c.file;
    EXPECT_EQ(c.vertices, g.vertexCount()) << c.file;
    EXPECT_EQ(c.triangles, g.triangleCount()) << c.file;
    ASSERT_TRUE(g.hasNormals && g.hasTexCoords) << c.file;
    ASSERT_EQ(1u, g.materials.size());
    EXPECT_FALSE(g.materials[0].hasTexture);
    for (size_t v = 0; v < g.vertexCount(); ++v) {
        // Normals are three floats per vertex, so vertex v starts at v * 3.
        const float* n = &g.normals[v * 3];
        EXPECT_NEAR(1.0, std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]), 1e-5) << c.file << " vertex " << v;
    }
    // clockwise from the front: (b - a) x (c - a) points along the normals
    for (size_t t = 0; t < g.triangleCount(); ++t) {
        const float* p[3];
        // Each triangle takes three indices, each naming a vertex whose position starts at index *
        // 3.
        for (int k = 0; k < 3; ++k) p[k] = &g.positions[g.indices[t * 3 + k] * 3];
        float e1[3], e2[3];
        for (int k = 0; k < 3; ++k) e1[k] = p[1][k] - p[0][k], e2[k] = p[2][k] - p[0][k];
        float cr[3] = {e1[1] * e2[2] - e1[2] * e2[1], e1[2] * e2[0] - e1[0] * e2[2], e1[0] * e2[1] - e1[1] * e2[0]};
        // The first corner's normal stands for the face; a positive dot product with the edge
        // cross product means the face points outwards.
        const float* n = &g.normals[g.indices[t * 3] * 3];
        ASSERT_GT(cr[0] * n[0] + cr[1] * n[1] + cr[2] * n[2], 0.0f) << c.file << " triangle " << t;
    }
}

// The knot's counts match a 193 by 17 grid of vertices split into 192 by 16 quads of two triangles
// each; the cube has 24 vertices and 12 triangles.
INSTANTIATE_TEST_SUITE_P(Media, MediaFile,
                         testing::Values(MediaCase{"knot.x", 193 * 17, 192 * 16 * 2}, MediaCase{"cube.x", 24, 12}),
                         [](const testing::TestParamInfo<MediaCase>& i) {
                             std::string n = i.param.file;
                             // Each instance is named by the file name up to its first dot, such
                             // as knot.
                             return n.substr(0, n.find('.'));
                         });

}  // namespace
