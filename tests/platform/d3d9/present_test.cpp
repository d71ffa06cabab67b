// Present: the back buffer, stretched to the device window's client area, lands in the
// window's pixels, where GDI and screenshots see it.
#include <gtest/gtest.h>

#include "device_fixture.h"
#include "message_recorder.h"
#include "surface_grid.h"

namespace d3d9test {
namespace {

using testsupport::clientGrid;
using testsupport::MessageRecorder;

// Colours are looked up without alpha: the white of the window brush and the red and blue of
// drawQuarters.
const std::map<uint32_t, char> kLegend = {{0xFFFFFF, '.'}, {0xFF0000, 'r'}, {0x0000FF, 'b'}};

// A 24x12 white top-level popup holds a 16x8 white child at (4, 2); the device's window is the
// child, so each case can see both where the picture lands and that nothing spills outside it.
class PresentTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A white background makes every pixel the device did not paint read as '.'.
        rec.registerClass("White", 0, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
        frame = rec.createTop("White", "", WS_POPUP | WS_VISIBLE, 0, 0, 24, 12);
        view = rec.createChild("White", frame, WS_CHILD | WS_VISIBLE, 4, 2, 16, 8);
        MessageRecorder::pump();
        direct3D = Direct3DCreate9(D3D_SDK_VERSION);
        ASSERT_NE(direct3D, nullptr);
    }
    // Destroying the top-level window also destroys its child.
    void TearDown() override {
        if (device) {
            EXPECT_EQ(device->Release(), 0u);
        }
        direct3D->Release();
        DestroyWindow(frame);
    }
    // The child is both the focus window and hDeviceWindow, so Present aims at the child's client
    // area.
    void createDevice(UINT width, UINT height) {
        parameters = windowedParameters(width, height);
        parameters.hDeviceWindow = view;
        ASSERT_EQ(direct3D->CreateDevice(0, D3DDEVTYPE_HAL, view, D3DCREATE_HARDWARE_VERTEXPROCESSING, &parameters,
                                         &device),
                  D3D_OK);
    }
    // Blue, with the top-left quarter red.
    void drawQuarters() {
        // The top-left quarter runs from (0, 0) to half the width and half the height: on an 8x4
        // buffer, pixels 0 to 3 by rows 0 to 1.
        D3DRECT quarter = {0, 0, LONG(parameters.BackBufferWidth / 2), LONG(parameters.BackBufferHeight / 2)};
        device->Clear(0, nullptr, D3DCLEAR_TARGET, 0x000000FF, 1.0f, 0);
        device->Clear(1, &quarter, D3DCLEAR_TARGET, 0x00FF0000, 1.0f, 0);
    }

    MessageRecorder rec;
    HWND frame = nullptr, view = nullptr;
    IDirect3D9* direct3D = nullptr;
    IDirect3DDevice9* device = nullptr;
    D3DPRESENT_PARAMETERS parameters{};
};

// An 8x4 back buffer fills the 16x8 client area at twice its size, so each pixel becomes 2x2. The
// child's offset (4, 2) in the frame places the picture, and the red quarter grows to 8x4.
TEST_F(PresentTest, CopiesTheBackBufferStretchedIntoTheChildWindow) {
    createDevice(8, 4);
    drawQuarters();
    ASSERT_EQ(device->Present(nullptr, nullptr, nullptr, nullptr), D3D_OK);
    EXPECT_EQ(clientGrid(frame, RECT{0, 0, 24, 12}, kLegend),
              "........................\n"
              "........................\n"
              "....rrrrrrrrbbbbbbbb....\n"
              "....rrrrrrrrbbbbbbbb....\n"
              "....rrrrrrrrbbbbbbbb....\n"
              "....rrrrrrrrbbbbbbbb....\n"
              "....bbbbbbbbbbbbbbbb....\n"
              "....bbbbbbbbbbbbbbbb....\n"
              "....bbbbbbbbbbbbbbbb....\n"
              "....bbbbbbbbbbbbbbbb....\n"
              "........................\n"
              "........................");
}

// The 4x2 buffer is stretched into the 8x4 rectangle from (8, 2) to (16, 6), again twice its size;
// the rest of the client area stays white.
TEST_F(PresentTest, ADestinationRectangleTakesPartOfTheClientArea) {
    createDevice(4, 2);
    drawQuarters();
    RECT destination = {8, 2, 16, 6};
    ASSERT_EQ(device->Present(nullptr, &destination, nullptr, nullptr), D3D_OK);
    EXPECT_EQ(clientGrid(view, RECT{0, 0, 16, 8}, kLegend),
              "................\n"
              "................\n"
              "........rrrrbbbb\n"
              "........rrrrbbbb\n"
              "........bbbbbbbb\n"
              "........bbbbbbbb\n"
              "................\n"
              "................");
}

// Source and destination are both 4x2, so no stretching happens. Source columns 2 to 5 of rows 1
// and 2 start at (5, 3): row 1 holds red in columns 2 and 3 and blue in 4 and 5, and row 2 is all
// blue.
TEST_F(PresentTest, PartOfTheBackBufferLandsOneToOneWhereTheDestinationSays) {
    createDevice(8, 4);
    drawQuarters();
    RECT source = {2, 1, 6, 3};
    RECT destination = {5, 3, 9, 5};
    ASSERT_EQ(device->Present(&source, &destination, nullptr, nullptr), D3D_OK);
    EXPECT_EQ(clientGrid(view, RECT{0, 0, 16, 8}, kLegend),
              "................\n"
              "................\n"
              "................\n"
              ".....rrbb.......\n"
              ".....bbbb.......\n"
              "................\n"
              "................\n"
              "................");
}

// A zero width and height are replaced by the client size of the child, 16x8, and written back
// into the parameters passed to CreateDevice.
TEST_F(PresentTest, ABackBufferOfSizeZeroTakesTheClientSize) {
    createDevice(0, 0);
    EXPECT_EQ(parameters.BackBufferWidth, 16u);
    EXPECT_EQ(parameters.BackBufferHeight, 8u);
}

}  // namespace
}  // namespace d3d9test
