// Damaged and hostile .3ds files: each loads without a crash, a hang or an
// unbounded trace, keeps what is sound and reports the damage.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <future>

#include "chunk_bytes.h"
#include "Model3dsFile.h"
#include "scratch_folder.h"

namespace {

// Writes a u16 count, then 3 × count floats numbered from 0. For example, vertices(2) is the count
// 2 followed by 0.0 to 5.0, 26 bytes in all.
Bytes vertices(int count) {
    Bytes bytes = u16(count);
    for (int i = 0; i < 3 * count; ++i) bytes += f32(static_cast<float>(i));
    return bytes;
}

// Writes a u16 face count (indices / 3), then each face as three u16 indices and a u16 flag word
// of 0. For example, faces({0, 1, 2}) takes 10 bytes.
Bytes faces(std::initializer_list<int> indices) {
    Bytes bytes = u16(static_cast<uint32_t>(indices.size() / 3));
    int corner = 0;
    for (int index : indices) {
        bytes += u16(index);
        if (++corner % 3 == 0) bytes += u16(0);
    }
    return bytes;
}

// Writes a u16 count, then 2 × count floats starting at 1.0. For example, uvs(1) holds 1.0 and
// 2.0, the pair the padded-coordinates test expects.
Bytes uvs(int count) {
    Bytes bytes = u16(count);
    for (int i = 0; i < 2 * count; ++i) bytes += f32(1.0f + i);
    return bytes;
}

Bytes materials(int count) {
    Bytes bytes;
    // Each block holds only a name chunk, "m0", "m1" and so on.
    for (int i = 0; i < count; ++i) bytes += chunk(0xAFFF, chunk(0xA000, text("m" + std::to_string(i))));
    return bytes;
}

// Builds depth bare headers, each only the only child of the one before, built in a loop so the
// helper itself does not recurse. Each header's length covers itself, the headers under it and
// inner: with depth 2, the lengths are 12 plus inner and 6 plus inner.
Bytes nestedTextureMaps(int depth) {
    Bytes inner = chunk(0xA300, text("deep.bmp"));
    Bytes nested;
    for (int level = 0; level < depth; ++level)
        nested += chunkWithLength(0xA200, static_cast<uint32_t>(6 * (depth - level) + inner.size()));
    return chunk(0xAFFF, chunk(0xA000, text("outer")) + nested + inner);
}

// Wraps the editor bytes in the editor chunk and then the main chunk, the shape a file needs
// before its content is read.
Bytes mainWithEditor(const Bytes& editor) { return chunk(0x4D4D, chunk(0x3D3D, editor)); }

// The counts the record must hold after loading, and what lastLoadDamaged must report.
struct HostileCase {
    const char* name;
    std::function<Bytes()> bytes;
    int vertexCount;
    int faceCount;
    int uvCount;
    int materialCount;
    bool damaged;
};

// Tests named by their case, not by the bytes of the case.
void PrintTo(const HostileCase& c, std::ostream* out) { *out << c.name; }

class Model3dsHostile : public InScratchFolder, public ::testing::WithParamInterface<HostileCase> {};

TEST_P(Model3dsHostile, LoadsWhatIsSoundAndReportsDamage) {
    const HostileCase& c = GetParam();
    Bytes bytes = c.bytes();
    // The record the reader fills in; its counts and arrays are checked after the load.
    ScopedRecord record;
    Model3dsFile reader;
    // A watchdog, not a speed goal: a loop that never ends fails here instead of stalling the run.
    auto finished = std::async(std::launch::async, [&] {
        reader.loadBytes(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
    });
    if (finished.wait_for(std::chrono::seconds(60)) != std::future_status::ready) {
        ADD_FAILURE() << c.name << " did not finish";
        // The future from std::async waits for its task when destroyed, so leaving the test
        // normally would hang. _Exit ends the process without that wait.
        std::_Exit(1);
    }

    EXPECT_EQ(reader.lastLoadDamaged(), c.damaged) << c.name;
    EXPECT_EQ(record->vertexCount, c.vertexCount) << c.name;
    EXPECT_EQ(record->faceCount, c.faceCount) << c.name;
    EXPECT_EQ(record->uvCount, c.uvCount) << c.name;
    EXPECT_EQ(record->materialCount, c.materialCount) << c.name;
    // Every face index kept is below vertexCount, so faces that point past the vertices are not
    // kept.
    for (int i = 0; i < 3 * record->faceCount; ++i) EXPECT_LT(record->faces[i], static_cast<uint32_t>(record->vertexCount)) << c.name;
    if (record->uvs) {
        // When coordinates exist there are at least as many as vertices, so reading a coordinate
        // by vertex index stays inside the array.
        EXPECT_GE(record->uvCount, record->vertexCount) << c.name;
    }
    for (int m = 0; m < record->materialCount; ++m) {
        // Names and texture files stay short however long the text in the file.
        EXPECT_LT(std::strlen(record->materials[m].name), 100u) << c.name;
        EXPECT_LT(std::strlen(record->materials[m].textureFile), 100u) << c.name;
    }
    // Each traced id costs the walk at least two bytes of some chunk.
    EXPECT_LE(lines("chunks.tst").size(), bytes.size() + 64) << c.name;
}

// For example, twelve material blocks keep 10 materials without damage. Four faces whose indices
// reach 3 or 65535 against 3 vertices keep only 2 faces. Five vertices with two coordinate pairs
// report 5 coordinates. A count of 9 coordinates for 2 vertices with 3 pairs in the chunk reports
// 2.
const HostileCase kHostileCases[] = {
    {"truncated_header", [] { return Bytes("\x4D\x4D\x10", 3); }, 0, 0, 0, 0, true},
    {"main_length_0", [] { return chunkWithLength(0x4D4D, 0, chunk(0x3D3D)); }, 0, 0, 0, 0, true},
    {"main_length_3", [] { return chunkWithLength(0x4D4D, 3, chunk(0x3D3D)); }, 0, 0, 0, 0, true},
    {"main_length_all_ones",
     [] { return chunkWithLength(0x4D4D, 0xFFFFFFFF, chunk(0x3D3D, chunk(0x4000, text("o") + chunk(0x4100, chunk(0x4110, vertices(2)))))); },
     2, 0, 0, 0, true},
    {"vertex_list_length_all_ones",
     [] { return meshFile(chunkWithLength(0x4110, 0xFFFFFFFF, vertices(3))); }, 3, 0, 0, 0, true},
    {"vertex_list_length_0_repeated",
     [] {
         Bytes zeros;
         // A length of 0 does not even cover the chunk's own six-byte header, so stepping by the
         // stated length alone would never move forward; two hundred of them in a row test that
         // the walk still ends.
         for (int i = 0; i < 200; ++i) zeros += chunkWithLength(0x4110, 0);
         return meshFile(zeros);
     },
     0, 0, 0, 0, true},
    {"container_longer_than_file",
     [] { return chunkWithLength(0x4D4D, 5000, chunkWithLength(0x3D3D, 4000, chunk(0x4000, text("o") + chunk(0x4100, chunk(0x4110, vertices(4)))))); },
     4, 0, 0, 0, true},
    {"child_longer_than_parent",
     [] { return meshFile(chunkWithLength(0x4110, 400, vertices(3)) + chunk(0x4140, uvs(3))); }, 3, 0, 0, 0, true},
    {"twelve_material_blocks", [] { return meshFile(chunk(0x4110, vertices(3)), materials(12)); }, 3, 0, 0, 10, false},
    {"texture_maps_nested_10000_deep", [] { return mainWithEditor(nestedTextureMaps(10000)); }, 0, 0, 0, 10, false},
    {"string_without_terminator_at_end",
     [] { return chunk(0x4D4D, chunk(0x3D3D, chunk(0xAFFF, chunk(0xA000, std::string(300, 'n'))))); }, 0, 0, 0, 1, true},
    {"string_running_past_its_chunk",
     [] { return mainWithEditor(chunk(0xAFFF, chunkWithLength(0xA000, 8, "ab") + std::string(50, 'q'))); }, 0, 0, 0, 1, true},
    {"vertex_count_larger_than_chunk", [] { return meshFile(chunk(0x4110, u16(1000) + vertices(2).substr(2))); }, 2, 0, 0, 0, true},
    {"face_count_larger_than_chunk",
     [] { return meshFile(chunk(0x4110, vertices(3)) + chunk(0x4120, u16(50) + faces({0, 1, 2}).substr(2))); }, 3, 1, 0, 0, true},
    {"uv_count_larger_than_chunk",
     [] { return meshFile(chunk(0x4110, vertices(2)) + chunk(0x4140, u16(9) + uvs(3).substr(2))); }, 2, 0, 2, 0, true},
    {"face_indices_out_of_range",
     [] { return meshFile(chunk(0x4110, vertices(3)) + chunk(0x4120, faces({0, 1, 2, 0, 3, 1, 2, 1, 0, 65535, 0, 0}))); }, 3, 2, 0, 0, true},
    {"faces_without_vertices", [] { return meshFile(chunk(0x4120, faces({0, 1, 2}))); }, 0, 0, 0, 0, true},
    {"fewer_coordinates_than_vertices", [] { return meshFile(chunk(0x4110, vertices(5)) + chunk(0x4140, uvs(2))); }, 5, 0, 5, 0, true},
    {"smoothing_longer_than_face_list",
     [] { return meshFile(chunk(0x4110, vertices(3)) + chunk(0x4120, faces({0, 1, 2}) + chunkWithLength(0x4150, 900, u32(1)))); },
     3, 1, 0, 0, true},
};

INSTANTIATE_TEST_SUITE_P(Files, Model3dsHostile, ::testing::ValuesIn(kHostileCases),
                         [](const auto& info) { return std::string(info.param.name); });

class Model3dsPaddedCoordinates : public InScratchFolder {};

// Three vertices with one coordinate pair: the coordinate count is raised to the vertex count, and
// the missing pairs are filled.
TEST_F(Model3dsPaddedCoordinates, MissingCoordinatesReadAsZero) {
    ScopedRecord record;
    Model3dsFile reader;
    Bytes bytes = meshFile(chunk(0x4110, vertices(3)) + chunk(0x4140, uvs(1)));
    reader.loadBytes(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
    ASSERT_EQ(record->uvCount, 3);
    // The one pair written by uvs(1) comes first, and the four values that the file never held
    // read as zero.
    const float expected[6] = {1.0f, 2.0f, 0, 0, 0, 0};
    for (int i = 0; i < 6; ++i) EXPECT_EQ(record->uvs[i], expected[i]) << i;
}

}  // namespace
