/*
 * Tests Model3dsFile, fed with bytes built in memory through loadBytes, which fills a ScopedRecord
 * and some fields of the reader. The vertices, faces and coordinates of every object are joined
 * into one record, each object's face indices shifted by the vertices before it. Material blocks
 * become materials, and a nested texture map adds a second one. Chunks the reader does not know
 * are stepped over or scanned, and lastLoadDamaged reports malformed input. The file path is
 * tested too: openInput, then load, then closeInput, with names that are not plain files refused.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <limits>

#include <sys/stat.h>

#include "chunk_bytes.h"
#include "Model3dsFile.h"
#include "scratch_folder.h"

namespace {

class Model3dsReader : public InScratchFolder {
protected:
    void load(const Bytes& bytes) {
        // The reader works on the bytes in place; no file is involved.
        reader.loadBytes(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
    }
    static Bytes floats(std::initializer_list<float> values) {
        Bytes bytes;
        for (float v : values) bytes += f32(v);
        return bytes;
    }
    static Bytes triangle() {
        // A vertex chunk with three points and a face chunk with one face (0, 1, 2) and flag 0,
        // the smallest mesh these tests use.
        return chunk(0x4110, u16(3) + floats({0, 0, 0, 1, 0, 0, 0, 1, 0})) +
               chunk(0x4120, u16(1) + u16(0) + u16(1) + u16(2) + u16(0));
    }

    ScopedRecord record;
    Model3dsFile reader;
};

TEST_F(Model3dsReader, FileNotStartingWithTheMainChunkLeavesTheRecordEmpty) {
    // "MM" is not the main chunk's id, so nothing is read and the load counts as damaged.
    load(Bytes("MM") + u32(100) + triangle());
    EXPECT_EQ(record->vertexCount, 0);
    EXPECT_EQ(record->faceCount, 0);
    EXPECT_EQ(record->materialCount, 0);
    EXPECT_EQ(record->vertices, nullptr);
    EXPECT_TRUE(reader.lastLoadDamaged());
}

TEST_F(Model3dsReader, FileWithoutTextureCoordinatesKeepsThemNull) {
    load(meshFile(triangle()));
    EXPECT_EQ(record->vertexCount, 3);
    EXPECT_EQ(record->faceCount, 1);
    EXPECT_EQ(record->uvs, nullptr);
    EXPECT_EQ(record->uvCount, 0);
    EXPECT_FALSE(reader.lastLoadDamaged());
}

TEST_F(Model3dsReader, EmptyCoordinateListCountsAsNone) {
    // A coordinate chunk with a count of 0 leaves the array null, the same as having no such
    // chunk, and is not damage.
    load(meshFile(triangle() + chunk(0x4140, u16(0))));
    EXPECT_EQ(record->uvs, nullptr);
    EXPECT_EQ(record->uvCount, 0);
    EXPECT_FALSE(reader.lastLoadDamaged());
}

// Real files put ambient, diffuse, specular and more between the name and
// the texture map.
TEST_F(Model3dsReader, MaterialBlockStepsOverChunksItDoesNotKnow) {
    const Bytes colour = chunk(0x0011, "abc");
    Bytes block = chunk(0xAFFF, chunk(0xA000, text("skin")) + chunk(0xA010, colour) + chunk(0xA020, colour) +
                                    chunk(0xA030, colour) + chunk(0xA040, chunk(0x0030, u16(20))) +
                                    chunk(0xA200, chunk(0x0030, u16(100)) + chunk(0xA300, text("skin.bmp")) +
                                                      chunk(0xA351, u16(0))));
    // Every chunk in the block other than the name and the texture map is stepped over without
    // marking damage.
    load(meshFile(triangle(), block));
    EXPECT_FALSE(reader.lastLoadDamaged());
    // The texture map inside the 0xA200 chunk counts as a second material, as the next test shows
    // in detail.
    ASSERT_EQ(record->materialCount, 2);
    EXPECT_STREQ(record->materials[0].name, "skin");
    EXPECT_STREQ(record->materials[1].textureFile, "skin.bmp");
    EXPECT_EQ(record->vertexCount, 3);
}

TEST_F(Model3dsReader, NestedTextureMapAddsASecondMaterial) {
    // Here the colour chunk holds its three bytes directly, with no sub-chunk.
    Bytes block = chunk(0xAFFF, chunk(0xA000, text("skin")) + chunk(0xA020, "\x10\x20\x30") +
                                    chunk(0xA200, chunk(0xA300, text("skin.bmp"))));
    load(meshFile(triangle(), block));
    ASSERT_EQ(record->materialCount, 2);
    EXPECT_STREQ(record->materials[0].name, "skin");
    EXPECT_STREQ(record->materials[0].textureFile, "");
    EXPECT_EQ(record->materials[0].colour[0], 0x10);
    EXPECT_EQ(record->materials[0].colour[2], 0x30);
    // The texture map starts a new material with an empty name, so the first material keeps its
    // name and colour but no texture file.
    EXPECT_STREQ(record->materials[1].name, "");
    EXPECT_STREQ(record->materials[1].textureFile, "skin.bmp");
}

TEST_F(Model3dsReader, FaceMaterialInsideTheFaceListPicksTheMaterial) {
    Bytes materials = chunk(0xAFFF, chunk(0xA000, text("plain"))) + chunk(0xAFFF, chunk(0xA000, text("skin")));
    Bytes mesh = chunk(0x4110, u16(3) + floats({0, 0, 0, 1, 0, 0, 0, 1, 0})) +
                 chunk(0x4120, u16(1) + u16(0) + u16(1) + u16(2) + u16(0) + chunk(0x4150, u32(1)) +
                                   chunk(0x4130, text("skin") + u16(1) + u16(0)) + chunk(0x4190, "box"));
    load(meshFile(mesh, materials));
    EXPECT_FALSE(reader.lastLoadDamaged());
    // "skin" is the second material, hence index 1.
    EXPECT_EQ(record->materialIndex, 1);
    EXPECT_EQ(record->faceCount, 1);
}

TEST_F(Model3dsReader, FaceMaterialPicksTheMaterialByName) {
    Bytes materials = chunk(0xAFFF, chunk(0xA000, text("plain"))) +
                      chunk(0xAFFF, chunk(0xA000, text("skin")) + chunk(0xA300, text("skin.bmp")));
    // Here the face material sits in the mesh next to the face list. The texture chunk lies
    // directly in the material block, so the same material gets the texture and hasTexture is set.
    load(meshFile(triangle() + chunk(0x4130, text("skin") + u16(1) + u16(0)), materials));
    EXPECT_EQ(record->materialIndex, 1);
    EXPECT_TRUE(record->hasTexture);
}

TEST_F(Model3dsReader, FaceMaterialNamingNoMaterialGivesMinusOne) {
    // "other" matches no material, so the index is -1 and there is no texture.
    load(meshFile(triangle() + chunk(0x4130, text("other")), chunk(0xAFFF, chunk(0xA000, text("skin")))));
    EXPECT_EQ(record->materialIndex, -1);
    EXPECT_FALSE(record->hasTexture);
}

TEST_F(Model3dsReader, EmptyMaterialNameBecomesDefaultName) {
    // An empty material name is replaced by the text "Default name".
    load(meshFile(triangle(), chunk(0xAFFF, chunk(0xA000, text("")))));
    ASSERT_EQ(record->materialCount, 1);
    EXPECT_STREQ(record->materials[0].name, "Default name");
}

TEST_F(Model3dsReader, EmptyContainerReadsOneIdAndEndsAtItsEnd) {
    load(chunk(0x4D4D, chunk(0x3D3D) + chunk(0xB000)));
    // The empty editor adds no line after its own. The empty keyframer chunk at the end of the
    // file is traced twice and then reported as unknown, and the load ends there without damage.
    EXPECT_EQ(lines("chunks.tst"), (std::vector<std::string>{"MAIN3DS 0x4D4D", "EDIT3DS 0x3D3D", "KEYF3DS 0xB000",
                                                             "KEYF3DS 0xB000", "UNKNOWN CHUNK"}));
    EXPECT_FALSE(reader.lastLoadDamaged());
}

TEST_F(Model3dsReader, UnknownChunksAreScannedTwoBytesAtATime) {
    // The vertex list sits inside the data of a chunk the mesh does not know.
    Bytes hidden = chunk(0x4FFF, chunk(0x4110, u16(1) + floats({5, 6, 7})));
    load(meshFile(hidden));
    ASSERT_EQ(record->vertexCount, 1);
    EXPECT_EQ(record->vertices[0], 5.0f);
    EXPECT_EQ(record->vertices[2], 7.0f);
}

TEST_F(Model3dsReader, EveryObjectIsKeptWithItsFacesAfterTheVerticesBeforeIt) {
    Bytes first = chunk(0x4000, text("a") + chunk(0x4100, triangle() + chunk(0x4140, u16(3) + floats({0, 0, 1, 0, 0, 1}))));
    // A lamp object has no mesh chunk, so it adds no vertices, faces or coordinates.
    Bytes lamp = chunk(0x4000, text("lamp") + chunk(0x4600, floats({1, 2, 3})));
    // Faces before vertices, and no texture coordinates.
    Bytes second = chunk(0x4000, text("b") + chunk(0x4100, chunk(0x4120, u16(2) + u16(0) + u16(1) + u16(2) + u16(0) +
                                                                      u16(3) + u16(2) + u16(1) + u16(0)) +
                                                             chunk(0x4110, u16(4) + floats({1, 1, 1, 2, 2, 2, 3, 3, 3, 4, 4, 4}))));
    load(chunk(0x4D4D, chunk(0x3D3D, first + lamp + second)));
    EXPECT_FALSE(reader.lastLoadDamaged());
    // 3 vertices from the first object plus 4 from the second make 7.
    ASSERT_EQ(record->vertexCount, 7);
    EXPECT_EQ(record->vertices[3], 1.0f);
    // Index 3 is x of the first object's second vertex (1), index 9 is x of the second object's
    // first vertex, (1, 1, 1), and index 20 is z of the last vertex (4).
    EXPECT_EQ(record->vertices[9], 1.0f);
    EXPECT_EQ(record->vertices[20], 4.0f);
    ASSERT_EQ(record->faceCount, 3);
    // The second object's faces, read before its own vertices, are still shifted by the first
    // object's 3 vertices: (0, 1, 2) becomes (3, 4, 5) and (3, 2, 1) becomes (6, 5, 4).
    const uint32_t faces[] = {0, 1, 2, 3, 4, 5, 6, 5, 4};
    for (int i = 0; i < 9; ++i) EXPECT_EQ(record->faces[i], faces[i]) << "index " << i;
    // Coordinates are padded to all 7 vertices; the second object's 4 vertices take values 6 to
    // 13, all zero.
    ASSERT_EQ(record->uvCount, 7);
    EXPECT_EQ(record->uvs[5], 1.0f);
    for (int i = 6; i < 14; ++i) EXPECT_EQ(record->uvs[i], 0.0f) << "the second object has no coordinates";
}

TEST_F(Model3dsReader, NonFiniteNumbersMakeTheFileDamaged) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float infinity = std::numeric_limits<float>::infinity();
    const struct {
        const char* name;
        Bytes mesh;
    } cases[] = {
        {"NaN position", chunk(0x4110, u16(3) + floats({0, 0, 0, 1, nan, 0, 0, 1, 0}))},
        {"infinite position", chunk(0x4110, u16(3) + floats({0, 0, 0, 1, 0, 0, 0, 1, -infinity}))},
        {"NaN coordinate", chunk(0x4140, u16(3) + floats({0, 0, 1, 0, 0, nan}))},
        {"infinite coordinate", chunk(0x4140, u16(3) + floats({infinity, 0, 1, 0, 0, 1}))},
    };
    for (const auto& c : cases) {
        // A new record and a new reader for each case, so damage found in one case cannot carry
        // into the next.
        ScopedRecord fresh;
        Model3dsFile file;
        const Bytes bytes = meshFile(triangle() + c.mesh);
        file.loadBytes(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
        EXPECT_TRUE(file.lastLoadDamaged()) << c.name;
    }
}

TEST_F(Model3dsReader, SceneChunksAroundTheMeshAreSteppedOver) {
    // Chunks at editor level, a lamp object and a camera object, none of which hold mesh data; the
    // keyframer block follows the editor.
    Bytes editorExtras =
        chunk(0x1200, u16(0x0010) + floats({0.1f, 0.2f, 0.3f})) + chunk(0x2100, u16(0x0011) + "\x01\x02\x03") +
        chunk(0x1100, "skip me") +
        chunk(0x7001, chunk(0x7012, u16(1) + u16(0) + u16(0) + u16(0) + u16(0) + u16(0) + u16(7))) +
        chunk(0x4000, text("lamp") + chunk(0x4600, floats({1, 2, 3}) + chunk(0x4610, floats({1, 2, 3, 4, 5})) +
                                                        chunk(0x4620, "\x01") + u16(0x0011) + "\x09\x09\x09")) +
        chunk(0x4000, text("cam") + chunk(0x4700, floats({0, 0, 0, 1, 1, 1, 0, 45}) + chunk(0x4710, "abcd") +
                                                        chunk(0x4720, "efgh")));
    // Three rows of axes followed by the position (5, 6, 7). The reader's 4 × 4 matrix takes the
    // position as its last row, and its corner is set to 1.
    float matrix[12] = {1, 0, 0, 0, 1, 0, 0, 0, 1, 5, 6, 7};
    Bytes matrixBytes(reinterpret_cast<const char*>(matrix), sizeof matrix);
    Bytes mesh = chunk(0x4110, u16(3) + floats({0, 0, 0, 1, 0, 0, 0, 1, 0})) +
                 chunk(0x4120, u16(1) + u16(2) + u16(1) + u16(0) + u16(7) + chunk(0x4150, u32(1))) +
                 chunk(0x4111, "xyz") + chunk(0x4160, matrixBytes) + chunk(0x4165, "\x01") +
                 chunk(0x4140, u16(3) + floats({0, 0, 1, 0, 0, 1}));
    Bytes keyframer = chunk(0xB000, chunk(0xB00A, "kf") + chunk(0xB008, "....."));
    load(chunk(0x4D4D, chunk(0x3D3D, editorExtras + chunk(0x4000, text("obj") + chunk(0x4100, mesh))) + keyframer));

    EXPECT_FALSE(reader.lastLoadDamaged());
    ASSERT_EQ(record->vertexCount, 3);
    ASSERT_EQ(record->faceCount, 1);
    // The face's indices are kept in the order written, 2, 1, 0.
    EXPECT_EQ(record->faces[0], 2u);
    EXPECT_EQ(record->faces[2], 0u);
    ASSERT_EQ(record->uvCount, 3);
    EXPECT_EQ(record->uvs[4], 0.0f);
    EXPECT_EQ(record->uvs[5], 1.0f);
    EXPECT_EQ(reader.matrix[3][0], 5.0f);
    EXPECT_EQ(reader.matrix[3][3], 1.0f);
    EXPECT_EQ(reader.viewportCount, 1);
}

// However long the name, its whole text is consumed: what follows it is the
// object's mesh.
TEST_F(Model3dsReader, LongObjectNamesKeepElevenCharactersAndTheMesh) {
    // Lengths around 11 and past 26; names longer than 26 are filled out with 'z'.
    for (size_t length : {10u, 11u, 12u, 13u, 24u, 99u, 150u}) {
        ScopedRecord fresh;
        Model3dsFile file;
        const std::string objectName = std::string("abcdefghijklmnopqrstuvwxyz").substr(0, std::min<size_t>(length, 26)) +
                                       std::string(length > 26 ? length - 26 : 0, 'z');
        // Two objects with the same long name. Both meshes are counted only if each name's text is
        // consumed to its end.
        const Bytes bytes = chunk(0x4D4D, chunk(0x3D3D, chunk(0x4000, text(objectName) + chunk(0x4100, triangle())) +
                                                            chunk(0x4000, text(objectName) + chunk(0x4100, triangle()))));
        file.loadBytes(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
        EXPECT_FALSE(file.lastLoadDamaged()) << length;
        EXPECT_EQ(fresh->vertexCount, 6) << length;
        EXPECT_EQ(fresh->faceCount, 2) << length;
        // The reader's name keeps only the first 11 characters.
        EXPECT_EQ(std::string(file.name), objectName.substr(0, 11)) << length;
    }
}

TEST_F(Model3dsReader, MissingFileStreamShowsTheNullBox) {
    // load() called without an opened file shows the "NULL Error:" box.
    reader.load();
    EXPECT_EQ(shownErrorBoxes(), std::vector<std::string>{"NULL Error:"});
}

TEST_F(Model3dsReader, LoadsFromTheOpenedFile) {
    writeFile("m.3ds", meshFile(triangle()));
    ASSERT_TRUE(reader.openInput("m.3ds"));
    std::fseek(reader.file, 5, SEEK_SET);  // any position: the reader starts at the top
    reader.load();
    EXPECT_EQ(record->faceCount, 1);
    reader.closeInput();
    // A missing file makes openInput return false.
    EXPECT_FALSE(reader.openInput("missing.3ds"));
}

// Opening a FIFO would wait for a writer for ever; a folder or a device is no model either.
TEST_F(Model3dsReader, WhatIsNotAPlainFileDoesNotOpen) {
    ASSERT_EQ(mkfifo("pipe.3ds", 0600), 0);
    std::filesystem::create_directory("folder.3ds");
    // A FIFO, a folder and the character device /dev/zero are all refused.
    for (const char* name : {"pipe.3ds", "folder.3ds", "/dev/zero"}) EXPECT_FALSE(reader.openInput(name)) << name;
    // After the refusals, no file is left open in the reader.
    EXPECT_EQ(reader.file, nullptr);
}

}  // namespace
