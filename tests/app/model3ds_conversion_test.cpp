// Opening .3ds models and saving the mesh as .3ds.
#include <cmath>
#include <cstring>

#include "app_fixture.h"
#include "ModelRecord.h"
#include "ProcessOptions.h"
#include "test_mesh_files.h"

class Model3dsTest : public AppTest {
protected:
    Model3ds triangle(const std::string& texture) {
        Model3ds model;
        model.positions = {0, 0, 0, 1, 0, 0, 0, 1, 0};
        model.texCoords = {0, 0, 1, 0, 0, 1};
        model.faces = {0, 1, 2};
        model.texture = texture;
        return model;
    }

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
    // .3ds measures v from the bottom of the image.
    const std::vector<XY> expected = {{0, 32}, {64, 32}, {0, 0}};
    ASSERT_EQ(3u, points().size());
    for (int k = 0; k < 3; ++k) {
        EXPECT_FLOAT_EQ(expected[k].x, points()[k].x) << "point " << k;
        EXPECT_FLOAT_EQ(expected[k].y, points()[k].y) << "point " << k;
    }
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
    model.texCoords = {0.1f, 0.2f, 0.3f, 0.4f, 1.0f / 3.0f, 0.7f};
    ASSERT_EQ(MeshOpenResult::Opened, open(model, "triangle.3ds"));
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
        EXPECT_FLOAT_EQ(model.texCoords[i], reread.texCoords[i]) << "float " << i;

    movePoint(1, 16, 8);
    theApp.RefreshMeshFromPoints();
    ASSERT_TRUE(theApp.SaveMesh3ds(saved.c_str()));
    reread = readModel3ds(saved);
    EXPECT_FLOAT_EQ(0.25f, reread.texCoords[2]);
    EXPECT_FLOAT_EQ(0.75f, reread.texCoords[3]);
}

TEST_F(Model3dsTest, SavingWithoutAnOpenImageNamesNoTexture) {
    const std::string image = writeBitmap("small.bmp", 64, 32);
    ASSERT_EQ(MeshOpenResult::Opened, open(triangle(image), "triangle.3ds"));
    textureFileName.clear();
    const std::string saved = scratch("bare.3ds");
    ASSERT_TRUE(theApp.SaveMesh3ds(saved.c_str()));
    EXPECT_EQ("", readModel3ds(saved).texture);
}

// Whatever the mesh holds after a .x save or load (the tile offset), a .3ds
// save takes its coordinates from the points.
TEST_F(Model3dsTest, XAnd3dsSavesOfOneEditReopenToTheSamePointsInEitherOrder) {
    const std::string image = writeBitmap("small.bmp", 64, 32);
    ASSERT_EQ(MeshOpenResult::Opened, open(triangle(image), "triangle.3ds"));
    movePoint(2, 32, 16);
    const std::vector<XY> edited = points();
    const std::string savedX = scratch("saved.x");
    const std::string saved3ds = scratch("saved.3ds");
    const std::string again3ds = scratch("again.3ds");

    ASSERT_TRUE(theApp.SaveMesh3ds(saved3ds.c_str()));
    std::strcpy(theApp.meshFileName, savedX.c_str());
    ASSERT_EQ(S_OK, theApp.SaveMeshX(theApp.meshSlot.systemMesh));
    LoadedX rereadX = readMeshX(theApp.device, savedX);
    EXPECT_FLOAT_EQ(0.5f, rereadX.texCoords[4]);
    EXPECT_FLOAT_EQ(-0.5f, rereadX.texCoords[5]);
    ASSERT_TRUE(theApp.SaveMesh3ds(again3ds.c_str()));
    EXPECT_FLOAT_EQ(0.5f, readModel3ds(again3ds).texCoords[5]);

    for (const std::string& file : {saved3ds, again3ds, savedX}) {
        const bool model3ds = file != savedX;
        ASSERT_EQ(MeshOpenResult::Opened, model3ds ? theApp.Open3dsFile(file.c_str()) : theApp.OpenMeshX(file.c_str()))
            << file;
        ASSERT_EQ(edited.size(), points().size()) << file;
        for (size_t k = 0; k < edited.size(); ++k) {
            EXPECT_FLOAT_EQ(edited[k].x, points()[k].x) << file << " point " << k;
            EXPECT_FLOAT_EQ(edited[k].y, points()[k].y) << file << " point " << k;
        }
    }
}

TEST_F(Model3dsTest, SavingAs3dsRightAfterATexturedXOpenKeepsEveryPoint) {
    const std::string image = writeBitmap("small.bmp", 64, 32);
    const std::string file = scratch("triangle.x");
    ASSERT_EQ(S_OK, writeMeshX(theApp.device, file, triangleMesh({0.25f, 0.5f, 0.75f, 0.0f, 1.0f, 0.25f}, image)));
    ASSERT_EQ(MeshOpenResult::Opened, theApp.OpenMeshX(file.c_str()));
    const std::vector<XY> opened = points();
    ASSERT_EQ(3u, opened.size());
    const std::string saved = scratch("saved.3ds");
    ASSERT_TRUE(theApp.SaveMesh3ds(saved.c_str()));
    ASSERT_EQ(MeshOpenResult::Opened, theApp.Open3dsFile(saved.c_str()));
    ASSERT_EQ(opened.size(), points().size());
    for (size_t k = 0; k < opened.size(); ++k) {
        EXPECT_FLOAT_EQ(opened[k].x, points()[k].x) << "point " << k;
        EXPECT_FLOAT_EQ(opened[k].y, points()[k].y) << "point " << k;
    }
}
