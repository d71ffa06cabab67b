#include <gtest/gtest.h>

#include <cmath>

#include "Trackball.h"

namespace {

LPARAM At(int x, int y) { return MAKELPARAM(static_cast<WORD>(x), static_cast<WORD>(y)); }

class TrackballTest : public ::testing::Test {
protected:
    void SetUp() override { trackball.SetWindow(400, 400, 0.85f); }

    void LeftDrag(int fromX, int fromY, int toX, int toY) {
        trackball.HandleMouse(nullptr, WM_LBUTTONDOWN, MK_LBUTTON, At(fromX, fromY));
        trackball.HandleMouse(nullptr, WM_MOUSEMOVE, MK_LBUTTON, At(toX, toY));
        trackball.HandleMouse(nullptr, WM_LBUTTONUP, 0, At(toX, toY));
    }

    static void ExpectQuaternion(const D3DXQUATERNION& q, float x, float y, float z, float w, const char* what) {
        EXPECT_NEAR(x, q.x, 1e-4f) << what;
        EXPECT_NEAR(y, q.y, 1e-4f) << what;
        EXPECT_NEAR(z, q.z, 1e-4f) << what;
        EXPECT_NEAR(w, q.w, 1e-4f) << what;
    }

    static float Length(const D3DXQUATERNION& q) { return sqrtf(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w); }

    CTrackballRotator trackball;
};

TEST_F(TrackballTest, ScreenPointsMapOntoTheVirtualBall) {
    struct Case {
        int x, y;
        float sx, sy, sz;
    };
    const Case cases[] = {
        {200, 200, 0.0f, 0.0f, 1.0f},           // centre
        {0, 200, 1.0f, 0.0f, 0.0f},             // left edge, beyond the rim
        {400, 200, -1.0f, 0.0f, 0.0f},          // right edge
        {200, 0, 0.0f, -1.0f, 0.0f},            // top edge
        {0, 0, 0.70710678f, -0.70710678f, 0.0f},  // corner, outside the ball
    };
    for (const Case& c : cases) {
        const D3DXVECTOR3 v = trackball.ScreenToSphere(c.x, c.y);
        EXPECT_NEAR(c.sx, v.x, 1e-4f) << "cursor " << c.x << "," << c.y;
        EXPECT_NEAR(c.sy, v.y, 1e-4f) << "cursor " << c.x << "," << c.y;
        EXPECT_NEAR(c.sz, v.z, 1e-4f) << "cursor " << c.x << "," << c.y;
    }
}

TEST_F(TrackballTest, LeftDragsTurnAQuarterAboutTheExpectedAxis) {
    LeftDrag(200, 200, 0, 200);
    ExpectQuaternion(trackball.CurrentOrientation(), 0.0f, 0.70710678f, 0.0f, 0.70710678f, "drag to the left edge");

    CTrackballRotator second;
    second.SetWindow(400, 400, 0.85f);
    second.HandleMouse(nullptr, WM_LBUTTONDOWN, MK_LBUTTON, At(200, 200));
    second.HandleMouse(nullptr, WM_MOUSEMOVE, MK_LBUTTON, At(200, 0));
    ExpectQuaternion(second.CurrentOrientation(), 0.70710678f, 0.0f, 0.0f, 0.70710678f, "drag to the top edge");

    // The rotation matrix is that of the orientation.
    D3DXMATRIX expected;
    D3DXQUATERNION q = second.CurrentOrientation();
    D3DXMatrixRotationQuaternion(&expected, &q);
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) EXPECT_FLOAT_EQ(expected.m[i][j], second.GetRotationMatrix()->m[i][j]);
}

TEST_F(TrackballTest, PressAndReleaseWithoutMotionChangeNothing) {
    trackball.HandleMouse(nullptr, WM_LBUTTONDOWN, MK_LBUTTON, At(120, 80));
    trackball.HandleMouse(nullptr, WM_LBUTTONUP, 0, At(120, 80));
    D3DXMATRIX identity;
    D3DXMatrixIdentity(&identity);
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) {
            EXPECT_EQ(identity.m[i][j], trackball.GetRotationMatrix()->m[i][j]);
            EXPECT_EQ(identity.m[i][j], trackball.GetTranslationMatrix()->m[i][j]);
        }
}

TEST_F(TrackballTest, SuccessiveDragsCompose) {
    LeftDrag(200, 200, 0, 200);
    LeftDrag(200, 200, 0, 200);
    // Two quarter turns about +y: a half turn.
    ExpectQuaternion(trackball.CurrentOrientation(), 0.0f, 1.0f, 0.0f, 0.0f, "two quarter turns");
}

TEST_F(TrackballTest, DragBetweenOppositeRimPointsKeepsAUsableOrientation) {
    LeftDrag(200, 200, 0, 200);  // a quarter turn first
    const D3DXQUATERNION before = trackball.CurrentOrientation();

    // (0, 200) and (400, 200) lie on opposite sides of the ball.
    trackball.HandleMouse(nullptr, WM_LBUTTONDOWN, MK_LBUTTON, At(0, 200));
    trackball.HandleMouse(nullptr, WM_MOUSEMOVE, MK_LBUTTON, At(400, 200));
    ExpectQuaternion(trackball.CurrentOrientation(), before.x, before.y, before.z, before.w,
                     "opposite step skipped");
    EXPECT_NEAR(1.0f, Length(trackball.CurrentOrientation()), 1e-5f);

    // Moving on from there still rotates: from the left rim to the centre is
    // a quarter turn back about +y.
    trackball.HandleMouse(nullptr, WM_MOUSEMOVE, MK_LBUTTON, At(200, 200));
    trackball.HandleMouse(nullptr, WM_LBUTTONUP, 0, At(200, 200));
    ExpectQuaternion(trackball.CurrentOrientation(), 0.0f, 0.0f, 0.0f, 1.0f, "rotation responds afterwards");
    EXPECT_NEAR(1.0f, Length(trackball.CurrentOrientation()), 1e-5f);
}

TEST_F(TrackballTest, DragThatStartedOutsideTheViewDoesNotFreezeRotation) {
    // No press in the view: the first move arrives with the button already down.
    trackball.HandleMouse(nullptr, WM_MOUSEMOVE, MK_LBUTTON, At(200, 200));
    trackball.HandleMouse(nullptr, WM_MOUSEMOVE, MK_LBUTTON, At(0, 200));
    EXPECT_NEAR(1.0f, Length(trackball.CurrentOrientation()), 1e-5f);
    trackball.HandleMouse(nullptr, WM_LBUTTONUP, 0, At(0, 200));

    LeftDrag(200, 200, 0, 200);
    ExpectQuaternion(trackball.CurrentOrientation(), 0.0f, 0.70710678f, 0.0f, 0.70710678f,
                     "a later drag rotates normally");
}

TEST_F(TrackballTest, DragsBeforeTheWindowSizeIsKnownAreIgnored) {
    CTrackballRotator unsized;
    unsized.HandleMouse(nullptr, WM_LBUTTONDOWN, MK_LBUTTON, At(10, 10));
    unsized.HandleMouse(nullptr, WM_MOUSEMOVE, MK_LBUTTON, At(50, 10));
    unsized.HandleMouse(nullptr, WM_RBUTTONDOWN, MK_RBUTTON, At(10, 10));
    unsized.HandleMouse(nullptr, WM_MOUSEMOVE, MK_RBUTTON, At(50, 10));
    EXPECT_NEAR(1.0f, Length(unsized.CurrentOrientation()), 1e-6f);
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) EXPECT_TRUE(std::isfinite(unsized.GetTranslationMatrix()->m[i][j]));
}

TEST_F(TrackballTest, TranslationDragsMoveByTheRadiusPerWindowExtent) {
    struct Case {
        const char* what;
        UINT down;
        WPARAM buttons;
        int toX, toY;
        float x, y, z;
    };
    const Case cases[] = {
        {"right drag 40 px right", WM_RBUTTONDOWN, MK_RBUTTON, 240, 200, 2.0f, 0.0f, 0.0f},
        {"right drag 40 px up", WM_RBUTTONDOWN, MK_RBUTTON, 200, 160, 0.0f, 2.0f, 0.0f},
        {"middle drag 40 px up", WM_MBUTTONDOWN, MK_MBUTTON, 200, 160, 0.0f, 0.0f, 5.0f},
        {"right and middle held", WM_RBUTTONDOWN, MK_RBUTTON | MK_MBUTTON, 240, 160, 2.0f, 2.0f, 0.0f},
    };
    for (const Case& c : cases) {
        CTrackballRotator ball;
        ball.SetWindow(400, 400, 0.85f);
        ball.SetTranslationRadius(10.0f);
        ball.HandleMouse(nullptr, c.down, c.buttons, At(200, 200));
        ball.HandleMouse(nullptr, WM_MOUSEMOVE, c.buttons, At(c.toX, c.toY));
        const D3DXMATRIX* t = ball.GetTranslationMatrix();
        EXPECT_NEAR(c.x, t->_41, 1e-5f) << c.what;
        EXPECT_NEAR(c.y, t->_42, 1e-5f) << c.what;
        EXPECT_NEAR(c.z, t->_43, 1e-5f) << c.what;
    }
}

TEST_F(TrackballTest, OnlyTheFiveMouseMessagesAreClaimed) {
    struct Case {
        UINT message;
        LRESULT result;
    };
    const Case cases[] = {{WM_LBUTTONDOWN, 1}, {WM_LBUTTONUP, 1},     {WM_RBUTTONDOWN, 1},   {WM_MBUTTONDOWN, 1},
                          {WM_MOUSEMOVE, 1},   {WM_LBUTTONDBLCLK, 0}, {WM_RBUTTONUP, 0},     {WM_RBUTTONDBLCLK, 0},
                          {WM_MBUTTONUP, 0},   {WM_KEYDOWN, 0}};
    for (const Case& c : cases)
        EXPECT_EQ(c.result, trackball.HandleMouse(nullptr, c.message, 0, At(5, 5))) << "message 0x" << std::hex
                                                                                     << c.message;
}

}  // namespace
