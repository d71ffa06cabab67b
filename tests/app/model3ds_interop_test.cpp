// .3ds files written by assimp's exporter, opened by the program and compared
// with what lib3ds reads from the same file: every object, its texture, and
// v measured from the bottom of the image as the other tools measure it.
#include <algorithm>
#include <array>
#include <filesystem>
#include <limits>

#include "app_fixture.h"
#include "foreign_models.h"
#include "ModelRecord.h"
#include "ProcessOptions.h"

using foreign::ObjObject;

namespace {

const int kImageWidth = 64;
const int kImageHeight = 32;

// A quad of two triangles at depth z, with coordinates no symmetry hides.
ObjObject quad(const std::string& name, const std::string& material, float z) {
    ObjObject object;
    object.name = name;
    object.material = material;
    object.positions = {0, 0, z, 1, 0, z, 0, 1, z, 1, 1, z};
    object.texCoords = {0.125f, 0.25f, 0.875f, 0.375f, 0.25f, 0.75f, 0.625f, 0.9375f};
    object.faces = {0, 1, 2, 1, 3, 2};
    return object;
}

ObjObject triangle(const std::string& name, const std::string& material, float x) {
    ObjObject object;
    object.name = name;
    object.material = material;
    object.positions = {x, 0, 0, x + 1, 0, 0, x, 2, 1};
    object.texCoords = {0.5f, 0.0625f, 0.75f, 0.5f, 0.375f, 1.0f};
    object.faces = {0, 1, 2};
    return object;
}

// assimp names each object "<name>_<name>_<index>": 2 n + 3 characters for
// the first ten objects, 2 n + 4 from the eleventh on. lib3ds lists the
// objects by name, so the names are in file order.
std::vector<ObjObject> namesOf12And24Characters() {
    std::vector<ObjObject> objects;
    for (int i = 0; i < 10; ++i) objects.push_back(triangle(std::string(1, static_cast<char>('a' + i)), "skin", 2.0f * i));
    objects.push_back(quad("wxyz", "skin", 1.0f));        // "wxyz_wxyz_10"
    objects.push_back(quad("wxyzabcdef", "skin", 2.0f));  // 24 characters
    return objects;
}

struct InteropCase {
    const char* name;
    std::vector<ObjObject> objects;
    bool refused;
};

std::vector<InteropCase> interopCases() {
    ObjObject withNaN = quad("broken", "skin", 0.0f);
    withNaN.positions[4] = std::numeric_limits<float>::quiet_NaN();
    return {
        // assimp's materials hold A010, A020, A030 and more before their A200.
        {"one_object", {quad("box", "skin", 0.0f)}, false},
        {"several_objects", {quad("lid", "skin", 1.0f), triangle("side", "wood", 3.0f), quad("top", "", -1.0f)}, false},
        {"names_of_11_and_13_characters", {quad("abcd", "skin", 0.0f), quad("abcde", "skin", 1.0f)}, false},
        {"names_of_12_and_24_characters", namesOf12And24Characters(), false},
        {"NaN_position", {withNaN}, true},
    };
}

std::vector<float> positionsOf(ID3DXMesh* mesh) {
    std::vector<float> result;
    MeshVertexLayout layout;
    void* vertices = nullptr;
    if (!mesh || !MeshVertexLayout::describe(mesh, &layout) || FAILED(mesh->LockVertexBuffer(D3DLOCK_READONLY, &vertices)))
        return result;
    for (DWORD k = 0; k < mesh->GetNumVertices(); ++k) {
        const float* position = layout.position(vertices, k);
        result.insert(result.end(), position, position + 3);
    }
    mesh->UnlockVertexBuffer();
    return result;
}

std::vector<std::array<uint32_t, 3>> sortedFaces(const std::vector<uint32_t>& indices) {
    std::vector<std::array<uint32_t, 3>> faces;
    for (size_t i = 0; i + 2 < indices.size(); i += 3) faces.push_back({indices[i], indices[i + 1], indices[i + 2]});
    std::sort(faces.begin(), faces.end());
    return faces;
}

std::vector<uint32_t> indicesOf(ID3DXMesh* mesh) {
    std::vector<uint32_t> result;
    void* indices = nullptr;
    if (!mesh || FAILED(mesh->LockIndexBuffer(D3DLOCK_READONLY, &indices))) return result;
    const bool wide = (mesh->GetOptions() & D3DXMESH_32BIT) != 0;
    for (size_t i = 0; i < 3 * static_cast<size_t>(mesh->GetNumFaces()); ++i) result.push_back(IndexAt(indices, wide, i));
    mesh->UnlockIndexBuffer();
    return result;
}

}  // namespace

class Model3dsInteropTest : public AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        if (!foreign::assimpMissing().empty()) GTEST_SKIP() << foreign::assimpMissing();
        if (!foreign::lib3dsMissing().empty()) GTEST_SKIP() << foreign::lib3dsMissing();
        // The files name their texture without a folder: it lies in the working folder.
        std::filesystem::copy_file(writeBitmap("skin.bmp", kImageWidth, kImageHeight), scratch("skin.bmp"),
                                   std::filesystem::copy_options::overwrite_existing);
    }
};

TEST_F(Model3dsInteropTest, FilesFromAssimpOpenAsLib3dsReadsThem) {
    for (const InteropCase& c : interopCases()) {
        SCOPED_TRACE(c.name);
        const std::string obj = scratch(std::string(c.name) + ".obj");
        const std::string model = scratch(std::string(c.name) + ".3ds");
        foreign::writeObj(obj, c.objects, "skin.bmp");
        ASSERT_TRUE(foreign::assimpExport(obj, model));
        const foreign::Lib3dsModel expected = foreign::readWithLib3ds(model);
        ASSERT_TRUE(expected.loaded);
        ASSERT_EQ(c.objects.size(), expected.meshCount);
        ID3DXMesh* before = theApp.meshSlot.systemMesh;

        const MeshOpenResult result = theApp.Open3dsFile(model.c_str());
        if (c.refused) {
            EXPECT_EQ(MeshOpenResult::Unreadable, result);
            EXPECT_EQ(before, theApp.meshSlot.systemMesh) << "the mesh shown before stays";
            continue;
        }
        ASSERT_EQ(MeshOpenResult::Opened, result);
        ID3DXMesh* mesh = theApp.meshSlot.systemMesh;
        const size_t vertexCount = expected.positions.size() / 3;
        ASSERT_EQ(vertexCount, mesh->GetNumVertices());
        ASSERT_EQ(expected.faces.size() / 3, mesh->GetNumFaces());
        EXPECT_EQ(expected.positions, positionsOf(mesh));
        EXPECT_EQ(sortedFaces(expected.faces), sortedFaces(indicesOf(mesh)));
        EXPECT_STREQ("skin.bmp", meshMaterials[0].pTextureFilename);

        ASSERT_EQ(2 * vertexCount, expected.texCoords.size());
        const std::vector<UV> coordinates = systemTexCoords();
        const std::vector<XY> placed = points();
        ASSERT_EQ(vertexCount, coordinates.size());
        ASSERT_EQ(vertexCount, placed.size());
        for (size_t k = 0; k < vertexCount; ++k) {
            const float u = expected.texCoords[2 * k];
            const float v = expected.texCoords[2 * k + 1];
            EXPECT_FLOAT_EQ(u, coordinates[k].u) << "vertex " << k;
            EXPECT_FLOAT_EQ(1.0f - v, coordinates[k].v) << "vertex " << k;
            // Where the other tools show the vertex on the image.
            EXPECT_FLOAT_EQ(kImageWidth * u, placed[k].x) << "point " << k;
            EXPECT_FLOAT_EQ(kImageHeight * (1.0f - v), placed[k].y) << "point " << k;
        }
    }
}

// What the program saves, lib3ds and the program read back alike.
TEST_F(Model3dsInteropTest, SavedFilesShowTheirTextureAndFaceMaterialToLib3ds) {
    const std::string obj = scratch("parts.obj");
    const std::string model = scratch("parts.3ds");
    foreign::writeObj(obj, {quad("lid", "skin", 1.0f), triangle("side", "skin", 3.0f)}, "skin.bmp");
    ASSERT_TRUE(foreign::assimpExport(obj, model));
    ASSERT_EQ(MeshOpenResult::Opened, theApp.Open3dsFile(model.c_str()));
    const std::vector<XY> opened = points();
    ASSERT_EQ(7u, opened.size());
    const int edges = edgeCount();

    const std::string saved = scratch("saved.3ds");
    ASSERT_TRUE(theApp.SaveMesh3ds(saved.c_str()));
    const foreign::Lib3dsModel reread = foreign::readWithLib3ds(saved);
    ASSERT_TRUE(reread.loaded);
    EXPECT_EQ(1u, reread.meshCount) << "one object holds the whole model";
    EXPECT_EQ(foreign::readWithLib3ds(model).positions, reread.positions);
    ASSERT_EQ(std::vector<std::string>{"material01"}, reread.materialNames);
    EXPECT_EQ(std::vector<std::string>{"skin.bmp"}, reread.textures);
    ASSERT_EQ(3u, reread.faceMaterials.size());
    for (const std::string& material : reread.faceMaterials) EXPECT_EQ("material01", material);
    for (size_t k = 0; k < opened.size(); ++k) {
        EXPECT_NEAR(opened[k].x / kImageWidth, reread.texCoords[2 * k], 1e-6) << "vertex " << k;
        EXPECT_NEAR(1.0f - opened[k].y / kImageHeight, reread.texCoords[2 * k + 1], 1e-6) << "vertex " << k;
    }

    ASSERT_EQ(MeshOpenResult::Opened, theApp.Open3dsFile(saved.c_str()));
    EXPECT_STREQ("skin.bmp", meshMaterials[0].pTextureFilename);
    EXPECT_EQ(edges, edgeCount());
    ASSERT_EQ(opened.size(), points().size());
    for (size_t k = 0; k < opened.size(); ++k) {
        EXPECT_FLOAT_EQ(opened[k].x, points()[k].x) << "point " << k;
        EXPECT_FLOAT_EQ(opened[k].y, points()[k].y) << "point " << k;
    }
}
