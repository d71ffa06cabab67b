// The stand-alone .3ds loader: whole models with their materials, the axis
// change, the normals, the refusals, and hostile files under the sanitizers.
#include <gtest/gtest.h>

#include <dirent.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <future>

#include "chunk_bytes.h"
#include "Model3dsLoader.h"
#include "scratch_folder.h"

namespace {

// A point as written in the file, before the change of axes.
struct Vec {
    float x, y, z;
};

// A u16 count, then x, y and z as floats for each point; three points take 2 + 36 bytes.
Bytes vertexList(std::initializer_list<Vec> points) {
    Bytes bytes = u16(static_cast<uint32_t>(points.size()));
    for (const Vec& p : points) bytes += f32(p.x) + f32(p.y) + f32(p.z);
    return bytes;
}

// Each face carries the flag word 7, which the loader does not keep. subChunks go after the faces,
// inside the same face chunk, which is where a face material chunk can sit.
Bytes faceList(std::initializer_list<int> indices, const Bytes& subChunks = Bytes()) {
    Bytes bytes = u16(static_cast<uint32_t>(indices.size() / 3));
    int corner = 0;
    for (int index : indices) {
        bytes += u16(index);
        if (++corner % 3 == 0) bytes += u16(7);  // the face flags, not kept
    }
    return bytes + subChunks;
}

// An object chunk holds its name text and then a single mesh chunk with the given content.
Bytes object(const std::string& name, const Bytes& mesh) { return chunk(0x4000, text(name) + chunk(0x4100, mesh)); }

Bytes model(const Bytes& editor, const Bytes& before = Bytes()) {
    // The main chunk holds `before` (for example a version chunk) and then the editor, which
    // always starts with a mesh-version chunk of 3.
    return chunk(0x4D4D, before + chunk(0x3D3D, chunk(0x3D3E, u32(3)) + editor));
}

// Counts the entries of /proc/self/fd, which include ".", ".." and the descriptor opendir holds.
// That offset is the same in both counts that load() compares, so a difference means a file was
// left open. Where /proc is missing both counts are 0.
int openDescriptors() {
    int count = 0;
    if (DIR* dir = opendir("/proc/self/fd")) {
        while (readdir(dir)) ++count;
        closedir(dir);
    }
    return count;
}

class Model3dsLoaderTest : public InScratchFolder {
protected:
    void TearDown() override {
        // Each object's arrays are released before the scratch folder's own teardown runs.
        for (ObjectRecord& o : loaded.objects) freeObjectArrays(o);
        InScratchFolder::TearDown();
    }
    // Writes the bytes to model.3ds and loads them. On return, loader.file must be null and the
    // number of open descriptors unchanged, so the file has to be closed on every path, including
    // failures.
    bool load(const Bytes& bytes) {
        writeFile("model.3ds", bytes);
        shownWarningBoxes().clear();
        const int before = openDescriptors();
        const bool result = loader.loadFile(&loaded, "model.3ds");
        EXPECT_EQ(loader.file, nullptr) << "the file is closed";
        EXPECT_EQ(openDescriptors(), before) << "the file is closed";
        return result;
    }
    // Compares each component within 1e-6, which allows for rounding after the change of axes.
    static void expectVec(const float* got, Vec want, const char* what) {
        EXPECT_NEAR(got[0], want.x, 1e-6) << what;
        EXPECT_NEAR(got[1], want.y, 1e-6) << what;
        EXPECT_NEAR(got[2], want.z, 1e-6) << what;
    }

    Model3dsLoader loader;
    ModelRecord loaded;
};

TEST_F(Model3dsLoaderTest, ReadsObjectsAndMaterialsWithTheTextureFoundByName) {
    // A material with a colour chunk that holds a 0x0011 sub-chunk of three bytes; the first and
    // third bytes come back as colour[0] and colour[2].
    const Bytes plain = chunk(0xAFFF, chunk(0xA000, text("plain")) + chunk(0xA020, chunk(0x0011, "\x10\x20\x30")));
    const Bytes textured = chunk(0xAFFF, chunk(0xA000, text("wood")) + chunk(0xA200, chunk(0xA300, text("wood.bmp"))));
    // One object with three vertices, one face and three coordinate pairs. Its face material,
    // inside the face chunk, names "wood" for one face.
    const Bytes first = object("first", chunk(0x4110, vertexList({{1, 2, 3}, {4, 5, 6}, {7, 8, 9}})) +
                                            chunk(0x4120, faceList({0, 1, 2}, chunk(0x4130, text("wood") + u16(1) + u16(0)))) +
                                            chunk(0x4140, u16(3) + f32(0.25f) + f32(0.5f) + f32(1) + f32(2) + f32(3) + f32(4)));
    // A face material placed directly in the mesh that names no existing material.
    const Bytes second = object("second", chunk(0x4110, vertexList({{0, 0, 0}})) + chunk(0x4130, text("missing")));
    // The version chunk, 3, sits in the main chunk before the editor.
    ASSERT_TRUE(load(model(plain + textured + first + second, chunk(0x0002, u32(3)))));

    EXPECT_TRUE(shownErrorBoxes().empty());
    EXPECT_TRUE(shownWarningBoxes().empty());
    ASSERT_EQ(loaded.materialCount, 2);
    ASSERT_EQ(loaded.materials.size(), 2u);
    EXPECT_STREQ(loaded.materials[0].name, "plain");
    EXPECT_EQ(loaded.materials[0].colour[0], 0x10);
    EXPECT_EQ(loaded.materials[0].colour[2], 0x30);
    EXPECT_STREQ(loaded.materials[1].textureFile, "wood.bmp") << "A300 inside A200 fills the same material";

    ASSERT_EQ(loaded.objectCount, 2);
    const ObjectRecord& o = loaded.objects[0];
    EXPECT_STREQ(o.name, "first");
    ASSERT_EQ(o.vertexCount, 3);
    // The axes change from (x, y, z) to (x, z, -y): (1, 2, 3) becomes (1, 3, -2), and the third
    // vertex (7, 8, 9) becomes (7, 9, -8) at offset 6.
    expectVec(o.vertices, {1, 3, -2}, "(1, 2, 3) becomes (1, 3, -2)");
    expectVec(o.vertices + 6, {7, 9, -8}, "the last vertex");
    ASSERT_EQ(o.faceCount, 1);
    EXPECT_EQ(o.faces[0], 0u);
    EXPECT_EQ(o.faces[2], 2u);
    ASSERT_EQ(o.uvCount, 3);
    EXPECT_EQ(o.uvs[0], 0.25f);
    // Coordinates are kept as stored, with v not replaced by 1 - v.
    EXPECT_EQ(o.uvs[1], 0.5f) << "v is not turned";
    // "wood" is the second material, hence index 1; it has a texture file, so hasTexture is set.
    EXPECT_EQ(o.materialIndex, 1);
    EXPECT_TRUE(o.hasTexture);
    EXPECT_STREQ(loaded.objects[1].name, "second");
    // A name that matches no material gives -1 and no texture.
    EXPECT_EQ(loaded.objects[1].materialIndex, -1);
    EXPECT_FALSE(loaded.objects[1].hasTexture);
}

TEST_F(Model3dsLoaderTest, NormalsFollowTheYUpFacesWeightedByArea) {
    // In the file's Z-up space: a unit triangle and, beside it, a flat quad of two
    // triangles on the ground plane, both turning counter-clockwise seen from +Z,
    // and one vertex that no face uses.
    const Bytes mesh = chunk(0x4110, vertexList({{0, 0, 0}, {1, 0, 0}, {0, 0, 1},
                                                 {0, 0, 0}, {2, 0, 0}, {2, 2, 0}, {0, 2, 0},
                                                 {5, 5, 5}})) +
                       chunk(0x4120, faceList({0, 1, 2, 3, 4, 5, 3, 5, 6}));
    // The quad's two triangles share vertices 3 and 5, whose normals add two faces together and
    // must still come out of unit length.
    ASSERT_TRUE(load(model(object("shapes", mesh))));
    const ObjectRecord& o = loaded.objects.at(0);
    ASSERT_NE(o.normals, nullptr);
    // After the axis change the triangle is (0,0,0), (1,0,0), (0,1,0): its face
    // normal (A - C) x (C - B) is (0,0,-1), and the vertex normals point the other way.
    for (int v = 0; v < 3; ++v) expectVec(o.normals + 3 * v, {0, 0, 1}, "triangle");
    // The ground plane becomes y = 0, its normals +Y (up).
    for (int v = 3; v < 7; ++v) expectVec(o.normals + 3 * v, {0, 1, 0}, "quad");
    // The unused vertex collects no face normal, and its expected value is exactly zero, so its
    // zero-length sum must not be divided by its length.
    expectVec(o.normals + 21, {0, 0, 0}, "a vertex no face uses");
}

TEST_F(Model3dsLoaderTest, VersionAboveThreeWarnsOnceAndStillLoads) {
    struct Case {
        uint32_t version;
        size_t warnings;
    } cases[] = {{3, 0}, {4, 1}, {5, 1}};
    for (const Case& c : cases) {
        // Each load writes into the same record, so the arrays of the previous load are released
        // by hand before the record is reset, as TearDown does.
        for (ObjectRecord& o : loaded.objects) freeObjectArrays(o);
        loaded = ModelRecord();
        // The version chunk goes in the main chunk, ahead of the editor.
        ASSERT_TRUE(load(model(object("o", chunk(0x4110, vertexList({{1, 1, 1}}))), chunk(0x0002, u32(c.version)))));
        EXPECT_EQ(shownWarningBoxes().size(), c.warnings) << "version " << c.version;
        if (c.warnings) {
            EXPECT_EQ(shownWarningBoxes()[0], "This 3DS file is over version 3 so it may load incorrectly");
        }
        EXPECT_EQ(loaded.objectCount, 1) << "version " << c.version;
    }
}

TEST_F(Model3dsLoaderTest, RefusedFilesShowTheirBoxAndLeaveTheModel) {
    // 400 characters plus ".3ds", a path whose message cannot fit in the box.
    const std::string longPath = std::string(400, 'p') + ".3ds";
    struct Case {
        const char* name;
        Bytes bytes;  // written to "model.3ds" unless the path below is loaded
        std::string path;
        std::string box;
    } cases[] = {
        {"missing file", Bytes(), "absent.3ds", "Unable to find the file: absent.3ds!"},
        {"other main chunk", chunk(0x3D3D, Bytes(10, 0)), "model.3ds", "Unable to load PRIMARY chuck from file: model.3ds!"},
        {"empty file", Bytes(), "model.3ds", "Unable to load PRIMARY chuck from file: model.3ds!"},
        {"shorter than a header", Bytes("\x4D\x4D\x10", 3), "model.3ds", "Unable to load PRIMARY chuck from file: model.3ds!"},
        {"long path", Bytes(), longPath, ("Unable to find the file: " + longPath).substr(0, 254)},
    };
    for (const Case& c : cases) {
        writeFile("model.3ds", c.bytes);
        shownErrorBoxes().clear();
        loaded = ModelRecord();
        // A marker value: a refused load must leave the record's count as it was and add no
        // objects.
        loaded.objectCount = 7;
        EXPECT_FALSE(loader.loadFile(&loaded, c.path.c_str())) << c.name;
        ASSERT_EQ(shownErrorBoxes().size(), 1u) << c.name;
        EXPECT_EQ(shownErrorBoxes()[0], c.box) << c.name;
        EXPECT_EQ(loaded.objectCount, 7) << c.name;
        EXPECT_TRUE(loaded.objects.empty()) << c.name;
        // The file is closed again even when the load is refused.
        EXPECT_EQ(loader.file, nullptr) << c.name;
    }
}

// ---- hostile files

// `depth` chunks of this id, each the only child of the one before, around `inner`.
Bytes nested(uint16_t id, int depth, const Bytes& inner) {
    Bytes bytes;
    for (int level = 0; level < depth; ++level)
        bytes += u16(id) + u32(static_cast<uint32_t>(6 * (depth - level) + inner.size()));
    return bytes + inner;
}

// Editors inside editors, each starting with its mesh-version chunk.
Bytes nestedEditors(int depth) {
    const Bytes inner = object("deep", chunk(0x4110, vertexList({{1, 2, 3}})));
    const Bytes version = chunk(0x3D3E, u32(3));
    Bytes bytes;
    for (int level = 0; level < depth; ++level)
        bytes += u16(0x3D3D) + u32(static_cast<uint32_t>((6 + version.size()) * (depth - level) + inner.size())) + version;
    return chunk(0x4D4D, bytes + inner);
}

// The object and material counts the record must hold; every hostile file here must still load.
struct HostileCase {
    const char* name;
    std::function<Bytes()> bytes;
    int objects;
    int materials;
};
void PrintTo(const HostileCase& c, std::ostream* out) { *out << c.name; }

class Model3dsLoaderHostile : public Model3dsLoaderTest, public ::testing::WithParamInterface<HostileCase> {};

TEST_P(Model3dsLoaderHostile, LoadsWhatIsSoundWithinEveryBuffer) {
    const HostileCase& c = GetParam();
    const Bytes bytes = c.bytes();
    // A watchdog, not a speed goal: a loop that never ends fails here instead of stalling the run.
    auto finished = std::async(std::launch::async, [&] { return load(bytes); });
    if (finished.wait_for(std::chrono::seconds(60)) != std::future_status::ready) {
        ADD_FAILURE() << c.name << " did not finish";
        // Ends the process at once, because the future's destructor would otherwise wait for the
        // task that never finishes.
        std::_Exit(1);
    }
    // Damage does not refuse a file: whatever is sound is loaded and the call reports success.
    EXPECT_TRUE(finished.get()) << c.name;
    EXPECT_EQ(loaded.objectCount, c.objects) << c.name;
    EXPECT_EQ(loaded.materialCount, c.materials) << c.name;
    for (const MaterialRecord& m : loaded.materials) {
        // A terminating zero lies inside each fixed buffer, so every text, however long in the
        // file, is cut to fit and still ends.
        EXPECT_NE(std::memchr(m.name, 0, sizeof m.name), nullptr) << c.name;
        EXPECT_NE(std::memchr(m.textureFile, 0, sizeof m.textureFile), nullptr) << c.name;
    }
    for (const ObjectRecord& o : loaded.objects) {
        EXPECT_NE(std::memchr(o.name, 0, sizeof o.name), nullptr) << c.name;
        // Normals stay finite even for faces that were dropped or for vertices no face uses.
        for (int i = 0; o.normals && i < 3 * o.vertexCount; ++i) EXPECT_TRUE(std::isfinite(o.normals[i])) << c.name;
    }
}

// For example, 5000 objects keep 4096. Editors nested 20000 deep give no object, while 8 levels
// still reach the one inside. Over-long material texts still give one material, whose texts fit
// their buffers.
const HostileCase kHostileCases[] = {
    {"main_length_beyond_file", [] { return chunkWithLength(0x4D4D, 0xFFFFFFFF, chunk(0x3D3D, chunk(0x3D3E, u32(3)) + object("o", chunk(0x4110, vertexList({{1, 2, 3}}))))); }, 1, 0},
    {"child_lengths_below_header", [] { return chunk(0x4D4D, chunkWithLength(0x3D3D, 0) + chunkWithLength(0x4000, 2) + chunk(0x4000, text("ok"))); }, 2, 0},
    {"child_longer_than_parent", [] { return model(chunkWithLength(0x4000, 5000, text("o") + chunk(0x4110, vertexList({{1, 1, 1}})))); }, 1, 0},
    {"file_ends_inside_a_header", [] { return chunkWithLength(0x4D4D, 1000, chunk(0x4000, text("o")) + Bytes("\x10\x41\x40", 3)); }, 1, 0},
    {"file_ends_inside_vertices", [] { Bytes b = model(object("o", chunk(0x4110, vertexList({{1, 2, 3}, {4, 5, 6}})))); return b.substr(0, b.size() - 7); }, 1, 0},
    {"vertex_count_beyond_chunk", [] { return model(object("o", chunk(0x4110, u16(60000) + f32(1) + f32(2) + f32(3)))); }, 1, 0},
    {"empty_vertex_and_uv_lists", [] { return model(object("o", chunk(0x4110, u16(0)) + chunk(0x4140, u16(0)))); }, 1, 0},
    {"vertex_chunk_longer_than_its_count", [] { return model(object("o", chunk(0x4110, vertexList({{1, 2, 3}}) + Bytes(5000, 'v')))); }, 1, 0},
    {"uv_chunk_longer_than_its_count", [] { return model(object("o", chunk(0x4140, u16(1) + Bytes(4000, 'u')))); }, 1, 0},
    {"face_indices_beyond_vertices", [] { return model(object("o", chunk(0x4110, vertexList({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}})) + chunk(0x4120, faceList({0, 1, 2, 0, 1, 65535, 9, 9, 9})))); }, 1, 0},
    {"faces_without_vertices", [] { return model(object("o", chunk(0x4120, faceList({0, 1, 2})))); }, 1, 0},
    {"face_count_beyond_chunk", [] { return model(object("o", chunk(0x4110, vertexList({{0, 0, 0}})) + chunk(0x4120, u16(40000) + u16(0)))); }, 1, 0},
    {"object_name_without_end", [] { return chunk(0x4D4D, chunk(0x4000, std::string(2000, 'n'))); }, 1, 0},
    {"object_name_at_file_end", [] { return chunkWithLength(0x4D4D, 900, chunkWithLength(0x4000, 800, std::string(300, 'n'))); }, 1, 0},
    {"material_texts_too_long", [] { return model(chunk(0xAFFF, chunk(0xA000, std::string(600, 'm')) + chunk(0xA300, std::string(700, 't')))); }, 0, 1},
    {"face_material_name_too_long", [] { return model(chunk(0xAFFF, chunk(0xA000, text("m"))) + object("o", chunk(0x4130, std::string(900, 'x')))); }, 1, 1},
    {"colour_sub_chunk_longer_than_colour", [] { return model(chunk(0xAFFF, chunk(0xA020, chunkWithLength(0x0011, 4000, "\x01\x02")))); }, 0, 1},
    {"colour_without_sub_chunk", [] { return model(chunk(0xAFFF, chunk(0xA020, "\x01"))); }, 0, 1},
    {"version_chunk_of_200_bytes", [] { return chunk(0x4D4D, chunk(0x0002, Bytes(200, '\x09'))); }, 0, 0},
    {"editors_nested_20000_deep", [] { return nestedEditors(20000); }, 0, 0},
    {"meshes_nested_20000_deep", [] { return model(chunk(0x4000, text("o") + nested(0x4100, 20000, chunk(0x4110, vertexList({{1, 1, 1}}))))); }, 1, 0},
    {"texture_maps_nested_20000_deep", [] { return model(chunk(0xAFFF, nested(0xA200, 20000, chunk(0xA300, text("t.bmp"))))); }, 0, 1},
    {"editors_nested_just_deep_enough", [] { return nestedEditors(8); }, 1, 0},
    {"five_thousand_objects", [] { Bytes b; for (int i = 0; i < 5000; ++i) b += chunk(0x4000, text("")); return chunk(0x4D4D, b); }, 4096, 0},
};

INSTANTIATE_TEST_SUITE_P(Files, Model3dsLoaderHostile, ::testing::ValuesIn(kHostileCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
