// Window DCs: what WM_PAINT draws lands in the client area, clipped to the update region,
// and GetDC reads it back.
#include <gtest/gtest.h>
#include <windows.h>

namespace {

bool fillWholeClientBlack = false;

LRESULT CALLBACK PaintProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_PAINT) {
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(hwnd, &ps);
        if (fillWholeClientBlack) {
            RECT all{0, 0, 1000, 1000};
            FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
        } else {
            MoveToEx(dc, 5, 10, nullptr);
            LineTo(dc, 30, 10);
        }
        EndPaint(hwnd, &ps);
        return 0;
    }
    return DefWindowProcA(hwnd, msg, wParam, lParam);
}

class WindowDcTest : public testing::Test {
protected:
    void SetUp() override {
        WNDCLASSA wc{};
        wc.lpfnWndProc = PaintProc;
        wc.hInstance = GetModuleHandleA(nullptr);
        wc.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<uintptr_t>(COLOR_WINDOW + 1));
        wc.lpszClassName = "GdiPaintTest";
        RegisterClassA(&wc);
        window_ = CreateWindowExA(0, "GdiPaintTest", "paint", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 200, 150,
                                  nullptr, nullptr, wc.hInstance, nullptr);
        ASSERT_NE(window_, nullptr);
        UpdateWindow(window_);
    }
    void TearDown() override { DestroyWindow(window_); }
    HWND window_ = nullptr;
};

TEST_F(WindowDcTest, PaintDrawsIntoTheClientAreaAndGetDcReadsItBack) {
    HDC dc = GetDC(window_);
    ASSERT_NE(dc, nullptr);
    EXPECT_EQ(WindowFromDC(dc), window_);
    EXPECT_EQ(GetPixel(dc, 5, 10), RGB(0, 0, 0));
    EXPECT_EQ(GetPixel(dc, 29, 10), RGB(0, 0, 0));
    EXPECT_EQ(GetPixel(dc, 30, 10), RGB(255, 255, 255)) << "end point left out";
    EXPECT_EQ(GetPixel(dc, 50, 50), RGB(255, 255, 255)) << "erased with the class brush";
    EXPECT_EQ(ReleaseDC(window_, dc), 1);
    EXPECT_EQ(ReleaseDC(window_, dc), 0);
}

TEST_F(WindowDcTest, PaintIsClippedToTheUpdateRegion) {
    fillWholeClientBlack = true;
    RECT corner{0, 0, 20, 20};
    InvalidateRect(window_, &corner, FALSE);
    UpdateWindow(window_);
    fillWholeClientBlack = false;
    HDC dc = GetDC(window_);
    EXPECT_EQ(GetPixel(dc, 19, 19), RGB(0, 0, 0));
    EXPECT_EQ(GetPixel(dc, 20, 19), RGB(255, 255, 255));
    EXPECT_EQ(GetPixel(dc, 60, 60), RGB(255, 255, 255));
    RECT client{};
    GetClientRect(window_, &client);
    RECT box{};
    GetClipBox(dc, &box);
    EXPECT_EQ(box.right, client.right);
    EXPECT_EQ(box.bottom, client.bottom);
    ReleaseDC(window_, dc);
}

}  // namespace
