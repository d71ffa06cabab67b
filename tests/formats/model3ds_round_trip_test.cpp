/*
 * Writes a mesh record to a 3DS file and loads it back, once for each case in the table: empty,
 * one textured triangle, signed zeros with denormals and extremes, and the highest vertex index.
 * Neither the writer nor the reader is handed the record. Both work on the record reached through
 * ScopedRecord, and the inner block ends the writing record before a fresh one is made for
 * reading. The check compares the counts, the raw bits of every array, and the material list the
 * reader rebuilds.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

#include "chunk_bytes.h"
#include "Model3dsFile.h"
#include "scratch_folder.h"

namespace {

struct MeshCase {
    const char* name;
    std::vector<float> vertices;  // x, y, z per vertex
    std::vector<uint32_t> faces;
    std::vector<float> uvs;
    std::string texture;
};

// Tests named by their case, not by the bytes of the case.
void PrintTo(const MeshCase& c, std::ostream* out) { *out << c.name; }

class Model3dsRoundTrip : public InScratchFolder, public ::testing::WithParamInterface<MeshCase> {};

template <class T>
T* copyOf(const std::vector<T>& values) {
    // One spare element keeps the allocation non-empty, so the empty case still hands the record a
    // real array rather than a zero-length one.
    T* array = new T[values.size() + 1];
    std::copy(values.begin(), values.end(), array);
    return array;
}

template <class T>
void expectSameBits(const T* actual, const std::vector<T>& expected, const char* what, const char* name) {
    // An empty case has nothing to compare, so a null array passes. memcmp works on bits, which
    // tells -0.0 from 0.0 and keeps a denormal distinct where a float comparison would not.
    if (expected.empty()) return;
    ASSERT_NE(actual, nullptr) << name << " " << what;
    EXPECT_EQ(std::memcmp(actual, expected.data(), expected.size() * sizeof(T)), 0) << name << " " << what;
}

TEST_P(Model3dsRoundTrip, ReadsBackWhatWasWritten) {
    const MeshCase& c = GetParam();
    {
        ScopedRecord record;
        // Counts come from the flat arrays: nine floats give three vertices, and six uv floats
        // give three coordinates.
        record->vertexCount = static_cast<int32_t>(c.vertices.size() / 3);
        record->vertices = copyOf(c.vertices);
        record->faceCount = static_cast<int32_t>(c.faces.size() / 3);
        record->faces = copyOf(c.faces);
        record->uvCount = static_cast<int32_t>(c.uvs.size() / 2);
        record->uvs = copyOf(c.uvs);
        record->materialCount = 1;
        std::strcpy(record->materials[0].textureFile, c.texture.c_str());
        Model3dsFile writer;
        ASSERT_TRUE(writer.openOutput("model.3ds"));
        ASSERT_EQ(writer.save(), 0);
        ASSERT_TRUE(writer.closeOutput());
    }
    ScopedRecord record;
    Model3dsFile reader;
    ASSERT_TRUE(reader.openInput("model.3ds"));
    reader.load();
    reader.closeInput();

    EXPECT_FALSE(reader.lastLoadDamaged()) << c.name;
    ASSERT_EQ(record->vertexCount, static_cast<int32_t>(c.vertices.size() / 3)) << c.name;
    ASSERT_EQ(record->faceCount, static_cast<int32_t>(c.faces.size() / 3)) << c.name;
    ASSERT_EQ(record->uvCount, static_cast<int32_t>(c.uvs.size() / 2)) << c.name;
    expectSameBits(record->vertices, c.vertices, "vertices", c.name);
    expectSameBits(record->faces, c.faces, "faces", c.name);
    expectSameBits(record->uvs, c.uvs, "uvs", c.name);
    // A texture map is read as a further material, which the mesh builder
    // takes the texture from.
    const int materials = c.texture.empty() ? 1 : 2;
    ASSERT_EQ(record->materialCount, materials) << c.name;
    EXPECT_STREQ(record->materials[0].name, "material01") << c.name;
    EXPECT_EQ(record->materials[materials - 1].textureFile, c.texture) << c.name;
    // The faces name the material.
    EXPECT_EQ(record->materialIndex, 0) << c.name;
}

const float kDenormal = std::numeric_limits<float>::denorm_min();

// The last case has 65535 vertices, and its faces use index 65534, the highest a vertex list of
// that size can name.
INSTANTIATE_TEST_SUITE_P(
    Cases, Model3dsRoundTrip,
    ::testing::Values(
        MeshCase{"empty", {}, {}, {}, ""},
        MeshCase{"triangle_with_texture", {0, 0, 0, 1, 0, 0, 0, 1, 0}, {0, 1, 2}, {0, 0, 1, 0, 0, 1}, "brick.bmp"},
        MeshCase{"awkward_floats",
                 {-0.0f, kDenormal, 1e30f, -1e30f, -kDenormal, 0.1f, std::numeric_limits<float>::max(), 3.0f, -0.0f},
                 {2, 1, 0},
                 {-0.0f, 1e30f, kDenormal, -0.0f, 0.5f, -2.5f},
                 "t.pgm"},
        MeshCase{"largest_index", std::vector<float>(3 * 65535, 1.0f), {65534, 0, 65534}, {}, ""}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
