// Opening .3ds models and saving the mesh as .3ds.
#include <cmath>
#include <cstring>

#include "AppFixture.h"
#include "ModelRecord.h"
#include "ProcessOptions.h"
#include "TestMeshFiles.h"

class Model3dsTest : public AppTest {
protected:
    // One triangle at (0,0,0), (1,0,0) and (0,1,0), with texture coordinates (0,0), (1,0) and
    // (0,1).
    Model3ds triangle(const std::string& texture) {
        Model3ds model;
        model.positions = {0, 0, 0, 1, 0, 0, 0, 1, 0};
        model.texCoords = {0, 0, 1, 0, 0, 1};
        model.faces = {0, 1, 2};
        model.texture = texture;
        return model;
    }

    // Writes the model to the scratch folder and returns what the application's .3ds open reports.
    MeshOpenResult open(const Model3ds& model, const std::string& name) {
        const std::string file = scratch(name);
        EXPECT_TRUE(writeModel3ds(file, model));
        return theApp.Open3dsFile(file.c_str());
    }
};

TEST_F(Model3dsTest, ATexturedTriangleBringsItsImagePointsAndEdges) {
    const std::string image = writeBitmap("small.bmp", 64, 32);
    ASSERT_EQ(MeshOpenResult::Opened, open(triangle(image), "triangle.3ds"));
    EXPECT_EQ(64, imageWidth());
    // The points are the texture coordinates scaled by the 64x32 image: (1,0) becomes (64,0) and
    // (0,1) becomes (0,32).
    const std::vector<XY> expected = {{0, 0}, {64, 0}, {0, 32}};
    ASSERT_EQ(3u, points().size());
    for (int k = 0; k < 3; ++k) {
        EXPECT_FLOAT_EQ(expected[k].x, points()[k].x) << "point " << k;
        EXPECT_FLOAT_EQ(expected[k].y, points()[k].y) << "point " << k;
    }
    // The triangle's three edges come back as index pairs with the smaller index first, in sorted
    // order.
    EXPECT_EQ((std::vector<std::pair<int, int>>{{0, 1}, {0, 2}, {1, 2}}), edges());
    ASSERT_EQ(1u, theApp.materialCount);
    EXPECT_STREQ(image.c_str(), meshMaterials[0].pTextureFilename);
    EXPECT_NE(nullptr, theApp.textures[0]);
    EXPECT_EQ(1, texCoordsValid);
    EXPECT_TRUE(theModel.objects.empty()) << "the record is gone after the command";
    EXPECT_EQ(3, theApp.meshSlot.markerCount);
}

TEST_F(Model3dsTest, AnEmptyTextureNameGivesAnUntexturedMeshAndAClosedImage) {
    const std::string image = writeBitmap("small.bmp", 64, 32);
    ASSERT_EQ(MeshOpenResult::Opened, open(triangle(image), "first.3ds"));
    // The second open names no texture, so the image left by the first open must be released along
    // with its points and edges.
    ASSERT_EQ(MeshOpenResult::Opened, open(triangle(""), "plain.3ds"));
    EXPECT_EQ(nullptr, theApp.textures[0]);
    EXPECT_EQ(nullptr, theApp.imageGroup->getActiveBitmap()->hbm);
    EXPECT_EQ(0u, points().size());
    EXPECT_EQ(0, edgeCount());
    EXPECT_NE(nullptr, theApp.meshSlot.systemMesh);
}

TEST_F(Model3dsTest, SavingAndReopeningKeepsPositionsFacesAndCoordinates) {
    const std::string image = writeBitmap("small.bmp", 64, 32);
    Model3ds model = triangle(image);
    // One third has no exact float value, so the bit comparison below catches any rounding on the
    // way through.
    model.texCoords = {0.1f, 0.2f, 0.3f, 0.4f, 1.0f / 3.0f, 0.7f};
    ASSERT_EQ(MeshOpenResult::Opened, open(model, "triangle.3ds"));
    // Two refreshes with no point moved must leave every coordinate unchanged, bit for bit.
    theApp.RefreshMeshFromPoints();
    theApp.RefreshMeshFromPoints();
    const std::string saved = scratch("saved.3ds");
    ASSERT_TRUE(theApp.SaveMesh3ds(saved.c_str()));
    EXPECT_TRUE(theModel.objects.empty());
    Model3ds reread = readModel3ds(saved);
    EXPECT_FALSE(reread.damaged);
    EXPECT_EQ(model.positions, reread.positions);
    EXPECT_EQ(model.faces, reread.faces);
    EXPECT_EQ(image, reread.texture);
    ASSERT_EQ(model.texCoords.size(), reread.texCoords.size());
    for (size_t i = 0; i < model.texCoords.size(); ++i)
        EXPECT_TRUE(sameBits(model.texCoords[i], reread.texCoords[i])) << "float " << i;

    // Point 1 at (16,8) on the 64x32 image gives u = 16/64 = 0.25 and v = 8/32 = 0.25. These are
    // floats 2 and 3 of the record.
    movePoint(1, 16, 8);
    theApp.RefreshMeshFromPoints();
    ASSERT_TRUE(theApp.SaveMesh3ds(saved.c_str()));
    reread = readModel3ds(saved);
    EXPECT_FLOAT_EQ(0.25f, reread.texCoords[2]);
    EXPECT_FLOAT_EQ(0.25f, reread.texCoords[3]);
}

TEST_F(Model3dsTest, SavingWithoutAnOpenImageNamesNoTexture) {
    const std::string image = writeBitmap("small.bmp", 64, 32);
    ASSERT_EQ(MeshOpenResult::Opened, open(triangle(image), "triangle.3ds"));
    // With no texture name set, the saved record must name none.
    textureFileName.clear();
    const std::string saved = scratch("bare.3ds");
    ASSERT_TRUE(theApp.SaveMesh3ds(saved.c_str()));
    EXPECT_EQ("", readModel3ds(saved).texture);
}

TEST_F(Model3dsTest, SavingAsXAfterA3dsOpenWritesTheShiftedCoordinates) {
    const std::string image = writeBitmap("small.bmp", 64, 32);
    ASSERT_EQ(MeshOpenResult::Opened, open(triangle(image), "triangle.3ds"));
    movePoint(2, 32, 16);
    const std::string savedX = scratch("saved.x");
    // SaveMeshX takes no path, so the target goes into meshFileName first.
    std::strcpy(theApp.meshFileName, savedX.c_str());
    ASSERT_EQ(S_OK, theApp.SaveMeshX(theApp.meshSlot.systemMesh));
    LoadedX reread = readMeshX(theApp.device, savedX);
    // Vertex 2's pair is floats 4 and 5: u is 32/64 = 0.5, and the test expects v written as -0.5.
    EXPECT_FLOAT_EQ(0.5f, reread.texCoords[4]);
    EXPECT_FLOAT_EQ(-0.5f, reread.texCoords[5]);
    // The .3ds record then carries the saving coordinates as they stand in the mesh.
    const std::string saved3ds = scratch("saved.3ds");
    ASSERT_TRUE(theApp.SaveMesh3ds(saved3ds.c_str()));
    EXPECT_FLOAT_EQ(-0.5f, readModel3ds(saved3ds).texCoords[5]);
}
