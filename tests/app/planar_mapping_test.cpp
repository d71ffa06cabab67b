// The planar mapping of the triangle (0,0,5) (2,0,5) (0,4,5) onto a 256 x 128
// image, for each plane with and without reversal.
#include <cmath>

#include "app_fixture.h"
#include "ModelRecord.h"
#include "ModelRecordDisposal.h"
#include "ProcessOptions.h"
#include "test_mesh_files.h"

namespace {

struct MappingCase {
    const char* name;
    int plane;
    bool reverseU, reverseV;
    const char* box;
    XY points[3];
};

}  // namespace

class MappingTest : public AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        const std::string image = writeBitmap("image.bmp", 256, 128);
        const std::string file = scratch("triangle.x");
        ASSERT_EQ(S_OK, writeMeshX(theApp.device, file, triangleMesh({0.3f, 0.3f, 0.3f, 0.3f, 0.3f, 0.3f}, image)));
        ASSERT_EQ(MeshOpenResult::Opened, theApp.OpenMeshX(file.c_str()));
    }

    void map(int plane, bool u, bool v) {
        planeChoice = plane;
        reverseU = u;
        reverseV = v;
        theApp.imageGroup->clearEdges();
        theApp.imageGroup->removeAllPoints();
        boxes.boxes.clear();
        EXPECT_EQ(S_OK, theApp.MapTextureCoordinates(&theApp.meshSlot));
        DisposeModelRecord();
        EXPECT_TRUE(theModel.objects.empty());
    }
};

TEST_F(MappingTest, EachPlaneWithAndWithoutReversal) {
    // A plane seen edge-on has no extent along one axis: that axis maps to 0.
    const MappingCase cases[] = {
        {"xy", 1033, false, false, "xy", {{0, 0}, {256, 0}, {0, 128}}},
        {"xy reverse u", 1033, true, false, "xy", {{256, 0}, {0, 0}, {256, 128}}},
        {"xy reverse v", 1033, false, true, "xy", {{0, 128}, {256, 128}, {0, 0}}},
        {"xy reverse both", 1033, true, true, "xy", {{256, 128}, {0, 128}, {256, 0}}},
        {"yz", 1034, false, false, "yz", {{0, 0}, {0, 0}, {0, 128}}},
        {"yz reverse u", 1034, true, false, "yz", {{0, 0}, {0, 0}, {0, 128}}},
        {"xz", 1035, false, false, "xz", {{0, 0}, {256, 0}, {0, 0}}},
        {"xz reverse v", 1035, false, true, "xz", {{0, 0}, {256, 0}, {0, 0}}},
    };
    for (const MappingCase& c : cases) {
        SCOPED_TRACE(c.name);
        map(c.plane, c.reverseU, c.reverseV);
        ASSERT_EQ(1u, boxes.boxes.size());
        EXPECT_EQ("caption", boxes.boxes[0].caption);
        EXPECT_EQ(c.box, boxes.boxes[0].text);
        ASSERT_EQ(3u, points().size());
        for (int k = 0; k < 3; ++k) {
            EXPECT_FLOAT_EQ(c.points[k].x, points()[k].x) << "point " << k;
            EXPECT_FLOAT_EQ(c.points[k].y, points()[k].y) << "point " << k;
        }
        EXPECT_EQ((std::vector<std::pair<int, int>>{{0, 1}, {0, 2}, {1, 2}}), edges());
    }
}

TEST_F(MappingTest, TheUpdateAfterTheMappingWritesTheProjectedCoordinates) {
    map(1033, false, false);
    theApp.RefreshMeshFromPoints();
    theApp.RefreshMeshFromPoints();
    const std::vector<UV> expected = {{0, 0}, {1, 0}, {0, 1}};
    for (int k = 0; k < 3; ++k) {
        EXPECT_FLOAT_EQ(expected[k].u, deviceTexCoords()[k].u) << "vertex " << k;
        EXPECT_FLOAT_EQ(expected[k].v, deviceTexCoords()[k].v) << "vertex " << k;
    }
}

TEST_F(MappingTest, WithoutAnImageTheMappingMakesNoPoints) {
    theApp.imageGroup->getActiveBitmap()->setWidth(0);
    map(1033, false, false);
    EXPECT_EQ(0u, points().size());
    EXPECT_EQ(3, edgeCount());
}

TEST_F(MappingTest, NoPlaneChosenShowsNothingAndMakesNoPoints) {
    map(0, false, false);
    EXPECT_TRUE(boxes.boxes.empty());
    EXPECT_EQ(0u, points().size());
}
