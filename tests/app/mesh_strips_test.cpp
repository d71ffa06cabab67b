// The strips of each attribute and the vertex markers.
#include <cmath>

#include "app_fixture.h"
#include "ProcessOptions.h"
#include "test_mesh_files.h"

TEST(MeshSlotTest, ReleasingAFreshSlotTwiceLeavesEveryPointerNull) {
    MeshSlot slot;
    slot.releaseAll();
    slot.releaseAll();
    slot.releaseInterfaces();
    slot.freeArray();
    EXPECT_EQ(nullptr, slot.systemMesh);
    EXPECT_EQ(nullptr, slot.deviceMesh);
    EXPECT_EQ(nullptr, slot.strips);
    EXPECT_EQ(0u, slot.stripCount);
    EXPECT_EQ(nullptr, slot.markerDeviceMeshes);
}

TEST_F(AppTest, EveryAttributeGetsItsStripsAndTooLongStripsAreFlagged) {
    const std::string file = scratch("two.x");
    TestMesh mesh;
    mesh.positions = {0, 0, 0, 1, 0, 0, 0, 1, 0, 1, 1, 0, 2, 0, 0, 2, 1, 0};
    mesh.texCoords.assign(12, 0.0f);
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
        EXPECT_EQ(4u, slot.strips[a].singleStripIndexCount) << "two faces sharing an edge make one strip";
        ASSERT_EQ(1u, slot.strips[a].stripCount);
        EXPECT_EQ(2u, slot.strips[a].stripLengths[0]);
    }
    EXPECT_EQ(0u, theApp.singleStripTooLong);

    theApp.deviceCaps.MaxPrimitiveCount = 1;
    theApp.RebuildScene();
    EXPECT_EQ(1u, theApp.singleStripTooLong);
}

TEST_F(AppTest, EachVertexGetsAThirdSizedMarkerOfItsOwn) {
    const std::string image = writeBitmap("image.bmp", 16, 16);
    const std::string file = scratch("triangle.x");
    ASSERT_EQ(S_OK, writeMeshX(theApp.device, file, triangleMesh({0, 0, 1, 0, 0, 1}, image)));
    ASSERT_EQ(MeshOpenResult::Opened, theApp.OpenMeshX(file.c_str()));
    const MeshSlot& slot = theApp.meshSlot;
    ASSERT_EQ(3, slot.markerCount);
    EXPECT_NEAR(std::sqrt(3.0f), theApp.markerRadius, 1e-5f) << "the cube of half-size 1 as the file has it";
    ASSERT_EQ(1u, theApp.markerMaterialCount);
    EXPECT_FLOAT_EQ(0.6941f, theApp.markerMaterials[0].Diffuse.r);
    EXPECT_EQ(nullptr, theApp.markerTextures[0]);
    for (int k = 0; k < 3; ++k) {
        ASSERT_NE(nullptr, slot.markerSystemMeshes[k]);
        EXPECT_NE(nullptr, slot.markerDeviceMeshes[k]);
        EXPECT_EQ(1u, slot.markerStripCounts[k]);
        if (k > 0) {
            EXPECT_NE(slot.markerSystemMeshes[0], slot.markerSystemMeshes[k]) << "each vertex has its own copy";
        }
    }
    MeshVertexLayout layout;
    ASSERT_TRUE(MeshVertexLayout::describe(slot.markerSystemMeshes[0], &layout));
    void* vertices = nullptr;
    slot.markerSystemMeshes[0]->LockVertexBuffer(D3DLOCK_READONLY, &vertices);
    float largest = 0;
    for (DWORD v = 0; v < slot.markerSystemMeshes[0]->GetNumVertices(); ++v)
        for (int axis = 0; axis < 3; ++axis) largest = std::fmax(largest, std::fabs(layout.position(vertices, v)[axis]));
    slot.markerSystemMeshes[0]->UnlockVertexBuffer();
    EXPECT_FLOAT_EQ(1.0f / 3.0f, largest);

    EXPECT_EQ(S_OK, theApp.CreateVertexMarkers(0));
    EXPECT_EQ(0, theApp.meshSlot.markerCount);
}
