#include "app_fixture.h"

#include <unistd.h>

#include <cstring>
#include <filesystem>

#include "image_files.h"
#include "ProcessOptions.h"

void AppTest::SetUp() {
    folder = ::testing::TempDir() + "app";
    std::filesystem::create_directories(folder);
    ASSERT_EQ(0, chdir(folder.c_str()));
    ASSERT_EQ(S_OK, theApp.Create(GetModuleHandleA(nullptr)));
    ASSERT_NE(nullptr, theApp.imageGroup);
    ASSERT_NE(nullptr, theApp.device);
}

void AppTest::TearDown() {
    if (theApp.d3dWindow != nullptr) SendMessageA(theApp.d3dWindow, WM_CLOSE, 0, 0);
}

std::string AppTest::writeBitmap(const std::string& name, int width, int height) {
    imagefiles::Picture picture(static_cast<size_t>(height), std::vector<uint32_t>(static_cast<size_t>(width), 0x808080));
    imagefiles::BmpOptions options;
    return imagefiles::writeFile(name, imagefiles::makeBmp(picture, options));
}

void AppTest::openBitmap(const std::string& name) {
    ImageWindow* pane = theApp.imageGroup->getActiveWindow();
    pane->getBitmap()->loadImageFile(pane->getHwnd(), name.c_str(), 0);
    textureFileName.set(name.c_str());
    theApp.ApplyBitmapTexture();
}

std::vector<XY> AppTest::points() {
    std::vector<XY> result;
    for (const PointRecord& point : theApp.imageGroup->getActiveWindow()->pointList()) result.push_back({point.x, point.y});
    return result;
}

void AppTest::movePoint(int k, float x, float y) {
    auto& list = theApp.imageGroup->getActiveWindow()->pointList();
    auto point = list.begin();
    std::advance(point, k);
    point->x = x;
    point->y = y;
}

std::vector<std::pair<int, int>> AppTest::edges() {
    std::vector<std::pair<int, int>> result;
    ImageGroup* group = theApp.imageGroup;
    group->resetEdgeIterator();
    for (int i = 0; i < group->numEdges(); ++i) {
        EdgePair edge = group->getNextEdge();
        result.push_back({edge.a, edge.b});
    }
    return result;
}

std::vector<UV> AppTest::texCoordsOf(ID3DXMesh* mesh) {
    std::vector<UV> result;
    MeshVertexLayout layout;
    if (!mesh || !MeshVertexLayout::describe(mesh, &layout) || !layout.hasTexCoord()) return result;
    void* vertices = nullptr;
    if (FAILED(mesh->LockVertexBuffer(D3DLOCK_READONLY, &vertices))) return result;
    for (DWORD k = 0; k < mesh->GetNumVertices(); ++k) {
        const float* uv = layout.texCoord(vertices, k);
        result.push_back({uv[0], uv[1]});
    }
    mesh->UnlockVertexBuffer();
    return result;
}

bool sameBits(float a, float b) { return std::memcmp(&a, &b, sizeof a) == 0; }
