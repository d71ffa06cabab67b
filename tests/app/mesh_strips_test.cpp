// The strips of each attribute and the vertex markers.
#include <cmath>

#include "app_fixture.h"
#include "ProcessOptions.h"
#include "test_mesh_files.h"

TEST(MeshSlotTest, ReleasingAFreshSlotTwiceLeavesEveryPointerNull) {
    MeshSlot slot;
    // A slot that holds nothing must take repeated and mixed releases without harm, and afterwards
    // every pointer is null and the strip count is zero.
    slot.releaseAll();
    slot.releaseAll();
    slot.releaseInterfaces();
    slot.freeArray();
    EXPECT_EQ(nullptr, slot.systemMesh);
    EXPECT_EQ(nullptr, slot.deviceMesh);
    EXPECT_EQ(nullptr, slot.strips);
    EXPECT_EQ(0u, slot.stripCount);
    EXPECT_EQ(nullptr, slot.markerDeviceMeshes);
    EXPECT_EQ(nullptr, slot.sharedMarkerStrip.singleStrip);
}

TEST_F(AppTest, EveryAttributeGetsItsStripsAndTooLongStripsAreFlagged) {
    const std::string file = scratch("two.x");
    TestMesh mesh;
    mesh.positions = {0, 0, 0, 1, 0, 0, 0, 1, 0, 1, 1, 0, 2, 0, 0, 2, 1, 0};
    // Six coordinate pairs, all zero, one for each of the six vertices.
    mesh.texCoords.assign(12, 0.0f);
    // Faces 0-2-1 and 1-2-3 share edge 1-2, and faces 1-3-4 and 4-3-5 share edge 3-4, so each
    // attribute group of two faces can form one strip.
    mesh.faces = {0, 2, 1, 1, 2, 3, 1, 3, 4, 4, 3, 5};
    mesh.attributes = {0, 0, 1, 1};
    mesh.textures = {"", ""};
    ASSERT_EQ(S_OK, writeMeshX(theApp.device, file, mesh));
    ASSERT_EQ(MeshOpenResult::Opened, theApp.OpenMeshX(file.c_str()));
    const MeshSlot& slot = theApp.meshSlot;
    ASSERT_EQ(2u, slot.stripCount);
    for (DWORD a = 0; a < 2; ++a) {
        SCOPED_TRACE(a);
        EXPECT_NE(nullptr, slot.strips[a].singleStrip);
        // A strip of n triangles uses n + 2 indices, so two triangles need 4.
        EXPECT_EQ(4u, slot.strips[a].singleStripIndexCount) << "two faces sharing an edge make one strip";
        ASSERT_EQ(1u, slot.strips[a].stripCount);
        EXPECT_EQ(2u, slot.strips[a].stripLengths[0]);
    }
    EXPECT_EQ(0u, theApp.singleStripTooLong);

    // With a limit of one primitive, each two-triangle strip is now too long for the device, and
    // the rebuild reports it.
    theApp.deviceCaps.MaxPrimitiveCount = 1;
    theApp.RebuildScene();
    EXPECT_EQ(1u, theApp.singleStripTooLong);
}

namespace {

// The references an interface holds, read without changing them.
ULONG referencesOf(IUnknown* object) {
    // Release returns the count after one AddRef and one Release, which is the count before the
    // call, so the object is left exactly as it was.
    object->AddRef();
    return object->Release();
}

// Every marker entry refers to marker 0's system copy, device copy and strips,
// and each of those holds exactly one reference per vertex.
void ExpectOneSharedMarkerPerVertex(const MeshSlot& slot, int vertices) {
    ASSERT_EQ(vertices, slot.markerCount);
    ASSERT_NE(nullptr, slot.markerSystemMeshes[0]);
    ASSERT_NE(nullptr, slot.markerDeviceMeshes[0]);
    // The system copy and the device copy are separate objects.
    EXPECT_NE(slot.markerSystemMeshes[0], slot.markerDeviceMeshes[0]);
    for (int k = 0; k < vertices; ++k) {
        SCOPED_TRACE(k);
        EXPECT_EQ(slot.markerSystemMeshes[0], slot.markerSystemMeshes[k]);
        EXPECT_EQ(slot.markerDeviceMeshes[0], slot.markerDeviceMeshes[k]);
        EXPECT_EQ(&slot.sharedMarkerStrip, slot.markerStrips[k]);
        EXPECT_EQ(1u, slot.markerStripCounts[k]);
    }
    // One reference per entry means releasing every entry once frees each shared mesh exactly
    // once.
    EXPECT_EQ(ULONG(vertices), referencesOf(slot.markerSystemMeshes[0]));
    EXPECT_EQ(ULONG(vertices), referencesOf(slot.markerDeviceMeshes[0]));
    EXPECT_NE(nullptr, slot.sharedMarkerStrip.singleStrip);
    EXPECT_NE(nullptr, slot.sharedMarkerStrip.manyStrips);
    // The strips are held once, by sharedMarkerStrip; the markerStrips entries only point at it.
    EXPECT_EQ(1u, referencesOf(slot.sharedMarkerStrip.singleStrip));
    EXPECT_EQ(1u, referencesOf(slot.sharedMarkerStrip.manyStrips));
}

}  // namespace

TEST_F(AppTest, EveryVertexGetsAReferenceToOneThirdSizedMarker) {
    const std::string image = writeBitmap("image.bmp", 16, 16);
    const std::string file = scratch("triangle.x");
    ASSERT_EQ(S_OK, writeMeshX(theApp.device, file, triangleMesh({0, 0, 1, 0, 0, 1}, image)));
    ASSERT_EQ(MeshOpenResult::Opened, theApp.OpenMeshX(file.c_str()));
    const MeshSlot& slot = theApp.meshSlot;
    ExpectOneSharedMarkerPerVertex(slot, 3);
    // A cube with half-size 1 has its corners at distance sqrt(1 + 1 + 1) = sqrt(3) from its
    // centre.
    EXPECT_NEAR(std::sqrt(3.0f), theApp.markerRadius, 1e-5f) << "the cube of half-size 1 as the file has it";
    ASSERT_EQ(1u, theApp.markerMaterialCount);
    EXPECT_FLOAT_EQ(0.6941f, theApp.markerMaterials[0].Diffuse.r);
    EXPECT_EQ(nullptr, theApp.markerTextures[0]);
    // A cube has 6 sides of 2 triangles each, giving 12 faces.
    EXPECT_EQ(12u, slot.markerSystemMeshes[0]->GetNumFaces());
    MeshVertexLayout layout;
    ASSERT_TRUE(MeshVertexLayout::describe(slot.markerSystemMeshes[0], &layout));
    void* vertices = nullptr;
    slot.markerSystemMeshes[0]->LockVertexBuffer(D3DLOCK_READONLY, &vertices);
    float largest = 0;
    // Finds the largest absolute coordinate over every vertex and axis, which is the scaled
    // half-size of the cube.
    for (DWORD v = 0; v < slot.markerSystemMeshes[0]->GetNumVertices(); ++v)
        for (int axis = 0; axis < 3; ++axis) largest = std::fmax(largest, std::fabs(layout.position(vertices, v)[axis]));
    slot.markerSystemMeshes[0]->UnlockVertexBuffer();
    EXPECT_FLOAT_EQ(1.0f / 3.0f, largest);

    // Asking for zero markers succeeds and leaves no marker entries and no shared strip.
    EXPECT_EQ(S_OK, theApp.CreateVertexMarkers(0));
    EXPECT_EQ(0, theApp.meshSlot.markerCount);
    EXPECT_EQ(nullptr, theApp.meshSlot.sharedMarkerStrip.singleStrip);
}

// A reference too many or too few would leak (LeakSanitizer) or free the
// marker under a vertex still drawing it (AddressSanitizer).
TEST_F(AppTest, SharedMarkersKeepOneReferencePerVertexThroughResetsRebuildsAndReopens) {
    const std::string image = writeBitmap("image.bmp", 16, 16);
    const std::string file = scratch("triangle.x");
    ASSERT_EQ(S_OK, writeMeshX(theApp.device, file, triangleMesh({0, 0, 1, 0, 0, 1}, image)));
    ASSERT_EQ(MeshOpenResult::Opened, theApp.OpenMeshX(file.c_str()));
    MeshSlot& slot = theApp.meshSlot;
    ExpectOneSharedMarkerPerVertex(slot, 3);

    theApp.InvalidateDeviceResources();
    // A device reset drops the device copies, while the system copies still hold their 3
    // references.
    for (int k = 0; k < 3; ++k) EXPECT_EQ(nullptr, slot.markerDeviceMeshes[k]) << "a reset releases every entry";
    EXPECT_EQ(3u, referencesOf(slot.markerSystemMeshes[0])) << "the system copies stay";
    // Switching to the other pool makes the restore build the device copy anew instead of reusing
    // the old one.
    theApp.meshPoolFlags = theApp.meshPoolFlags == D3DXMESH_DYNAMIC ? D3DXMESH_MANAGED : D3DXMESH_DYNAMIC;
    theApp.RestoreDeviceResources();
    ExpectOneSharedMarkerPerVertex(slot, 3);
    // Masking the options with the pool flags keeps only the pool bits, so equality shows that the
    // new pool was used.
    EXPECT_EQ(theApp.meshPoolFlags, slot.markerDeviceMeshes[0]->GetOptions() & theApp.meshPoolFlags)
        << "the device copy is made again in the new pool";

    theApp.RebuildScene();  // keeps the edited mesh and makes its markers again
    ExpectOneSharedMarkerPerVertex(slot, 3);

    const std::string quad = scratch("two.x");
    TestMesh mesh;
    mesh.positions = {0, 0, 0, 1, 0, 0, 0, 1, 0, 1, 1, 0};
    mesh.texCoords = {0, 0, 1, 0, 0, 1, 1, 1};
    mesh.faces = {0, 2, 1, 1, 2, 3};
    mesh.textures = {image};
    ASSERT_EQ(S_OK, writeMeshX(theApp.device, quad, mesh));
    ASSERT_EQ(MeshOpenResult::Opened, theApp.OpenMeshX(quad.c_str()));
    // Reopening with the four-vertex quad moves the shared marker to 4 references, one for each of
    // its vertices.
    ExpectOneSharedMarkerPerVertex(slot, 4);

    // Mixed and repeated releases of a filled slot leave every marker entry and the shared strip
    // null.
    slot.releaseInterfaces();
    slot.freeArray();
    slot.releaseAll();
    slot.releaseAll();
    for (int k = 0; k < 4; ++k) {
        EXPECT_EQ(nullptr, slot.markerSystemMeshes[k]);
        EXPECT_EQ(nullptr, slot.markerStrips[k]);
    }
    EXPECT_EQ(nullptr, slot.sharedMarkerStrip.singleStrip);
}

TEST(MeshSlotTest, SharingNeedsAFilledSourceAnEmptyTargetAndIndicesInRange) {
    MeshSlot slot;
    // Sharing needs the marker arrays to exist, marker 0 to be filled and the target to differ
    // from the source, with both indices inside 0 up to the marker count minus one.
    EXPECT_FALSE(slot.shareMarker(0, 1)) << "no arrays yet";
    ASSERT_TRUE(slot.allocateMarkerArrays(3));
    EXPECT_FALSE(slot.shareMarker(0, 1)) << "marker 0 is empty";
    EXPECT_FALSE(slot.shareDeviceCopyOfPrevious(1)) << "marker 0 is empty";
    // Each pair breaks a rule: a marker shared with itself, a negative index, or 3 when only
    // indices 0 to 2 exist.
    for (auto [from, to] : {std::pair<int, int>{0, 0}, {-1, 1}, {0, 3}, {3, 0}, {0, -1}})
        EXPECT_FALSE(slot.shareMarker(from, to)) << from << " to " << to;
    // Index 0 has no previous marker, and index 3 lies outside the three that were allocated.
    EXPECT_FALSE(slot.shareDeviceCopyOfPrevious(0));
    EXPECT_FALSE(slot.shareDeviceCopyOfPrevious(3));
    slot.deleteMarkerArrays();
}
