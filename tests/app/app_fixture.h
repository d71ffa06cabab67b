// The one application object started on the headless display in a scratch
// folder of the test's own, with helpers that look at its mesh and pane.
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ImageGroup.h"
#include "MeshVertexLayout.h"
#include "MyD3DApplication.h"
#include "box_watcher.h"

struct UV {
    float u, v;
};

struct XY {
    float x, y;
};

class AppTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // A grey BMP of this size in the scratch folder; returns its name.
    std::string writeBitmap(const std::string& name, int width, int height);
    // Opens the image the way Open Bitmap does: the pane shows it and every
    // material takes it as its texture.
    void openBitmap(const std::string& name);

    std::vector<XY> points();
    // Moves point k (as a drag does: the position only).
    void movePoint(int k, float x, float y);
    int edgeCount() { return theApp.imageGroup->numEdges(); }
    std::vector<std::pair<int, int>> edges();
    int imageWidth() { return theApp.imageGroup->getActiveBitmap()->getWidth(); }

    // Texture coordinates of the mesh's vertices, through its declaration.
    static std::vector<UV> texCoordsOf(ID3DXMesh* mesh);
    std::vector<UV> systemTexCoords() { return texCoordsOf(theApp.meshSlot.systemMesh); }
    std::vector<UV> deviceTexCoords() { return texCoordsOf(theApp.meshSlot.deviceMesh); }

    std::string scratch(const std::string& name) const { return folder + "/" + name; }

    BoxWatcher boxes;
    std::string folder;
};

// Bitwise equality of floats, so that 0.0 and -0.0 or two NaNs are told apart.
bool sameBits(float a, float b);
