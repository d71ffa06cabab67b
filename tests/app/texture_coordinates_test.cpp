// The update of the mesh from the points: two refreshes make the drawn copy
// current, and without an image of some size nothing is written.
#include <cmath>
#include <cstring>

#include "app_fixture.h"
#include "ProcessOptions.h"
#include "test_mesh_files.h"

namespace {

// The pane's WM_COMMAND identifier for updating the mesh from the points, sent as the wParam.
const int kUpdateMeshCommand = 40054;

}  // namespace

// Every test here starts from one triangle textured with a 256 x 128 image, so a point at pixel
// (x, y) maps to u = x / 256 and v = y / 128.
class RefreshTest : public AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        const std::string image = writeBitmap("image.bmp", 256, 128);
        const std::string file = scratch("triangle.x");
        ASSERT_EQ(S_OK, writeMeshX(theApp.device, file, triangleMesh({0, 0, 1, 0, 0, 1}, image)));
        ASSERT_EQ(MeshOpenResult::Opened, theApp.OpenMeshX(file.c_str()));
        ASSERT_EQ(3u, points().size());
    }
};

TEST_F(RefreshTest, OneRefreshUpdatesTheSystemCopyAndTheSecondTheDrawnCopy) {
    movePoint(0, 64, 32);
    // The drawn copy is taken before the points are written, so it stays one refresh behind the
    // system copy.
    theApp.RefreshMeshFromPoints();
    // Pixel (64, 32) gives 64 / 256 = 0.25 and 32 / 128 = 0.25.
    EXPECT_FLOAT_EQ(0.25f, systemTexCoords()[0].u);
    EXPECT_FLOAT_EQ(0.25f, systemTexCoords()[0].v);
    EXPECT_FLOAT_EQ(0.0f, deviceTexCoords()[0].u) << "the first copy is made before the points are written";
    theApp.RefreshMeshFromPoints();
    EXPECT_FLOAT_EQ(0.25f, deviceTexCoords()[0].u);
    EXPECT_FLOAT_EQ(0.25f, deviceTexCoords()[0].v);
}

TEST_F(RefreshTest, TheUpdateRequestOfThePaneMakesTheDrawnCopyCurrentAtItsNextPaint) {
    movePoint(2, 128, 96);
    HWND pane = theApp.imageGroup->getActiveHwnd();
    SendMessageA(pane, WM_COMMAND, kUpdateMeshCommand, 0);
    // The paint is sent at once after invalidating, so the drawn copy is brought up to date within
    // this call.
    InvalidateRect(pane, nullptr, TRUE);
    SendMessageA(pane, WM_PAINT, 0, 0);
    // Pixel (128, 96) gives 128 / 256 = 0.5 and 96 / 128 = 0.75.
    EXPECT_FLOAT_EQ(0.5f, deviceTexCoords()[2].u);
    EXPECT_FLOAT_EQ(0.75f, deviceTexCoords()[2].v);
    EXPECT_FLOAT_EQ(1.0f, deviceTexCoords()[0].v) << "the untouched point (0, 128) gives v = 1";
}

TEST_F(RefreshTest, WithoutAnImageNothingIsWrittenAndTheSavedFileStaysFinite) {
    const std::vector<UV> before = systemTexCoords();
    BitmapHolder* bitmap = theApp.imageGroup->getActiveBitmap();
    movePoint(1, 30, 40);
    // Each size leaves one side zero, so dividing by it would give infinite or NaN coordinates.
    for (auto size : {std::make_pair(0, 128), std::make_pair(256, 0)}) {
        bitmap->setWidth(size.first);
        bitmap->setHeight(size.second);
        theApp.RefreshMeshFromPoints();
        // Two refreshes, so that a write would reach both copies.
        theApp.RefreshMeshFromPoints();
        const std::vector<UV> after = systemTexCoords();
        for (size_t k = 0; k < before.size(); ++k) {
            // Comparing bits also catches a NaN, which never equals anything under ==.
            EXPECT_TRUE(sameBits(before[k].u, after[k].u) && sameBits(before[k].v, after[k].v))
                << "vertex " << k << " with an image of " << size.first << " x " << size.second;
        }
        const std::string saved = scratch("no-image.x");
        // The save writes to the name held in meshFileName, so it is pointed at a scratch file
        // first.
        std::strcpy(theApp.meshFileName, saved.c_str());
        ASSERT_EQ(S_OK, theApp.SaveMeshX(theApp.meshSlot.systemMesh));
        for (float value : readMeshX(theApp.device, saved).texCoords) EXPECT_TRUE(std::isfinite(value));
    }
}

TEST_F(AppTest, AMeshWhoseImageCannotBeReadGetsNoPoints) {
    const std::string file = scratch("lost-image.x");
    ASSERT_EQ(S_OK, writeMeshX(theApp.device, file, triangleMesh({0, 0, 1, 0, 0, 1}, "missing.bmp")));
    ASSERT_EQ(MeshOpenResult::Opened, theApp.OpenMeshX(file.c_str()));
    // With the image unreadable there is no size to place points by, so there are no points and no
    // edges.
    EXPECT_EQ(0u, points().size());
    EXPECT_EQ(0, edgeCount());
    theApp.RefreshMeshFromPoints();
    EXPECT_FLOAT_EQ(1.0f, systemTexCoords()[1].u) << "the file's coordinates stay";
}
