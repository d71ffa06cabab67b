// Files that cannot be opened leave everything as it was, and rebuilding the
// scene keeps the mesh and the user's edits.
#include <cstring>
#include <fstream>
#include <iterator>
#include <limits>

#include "app_fixture.h"
#include "ModelRecord.h"
#include "ProcessOptions.h"
#include "test_mesh_files.h"

namespace {

// Binary mode hands back the bytes exactly as stored, with no newline translation, so the halves
// and prefixes cut from them below are true byte ranges of the file.
std::string readBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Writes the low 16 bits low byte first: 40000 (0x9C40) becomes the bytes 0x40 then 0x9C, and any
// bits above 15 are dropped.
std::string le16(uint32_t value) { return std::string{static_cast<char>(value & 0xFF), static_cast<char>(value >> 8)}; }

// A chunk is a 2-byte id, then a 4-byte little-endian length that counts these 6 header bytes plus
// the contents, written as its low and high 16-bit halves; an 8-byte payload gives the length 14,
// sent as 14 then 0.
std::string chunk3ds(uint16_t id, const std::string& contents) {
    const uint32_t length = static_cast<uint32_t>(6 + contents.size());
    return le16(id) + le16(length & 0xFFFF) + le16(length >> 16) + contents;
}

// Binary mode keeps the bytes as given, and an empty string leaves a zero-length file.
void writeBytes(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary);
    out << bytes;
}

}  // namespace

// Every test starts with good.x open, one point already moved and a snapshot taken, so each failed
// open below can be checked against that snapshot.
class OpenFaultTest : public AppTest {
protected:
    // The bitmap is written before the mesh that names it, and point 0 is moved before remember(),
    // so the snapshot includes a user edit that a failed open must not throw away.
    void SetUp() override {
        AppTest::SetUp();
        image = writeBitmap("image.bmp", 128, 64);
        good = scratch("good.x");
        ASSERT_EQ(S_OK, writeMeshX(theApp.device, good, triangleMesh({0.5f, 0, 1, 0.5f, 0, 1}, image)));
        ASSERT_EQ(MeshOpenResult::Opened, theApp.OpenMeshX(good.c_str()));
        movePoint(0, 10, 20);
        remember();
    }

    // The mesh pointer itself is kept, not its contents, so expectNothingLost can tell a mesh that
    // was swapped for an equal-looking one.
    void remember() {
        mesh = theApp.meshSlot.systemMesh;
        pointsBefore = points();
        edgesBefore = edgeCount();
        widthBefore = imageWidth();
        nameBefore = theApp.meshFileName;
    }

    void expectNothingLost(const char* what) {
        SCOPED_TRACE(what);
        EXPECT_EQ(mesh, theApp.meshSlot.systemMesh);
        ASSERT_NE(nullptr, theApp.meshSlot.deviceMesh);
        // Three, because good.x holds the single triangle written in SetUp.
        EXPECT_EQ(3u, theApp.meshSlot.systemMesh->GetNumVertices());
        ASSERT_EQ(pointsBefore.size(), points().size());
        for (size_t k = 0; k < pointsBefore.size(); ++k) {
            EXPECT_EQ(pointsBefore[k].x, points()[k].x);
            EXPECT_EQ(pointsBefore[k].y, points()[k].y);
        }
        EXPECT_EQ(edgesBefore, edgeCount());
        EXPECT_EQ(widthBefore, imageWidth());
        EXPECT_STREQ(nameBefore.c_str(), theApp.meshFileName);
        EXPECT_EQ(1u, theApp.materialCount);
        EXPECT_TRUE(theModel.objects.empty());
    }

    std::string image, good;
    ID3DXMesh* mesh = nullptr;
    std::vector<XY> pointsBefore;
    int edgesBefore = 0;
    int widthBefore = 0;
    std::string nameBefore;
};

// Four ways an X file can be unreadable: it does not exist, it is text of another kind, it is zero
// bytes long, or it stops halfway through a valid file.
TEST_F(OpenFaultTest, AnXFileThatCannotBeReadChangesNothing) {
    const std::string bytes = readBytes(good);
    writeBytes(scratch("garbage.x"), "this is not a mesh file at all");
    writeBytes(scratch("empty.x"), "");
    writeBytes(scratch("cut.x"), bytes.substr(0, bytes.size() / 2));
    for (const char* name : {"missing.x", "garbage.x", "empty.x", "cut.x"}) {
        EXPECT_EQ(MeshOpenResult::Unreadable, theApp.OpenMeshX(scratch(name).c_str())) << name;
        expectNothingLost(name);
    }
}

// NaN or infinity in a file would show an empty view and put points nowhere.
TEST_F(OpenFaultTest, NonFiniteNumbersInEitherFormatAreRefusedAndChangeNothing) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float infinity = std::numeric_limits<float>::infinity();
    TestMesh nanPosition = triangleMesh({0.5f, 0, 1, 0.5f, 0, 1}, image);
    // With three floats per vertex, index 4 is the second component of the second vertex.
    nanPosition.positions[4] = nan;
    ASSERT_EQ(S_OK, writeMeshX(theApp.device, scratch("nan-position.x"), nanPosition));
    // The infinity is the fourth of the six numbers passed to triangleMesh, so it sits in the
    // second pair.
    ASSERT_EQ(S_OK, writeMeshX(theApp.device, scratch("infinite-uv.x"), triangleMesh({0.5f, 0, 1, infinity, 0, 1}, image)));
    Model3ds triangle;
    triangle.positions = {0, 0, 0, 1, 0, 0, 0, 1, 0};
    triangle.texCoords = {0, 0, 1, 0, 0, 1};
    triangle.faces = {0, 1, 2};
    triangle.texture = image;
    // Each file starts again from the sound triangle, so it carries exactly one bad number: x of
    // vertex 0 here, and texCoords[3], the second value of vertex 1, below.
    Model3ds model = triangle;
    model.positions[0] = -infinity;
    ASSERT_TRUE(writeModel3ds(scratch("infinite-position.3ds"), model));
    model = triangle;
    model.texCoords[3] = nan;
    ASSERT_TRUE(writeModel3ds(scratch("nan-uv.3ds"), model));

    for (const char* name : {"nan-position.x", "infinite-uv.x"}) {
        EXPECT_EQ(MeshOpenResult::Unreadable, theApp.OpenMeshX(scratch(name).c_str())) << name;
        expectNothingLost(name);
    }
    for (const char* name : {"infinite-position.3ds", "nan-uv.3ds"}) {
        EXPECT_EQ(MeshOpenResult::Unreadable, theApp.Open3dsFile(scratch(name).c_str())) << name;
        expectNothingLost(name);
    }
}

// The objects of a .3ds file open as one mesh of 16-bit indices.
TEST_F(OpenFaultTest, A3dsModelOfMoreThan65535VerticesInAllIsRefusedAndChangesNothing) {
    std::vector<float> positions;
    // A 200-wide grid of points, so the 40000 points fill rows 0 through 199 and stay finite and
    // distinct.
    for (int v = 0; v < 40000; ++v) positions.insert(positions.end(), {float(v % 200), float(v / 200), 0.0f});
    // One object holds 40000 points, a count that still fits the 16-bit field, then a single face
    // of indices 0, 1, 2 followed by a final zero word.
    std::string object = chunk3ds(0x4110, le16(40000) + std::string(reinterpret_cast<const char*>(positions.data()),
                                                                      positions.size() * sizeof(float))) +
                         chunk3ds(0x4120, le16(1) + le16(0) + le16(1) + le16(2) + le16(0));
    // The object's name is "part", ended by a zero byte as the chunk's contents require.
    object = chunk3ds(0x4000, std::string("part") + '\0' + chunk3ds(0x4100, object));
    // The same object appears twice, so each fits in 16-bit indices on its own, but together they
    // make 80000 vertices, which is more than 65535.
    writeBytes(scratch("big.3ds"), chunk3ds(0x4D4D, chunk3ds(0x3D3D, object + object)));
    EXPECT_EQ(MeshOpenResult::TooLarge, theApp.Open3dsFile(scratch("big.3ds").c_str()));
    expectNothingLost("big.3ds");
}

TEST_F(OpenFaultTest, A3dsFileThatIsMissingDamagedOrEmptyChangesNothing) {
    Model3ds triangle;
    triangle.positions = {0, 0, 0, 1, 0, 0, 0, 1, 0};
    triangle.texCoords = {0, 0, 1, 0, 0, 1};
    triangle.faces = {0, 1, 2};
    ASSERT_TRUE(writeModel3ds(scratch("sound.3ds"), triangle));
    const std::string bytes = readBytes(scratch("sound.3ds"));
    // Dropping the last 7 bytes makes the file end inside its final chunk.
    writeBytes(scratch("cut.3ds"), bytes.substr(0, bytes.size() - 7));
    writeBytes(scratch("zero.3ds"), "");
    Model3ds outOfRange = triangle;
    // Index 7 points past the three vertices the file holds.
    outOfRange.faces = {0, 1, 7};
    ASSERT_TRUE(writeModel3ds(scratch("out-of-range.3ds"), outOfRange));
    Model3ds fewCoordinates = triangle;
    // Only one coordinate pair is given for three vertices.
    fewCoordinates.texCoords = {0.5f, 0.5f};
    ASSERT_TRUE(writeModel3ds(scratch("few-coordinates.3ds"), fewCoordinates));
    // A default Model3ds writes a well-formed file with no mesh in it, which is expected to give
    // Empty rather than Unreadable.
    ASSERT_TRUE(writeModel3ds(scratch("no-mesh.3ds"), Model3ds()));

    const struct {
        const char* name;
        MeshOpenResult expected;
    } cases[] = {
        {"missing.3ds", MeshOpenResult::CannotOpen},     {"zero.3ds", MeshOpenResult::Unreadable},
        {"cut.3ds", MeshOpenResult::Unreadable},         {"out-of-range.3ds", MeshOpenResult::Unreadable},
        {"few-coordinates.3ds", MeshOpenResult::Unreadable}, {"no-mesh.3ds", MeshOpenResult::Empty},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.expected, theApp.Open3dsFile(scratch(c.name).c_str())) << c.name;
        expectNothingLost(c.name);
    }
}

TEST_F(OpenFaultTest, ARebuildKeepsAMeshOpenedFrom3dsWithItsEditsAndMarkers) {
    Model3ds triangle;
    triangle.positions = {0, 0, 0, 1, 0, 0, 0, 1, 0};
    triangle.texCoords = {0, 0, 1, 0, 0, 1};
    triangle.faces = {0, 1, 2};
    triangle.texture = image;
    ASSERT_TRUE(writeModel3ds(scratch("model.3ds"), triangle));
    ASSERT_EQ(MeshOpenResult::Opened, theApp.Open3dsFile(scratch("model.3ds").c_str()));
    std::strcpy(theApp.meshFileName, scratch("model.3ds").c_str());
    // With the 128 by 64 image, the point (32, 16) becomes texture coordinate (0.25, 0.25), which
    // the checks below expect once the refresh has written it.
    movePoint(1, 32, 16);
    theApp.RefreshMeshFromPoints();
    // Point (64, 48) becomes (0.5, 0.75), but only once it is written after the rebuild.
    movePoint(2, 64, 48);  // not yet written into the mesh
    remember();

    // Each rebuild runs once with forceStandardFvf off and once with it on, and both must keep the
    // edits, the texture and the markers.
    for (DWORD force : {0u, 1u}) {
        SCOPED_TRACE(force ? "standard format on" : "standard format off");
        theApp.forceStandardFvf = force;
        theApp.RebuildScene();
        ASSERT_NE(nullptr, theApp.meshSlot.systemMesh);
        EXPECT_EQ(3u, theApp.meshSlot.systemMesh->GetNumVertices());
        EXPECT_FLOAT_EQ(0.25f, systemTexCoords()[1].u);
        EXPECT_FLOAT_EQ(0.25f, systemTexCoords()[1].v);
        ASSERT_EQ(pointsBefore.size(), points().size());
        // The edit that was not yet written survives both rebuilds in the point list.
        EXPECT_EQ(64.0f, points()[2].x);
        EXPECT_EQ(edgesBefore, edgeCount());
        EXPECT_STREQ(image.c_str(), meshMaterials[0].pTextureFilename);
        EXPECT_NE(nullptr, theApp.textures[0]);
        EXPECT_EQ(3, theApp.meshSlot.markerCount);
        EXPECT_NE(nullptr, theApp.meshSlot.markerDeviceMeshes[2]);
    }
    theApp.RefreshMeshFromPoints();
    // The checks follow two refreshes, so writing the points again must leave the coordinates as
    // they were.
    theApp.RefreshMeshFromPoints();
    EXPECT_FLOAT_EQ(0.5f, deviceTexCoords()[2].u) << "the edit made before the rebuild reaches the mesh";
    EXPECT_FLOAT_EQ(0.75f, deviceTexCoords()[2].v) << "the edit made before the rebuild reaches the mesh";
}
