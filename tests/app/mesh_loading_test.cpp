// Opening .x meshes: where the points land, what a save writes back, and the
// order of points against vertices when materials interleave.
#include <cmath>
#include <cstring>
#include <filesystem>
#include <iterator>

#include "app_fixture.h"
#include "ProcessOptions.h"
#include "test_mesh_files.h"

namespace {

// One row of the conversion table. Points lie at width * u, height * (1 + v); the mesh then holds
// point / size, and a .x save writes v less 1.
struct ConversionCase {
    const char* name;
    int width, height;
    UV file;     // vertex 0 in the opened file
    XY point;    // where its point lands
    XY moved;    // where the user leaves it
    UV mesh;     // the mesh's coordinate after the update
    UV saved;    // the coordinate a .x save writes
};

}  // namespace

TEST_F(AppTest, PointsAndCoordinatesFollowTheConversionTable) {
    // Row 2 traced: (0, 0) on a 256 x 128 image lands at (0, 128). Moved to (64, 32), the mesh
    // holds (64 / 256, 32 / 128) = (0.25, 0.25), and the save writes v = 0.25 - 1 = -0.75.
    const ConversionCase cases[] = {
        {"256 x 256, (0.5, 0.25) unmoved", 256, 256, {0.5f, 0.25f}, {128, 320}, {128, 320}, {0.5f, 1.25f}, {0.5f, 0.25f}},
        {"256 x 128, moved to (64, 32)", 256, 128, {0.0f, 0.0f}, {0, 128}, {64, 32}, {0.25f, 0.25f}, {0.25f, -0.75f}},
        {"height 100, v = 0.5 unmoved", 100, 100, {0.0f, 0.5f}, {0, 150}, {0, 150}, {0.0f, 1.5f}, {0.0f, 0.5f}},
    };
    int n = 0;
    for (const ConversionCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets its own image and mesh file, numbered by n.
        const std::string image = writeBitmap("image" + std::to_string(n) + ".bmp", c.width, c.height);
        const std::string file = scratch("mesh" + std::to_string(n++) + ".x");
        // The first u, v pair is vertex 0's coordinate, the case's `file` value.
        ASSERT_EQ(S_OK, writeMeshX(theApp.device, file, triangleMesh({c.file.u, c.file.v, 1, 0, 0, 1}, image)));
        ASSERT_EQ(MeshOpenResult::Opened, theApp.OpenMeshX(file.c_str()));
        ASSERT_EQ(3u, points().size());
        EXPECT_FLOAT_EQ(c.point.x, points()[0].x);
        EXPECT_FLOAT_EQ(c.point.y, points()[0].y);

        movePoint(0, c.moved.x, c.moved.y);
        theApp.RefreshMeshFromPoints();
        // A second refresh must give the same values as one: the conversion is applied once, not
        // again on top.
        theApp.RefreshMeshFromPoints();
        EXPECT_FLOAT_EQ(c.mesh.u, systemTexCoords()[0].u);
        EXPECT_FLOAT_EQ(c.mesh.v, systemTexCoords()[0].v);

        const std::string saved = scratch("saved.x");
        // SaveMeshX writes to the name held in meshFileName, so the test points it at a scratch
        // file first.
        std::strcpy(theApp.meshFileName, saved.c_str());
        ASSERT_EQ(S_OK, theApp.SaveMeshX(theApp.meshSlot.systemMesh));
        LoadedX reread = readMeshX(theApp.device, saved);
        ASSERT_EQ(S_OK, reread.result);
        EXPECT_FLOAT_EQ(c.saved.u, reread.texCoords[0]);
        EXPECT_FLOAT_EQ(c.saved.v, reread.texCoords[1]);
    }
}

TEST_F(AppTest, SavingWithoutEditsGivesBackEveryBitAndReopeningTheSamePoints) {
    const std::string image = writeBitmap("image.bmp", 256, 256);
    TestMesh mesh;
    mesh.positions = {0, 0, 0, 1, 0, 0, 0, 1, 0, 1, 1, 0};
    // Values that test exactness: a third, a negative, a tiny value, the float just below 1, a
    // large value and -0.
    mesh.texCoords = {0.1f, 0.7f, 1.0f / 3.0f, -2.7f, 1e-7f, 0.99999994f, 123.456f, -0.0f};
    mesh.faces = {0, 1, 2, 2, 1, 3};
    mesh.textures = {image};
    const std::string file = scratch("odd.x");
    ASSERT_EQ(S_OK, writeMeshX(theApp.device, file, mesh));
    ASSERT_EQ(MeshOpenResult::Opened, theApp.OpenMeshX(file.c_str()));
    const std::vector<XY> opened = points();
    theApp.RefreshMeshFromPoints();
    // Refreshed twice with no move; the coordinates must still come back bit for bit.
    theApp.RefreshMeshFromPoints();

    const std::string saved = scratch("odd-saved.x");
    std::strcpy(theApp.meshFileName, saved.c_str());
    ASSERT_EQ(S_OK, theApp.SaveMeshX(theApp.meshSlot.systemMesh));
    LoadedX reread = readMeshX(theApp.device, saved);
    ASSERT_EQ(mesh.texCoords.size(), reread.texCoords.size());
    // sameBits tells -0 from 0, which == would not.
    for (size_t i = 0; i < mesh.texCoords.size(); ++i)
        EXPECT_TRUE(sameBits(mesh.texCoords[i], reread.texCoords[i]))
            << "float " << i << ": " << mesh.texCoords[i] << " came back as " << reread.texCoords[i];

    // Reopening the saved file must place each point exactly where the first open did.
    ASSERT_EQ(MeshOpenResult::Opened, theApp.OpenMeshX(saved.c_str()));
    const std::vector<XY> reopened = points();
    ASSERT_EQ(opened.size(), reopened.size());
    for (size_t k = 0; k < opened.size(); ++k) {
        EXPECT_TRUE(sameBits(opened[k].x, reopened[k].x) && sameBits(opened[k].y, reopened[k].y)) << "point " << k;
    }
}

// Faces alternate between two materials and use their vertices out of order,
// so that sorting the faces by material would tempt a library to renumber them.
TEST_F(AppTest, PointKStaysTheCoordinateOfVertexKWhenMaterialsInterleave) {
    const std::string image = writeBitmap("image.bmp", 200, 100);
    TestMesh mesh;
    mesh.positions = {0, 0, 0, 1, 0, 0, 2, 0, 0, 0, 1, 0, 1, 1, 0, 2, 1, 0};
    // Vertex k gets u = 0.1 (k + 1) and v = 0.05 (6 - k), all distinct. Vertex 3 has (0.4, 0.15),
    // so its point is at (200 * 0.4, 100 * 1.15) = (80, 115).
    for (int k = 0; k < 6; ++k) {
        mesh.texCoords.push_back(0.1f * static_cast<float>(k + 1));
        mesh.texCoords.push_back(0.05f * static_cast<float>(6 - k));
    }
    mesh.faces = {5, 4, 1, 0, 3, 4, 1, 4, 0, 2, 5, 1};
    // Faces 0 and 2 use material 1; faces 1 and 3 use material 0.
    mesh.attributes = {1, 0, 1, 0};
    mesh.textures = {image, image};
    const std::string file = scratch("interleaved.x");
    ASSERT_EQ(S_OK, writeMeshX(theApp.device, file, mesh));
    ASSERT_EQ(MeshOpenResult::Opened, theApp.OpenMeshX(file.c_str()));
    ASSERT_EQ(2u, theApp.materialCount);

    // Vertex k of the drawn mesh is vertex k of the file, and point k carries its coordinate.
    const std::vector<XY> placed = points();
    const std::vector<UV> drawn = systemTexCoords();
    ID3DXMesh* shown = theApp.meshSlot.systemMesh;
    MeshVertexLayout layout;
    ASSERT_TRUE(MeshVertexLayout::describe(shown, &layout));
    void* vertices = nullptr;
    ASSERT_EQ(S_OK, shown->LockVertexBuffer(D3DLOCK_READONLY, &vertices));
    ASSERT_EQ(6u, shown->GetNumVertices());
    ASSERT_EQ(6u, placed.size());
    for (DWORD k = 0; k < 6; ++k) {
        EXPECT_EQ(mesh.positions[3 * k], layout.position(vertices, k)[0]) << "vertex " << k;
        EXPECT_EQ(mesh.positions[3 * k + 1], layout.position(vertices, k)[1]) << "vertex " << k;
        // Points follow width * u, height * (1 + v) for the 200 x 100 image, and the drawn mesh
        // holds point / size.
        EXPECT_FLOAT_EQ(200.0f * mesh.texCoords[2 * k], placed[k].x) << "point " << k;
        EXPECT_FLOAT_EQ(100.0f * (1.0f + mesh.texCoords[2 * k + 1]), placed[k].y) << "point " << k;
        EXPECT_FLOAT_EQ(placed[k].x / 200.0f, drawn[k].u) << "vertex " << k;
        EXPECT_FLOAT_EQ(placed[k].y / 100.0f, drawn[k].v) << "vertex " << k;
    }
    shown->UnlockVertexBuffer();

    // Point 3 moves to (50, 25): u = 50 / 200 and v = 25 / 100, both 0.25 in the device mesh.
    movePoint(3, 50, 25);
    theApp.RefreshMeshFromPoints();
    theApp.RefreshMeshFromPoints();
    EXPECT_FLOAT_EQ(0.25f, deviceTexCoords()[3].u);
    EXPECT_FLOAT_EQ(0.25f, deviceTexCoords()[3].v);

    const std::string saved = scratch("interleaved-saved.x");
    std::strcpy(theApp.meshFileName, saved.c_str());
    ASSERT_EQ(S_OK, theApp.SaveMeshX(theApp.meshSlot.systemMesh));
    LoadedX reread = readMeshX(theApp.device, saved);
    ASSERT_EQ(12u, reread.texCoords.size());
    for (size_t k = 0; k < 6; ++k) {
        const float u = k == 3 ? 0.25f : mesh.texCoords[2 * k];
        // Vertex 3 is saved with v = 0.25 - 1 = -0.75; every other vertex is saved as the file
        // gave it.
        const float v = k == 3 ? -0.75f : mesh.texCoords[2 * k + 1];
        EXPECT_FLOAT_EQ(u, reread.texCoords[2 * k]) << "vertex " << k;
        EXPECT_FLOAT_EQ(v, reread.texCoords[2 * k + 1]) << "vertex " << k;
    }
}

namespace {

// References the view holds to a texture: the materials that share it.
ULONG referencesOf(IDirect3DTexture9* texture) {
    // Adding and then releasing a reference leaves the count as it was and returns that count. The
    // texture must not be null.
    texture->AddRef();
    return texture->Release();
}

}  // namespace

// An image named by several materials is read once per open: they share its texture,
// one reference each, whether the file or Open Bitmap names it.
TEST_F(AppTest, MaterialsNamingOneImageShareOneTexture) {
    const std::string tiles = writeBitmap("tiles.bmp", 64, 64), bricks = writeBitmap("bricks.bmp", 32, 32);
    TestMesh mesh = triangleMesh({0, 0, 1, 0, 0, 1}, tiles);
    mesh.textures = {tiles, tiles, bricks, "", tiles, bricks, tiles, tiles};
    // For each material, the first material naming the same file. The untextured material points
    // at itself, and its texture is null.
    const DWORD firstNaming[] = {0, 0, 2, 3, 0, 2, 0, 0};
    const std::string file = scratch("shared.x");
    ASSERT_EQ(S_OK, writeMeshX(theApp.device, file, mesh));
    ASSERT_EQ(MeshOpenResult::Opened, theApp.OpenMeshX(file.c_str()));
    ASSERT_EQ(8u, theApp.materialCount);
    for (DWORD i = 0; i < 8; ++i) {
        EXPECT_EQ(theApp.textures[firstNaming[i]], theApp.textures[i]) << "material " << i;
        EXPECT_EQ(mesh.textures[i].empty(), theApp.textures[i] == nullptr) << "material " << i;
    }
    ASSERT_NE(theApp.textures[0], theApp.textures[2]);
    // Five materials name tiles and two name bricks, one reference each.
    EXPECT_EQ(5u, referencesOf(theApp.textures[0]));
    EXPECT_EQ(2u, referencesOf(theApp.textures[2]));
    EXPECT_EQ(64, imageWidth()) << "the pane shows the last material's image";

    textureFileName.set(bricks.c_str());
    // Open Bitmap gives every material, even the untextured one, the same single texture: eight
    // references.
    theApp.ApplyBitmapTexture();
    ASSERT_NE(nullptr, theApp.textures[0]);
    for (DWORD i = 0; i < 8; ++i) EXPECT_EQ(theApp.textures[0], theApp.textures[i]) << "material " << i;
    EXPECT_EQ(8u, referencesOf(theApp.textures[0]));
}

// Names written differently that lead to one file are one image: the view makes
// its texture once for all of them, and the pane does not read it again for a
// later spelling. Two files of one name in two folders stay two.
TEST_F(AppTest, SpellingsOfOneImageFileShareOneTexture) {
    // In the scratch folder, the working folder.
    ASSERT_EQ(scratch("tiles.bmp"), writeBitmap("app/tiles.bmp", 64, 64));
    std::filesystem::create_directory(scratch("sub"));
    writeBitmap("app/sub/tiles.bmp", 32, 32);
    // A link left by an earlier run is removed first, since create_symlink fails on a path that
    // already exists.
    std::filesystem::remove(scratch("link.bmp"));
    std::filesystem::create_symlink("tiles.bmp", scratch("link.bmp"));
    // Seven spellings reach the 64-pixel tiles.bmp through relative, absolute, dotted, upper-case
    // and linked names. The last two reach the 32-pixel image in sub.
    const struct {
        std::string name;
        DWORD firstNaming;  // the material whose texture it shares
    } names[] = {
        {"tiles.bmp", 0}, {"./tiles.bmp", 0}, {"././tiles.bmp", 0}, {scratch("tiles.bmp"), 0},
        {"sub/../tiles.bmp", 0}, {"TILES.BMP", 0}, {"link.bmp", 0}, {"sub/tiles.bmp", 7}, {"sub/./tiles.bmp", 7},
    };
    TestMesh mesh = triangleMesh({0, 0, 1, 0, 0, 1}, "");
    // Drops triangleMesh's own material list, so there is one material per spelling.
    mesh.textures.clear();
    for (const auto& n : names) mesh.textures.push_back(n.name);
    const std::string file = scratch("spellings.x");
    ASSERT_EQ(S_OK, writeMeshX(theApp.device, file, mesh));
    ASSERT_EQ(MeshOpenResult::Opened, theApp.OpenMeshX(file.c_str()));
    ASSERT_EQ(std::size(names), theApp.materialCount);
    for (DWORD i = 0; i < theApp.materialCount; ++i) {
        EXPECT_NE(nullptr, theApp.textures[i]) << names[i].name;
        EXPECT_EQ(theApp.textures[names[i].firstNaming], theApp.textures[i]) << names[i].name;
    }
    ASSERT_NE(theApp.textures[0], theApp.textures[7]);
    // Seven materials share the first texture, and two share the one in sub.
    EXPECT_EQ(7u, referencesOf(theApp.textures[0]));
    EXPECT_EQ(2u, referencesOf(theApp.textures[7]));
    EXPECT_EQ(32, imageWidth()) << "the pane shows the last material's image";
    EXPECT_STREQ("sub/tiles.bmp", theApp.imageGroup->getActiveBitmap()->fileName)
        << "the pane read the image once, under its first spelling";
}

TEST_F(AppTest, OptimisingForTheVertexCacheStillKeepsTheVertexOrder) {
    const std::string file = scratch("grid.x");
    TestMesh mesh;
    for (int k = 0; k < 9; ++k) {
        // A 3 x 3 grid of nine vertices with coordinates (k, -k), so any renumbering of the
        // vertices would show.
        mesh.positions.insert(mesh.positions.end(), {static_cast<float>(k % 3), static_cast<float>(k / 3), 0});
        mesh.texCoords.insert(mesh.texCoords.end(), {static_cast<float>(k), static_cast<float>(-k)});
    }
    // Faces out of order with alternating materials, so both the attribute sort and the cache
    // reordering have work to do.
    mesh.faces = {8, 7, 4, 0, 1, 3, 4, 7, 6, 2, 5, 1, 5, 8, 4, 3, 1, 4};
    mesh.attributes = {0, 1, 0, 1, 0, 1};
    mesh.textures = {"", ""};
    ASSERT_EQ(S_OK, writeMeshX(theApp.device, file, mesh));
    ID3DXMesh* source = nullptr;
    ASSERT_EQ(S_OK, D3DXLoadMeshFromXA(file.c_str(), D3DXMESH_SYSTEMMEM, theApp.device, nullptr, nullptr, nullptr,
                                       nullptr, &source));
    const DWORD previousCount = theApp.materialCount;
    // The app's material count is set to two for this call and restored after it, keeping the
    // fixture's state.
    theApp.materialCount = 2;
    MeshSlot slot;
    ASSERT_EQ(S_OK, theApp.PrepareMeshStrips(source, D3DXMESHOPT_ATTRSORT | D3DXMESHOPT_VERTEXCACHE, &slot));
    theApp.materialCount = previousCount;
    const std::vector<UV> before = texCoordsOf(source);
    const std::vector<UV> after = texCoordsOf(slot.systemMesh);
    ASSERT_EQ(before.size(), after.size());
    // Only u is compared; every vertex's u is distinct, so any vertex that moved would show.
    for (size_t k = 0; k < before.size(); ++k) EXPECT_EQ(before[k].u, after[k].u) << "vertex " << k;
    slot.releaseAll();
    source->Release();
}

TEST_F(AppTest, TheSpecularPowerIsSavedAsTheFileGaveItButNotDrawn) {
    const std::string image = writeBitmap("image.bmp", 16, 16);
    const std::string file = scratch("shiny.x");
    TestMesh mesh = triangleMesh({0, 0, 1, 0, 0, 1}, image);
    mesh.specularPower = 40.0f;
    ASSERT_EQ(S_OK, writeMeshX(theApp.device, file, mesh));
    ASSERT_EQ(MeshOpenResult::Opened, theApp.OpenMeshX(file.c_str()));
    EXPECT_EQ(40.0f, meshMaterials[0].MatD3D.Power);
    // The file's power is kept in meshMaterials, while the view draws with power 0.
    EXPECT_EQ(0.0f, theApp.materials[0].Power) << "the view draws with the grey material";
    const std::string saved = scratch("shiny-saved.x");
    std::strcpy(theApp.meshFileName, saved.c_str());
    ASSERT_EQ(S_OK, theApp.SaveMeshX(theApp.meshSlot.systemMesh));
    LoadedX reread = readMeshX(theApp.device, saved);
    ASSERT_EQ(1u, reread.materials.size());
    // The save writes the file's power, not the drawn one.
    EXPECT_EQ(40.0f, reread.materials[0].Power);
    EXPECT_EQ(image, reread.textures[0]);
}

// Without the conversion to the standard layout the mesh keeps a layout in
// which the coordinate does not sit at bytes 24 to 31.
TEST_F(AppTest, WithoutTheStandardFormatTheWriteBackGoesThroughTheDeclaration) {
    const std::string image = writeBitmap("image.bmp", 100, 100);
    const std::string file = scratch("coloured.x");
    TestMesh mesh = triangleMesh({0.1f, 0.2f, 0.3f, 0.4f, 0.5f, 0.6f}, image);
    mesh.fvf = D3DFVF_XYZ | D3DFVF_DIFFUSE | D3DFVF_TEX1;
    ASSERT_EQ(S_OK, writeMeshX(theApp.device, file, mesh));
    // Turns off the conversion to the standard layout, so the layout with a diffuse colour stays.
    theApp.forceStandardFvf = 0;
    ASSERT_EQ(MeshOpenResult::Opened, theApp.OpenMeshX(file.c_str()));
    ID3DXMesh* shown = theApp.meshSlot.systemMesh;
    MeshVertexLayout layout;
    ASSERT_TRUE(MeshVertexLayout::describe(shown, &layout));
    // Not the 32-byte standard stride, so a write at fixed offsets would land in the wrong bytes.
    ASSERT_NE(32u, layout.stride);
    ASSERT_TRUE(layout.hasNormal()) << "normals are added to a layout without them";

    // Copies the bytes of the mesh's three vertices.
    auto bytesOf = [&] {
        void* data = nullptr;
        shown->LockVertexBuffer(D3DLOCK_READONLY, &data);
        std::vector<BYTE> bytes(static_cast<BYTE*>(data), static_cast<BYTE*>(data) + 3 * layout.stride);
        shown->UnlockVertexBuffer();
        return bytes;
    };
    const std::vector<BYTE> before = bytesOf();
    movePoint(1, 70, 90);
    theApp.RefreshMeshFromPoints();
    const std::vector<BYTE> after = bytesOf();
    // Every byte outside a vertex's eight coordinate bytes must be left unchanged by the
    // write-back.
    for (size_t i = 0; i < before.size(); ++i) {
        const size_t inVertex = i % layout.stride;
        const bool coordinate = inVertex >= static_cast<size_t>(layout.texCoordOffset) &&
                                inVertex < static_cast<size_t>(layout.texCoordOffset) + 8;
        if (!coordinate) {
            EXPECT_EQ(before[i], after[i]) << "byte " << i << " outside the coordinates changed";
        }
    }
    // Point 1 moved to (70, 90) on the 100 x 100 image gives (0.7, 0.9) in the mesh.
    EXPECT_FLOAT_EQ(0.7f, systemTexCoords()[1].u);
    EXPECT_FLOAT_EQ(0.9f, systemTexCoords()[1].v);
}
