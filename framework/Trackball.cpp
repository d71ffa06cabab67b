#include "Trackball.h"

#include <cmath>

namespace {

// Shared by every trackball (the program has one), as the drags only need the
// point of the last press.
D3DXVECTOR3 dragStartVector(0.0f, 0.0f, 0.0f);
int lastCursorX = 0;
int lastCursorY = 0;

// Below this length a vector has no usable direction.
const float kDegenerateLength = 1e-6f;

int CursorX(LPARAM lParam) { return static_cast<short>(LOWORD(lParam)); }
int CursorY(LPARAM lParam) { return static_cast<short>(HIWORD(lParam)); }

bool IsFiniteQuaternion(const D3DXQUATERNION& q) {
    return std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) && std::isfinite(q.w);
}

// The rotation between two sphere points, or false when either point has no
// direction (a press that never reached the view) or they are opposite (no
// unique half-way vector): such a step would give a zero quaternion.
bool RotationBetweenSpherePoints(D3DXQUATERNION* out, const D3DXVECTOR3& from, const D3DXVECTOR3& to) {
    if (D3DXVec3Length(&from) < kDegenerateLength || D3DXVec3Length(&to) < kDegenerateLength) return false;
    D3DXVECTOR3 a, b;
    D3DXVec3Normalize(&a, &from);
    D3DXVec3Normalize(&b, &to);
    D3DXVECTOR3 sum = a + b;
    if (D3DXVec3Length(&sum) < kDegenerateLength) return false;
    QuaternionBetweenVectors(out, &from, &to);
    return IsFiniteQuaternion(*out) && D3DXQuaternionLength(out) > kDegenerateLength;
}

}  // namespace

D3DXQUATERNION* QuaternionFromUnitVectors(D3DXQUATERNION* out, const D3DXVECTOR3* from, const D3DXVECTOR3* to) {
    D3DXVECTOR3 axis(0.0f, 0.0f, 0.0f);
    D3DXVec3Cross(&axis, from, to);
    out->x = axis.x;
    out->y = axis.y;
    out->z = axis.z;
    out->w = D3DXVec3Dot(from, to);
    return out;
}

D3DXQUATERNION* QuaternionBetweenVectors(D3DXQUATERNION* out, const D3DXVECTOR3* from, const D3DXVECTOR3* to) {
    D3DXVECTOR3 a, b, half;
    D3DXVec3Normalize(&a, from);
    D3DXVec3Normalize(&b, to);
    D3DXVECTOR3 sum = a + b;
    D3DXVec3Normalize(&half, &sum);
    return QuaternionFromUnitVectors(out, &a, &half);
}

CTrackballRotator::CTrackballRotator() : windowWidth(0), windowHeight(0), sphereRadius(0.0f) { Reset(); }

void CTrackballRotator::Reset() {
    D3DXQuaternionIdentity(&dragStartOrientation);
    D3DXQuaternionIdentity(&currentOrientation);
    D3DXMatrixIdentity(&rotationMatrix);
    D3DXMatrixIdentity(&translationMatrix);
    D3DXMatrixIdentity(&translationStep);
    dragging = FALSE;
    translationRadius = 1.0f;
}

void CTrackballRotator::SetWindow(int width, int height, float radius) {
    windowWidth = width;
    windowHeight = height;
    sphereRadius = radius;
}

D3DXVECTOR3 CTrackballRotator::ScreenToSphere(int x, int y) const {
    // Without a window size there is no ball: no direction, and every step
    // that would use it is skipped.
    if (windowWidth <= 0 || windowHeight <= 0 || !(sphereRadius > 0.0f)) return D3DXVECTOR3(0.0f, 0.0f, 0.0f);
    const int halfWidth = windowWidth / 2;
    const int halfHeight = windowHeight / 2;
    float sx = static_cast<float>(halfWidth - x) / (windowWidth * sphereRadius / 2);
    float sy = static_cast<float>(y - halfHeight) / (windowHeight * sphereRadius / 2);
    const float m = sx * sx + sy * sy;
    float z = 0.0f;
    if (m > 1.0f) {
        const float scale = 1.0f / sqrtf(m);
        sx *= scale;
        sy *= scale;
    } else {
        z = sqrtf(1.0f - m);
    }
    return D3DXVECTOR3(sx, sy, z);
}

LRESULT CTrackballRotator::HandleMouse(HWND, UINT message, WPARAM wParam, LPARAM lParam) {
    const int x = CursorX(lParam);
    const int y = CursorY(lParam);
    switch (message) {
    case WM_LBUTTONDOWN:
        dragging = TRUE;
        dragStartVector = ScreenToSphere(x, y);
        dragStartOrientation = currentOrientation;
        return 1;
    case WM_LBUTTONUP:
        dragging = FALSE;
        return 1;
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN:
        lastCursorX = x;
        lastCursorY = y;
        return 1;
    case WM_MOUSEMOVE:
        if (wParam & MK_LBUTTON)
            RotateTo(x, y);
        else if (wParam & (MK_RBUTTON | MK_MBUTTON))
            Translate(wParam, x, y);
        return 1;
    }
    return 0;
}

void CTrackballRotator::RotateTo(int x, int y) {
    if (dragging) {
        const D3DXVECTOR3 v = ScreenToSphere(x, y);
        D3DXQUATERNION step;
        if (RotationBetweenSpherePoints(&step, dragStartVector, v)) {
            D3DXQUATERNION turned;
            D3DXQuaternionMultiply(&turned, &dragStartOrientation, &step);
            // Renormalise so rounding over many drags never shrinks the
            // orientation away from a pure rotation.
            if (D3DXQuaternionLength(&turned) > kDegenerateLength) D3DXQuaternionNormalize(&currentOrientation, &turned);
        }
    }
    D3DXMatrixRotationQuaternion(&rotationMatrix, &currentOrientation);
    dragging = TRUE;
}

void CTrackballRotator::Translate(WPARAM buttons, int x, int y) {
    if (windowWidth <= 0 || windowHeight <= 0) return;
    const float dx = static_cast<float>(lastCursorX - x) * translationRadius / windowWidth;
    const float dy = static_cast<float>(lastCursorY - y) * translationRadius / windowHeight;
    if (buttons & MK_RBUTTON)
        D3DXMatrixTranslation(&translationStep, -2.0f * dx, 2.0f * dy, 0.0f);
    else
        D3DXMatrixTranslation(&translationStep, 0.0f, 0.0f, 5.0f * dy);
    D3DXMatrixMultiply(&translationMatrix, &translationMatrix, &translationStep);
    lastCursorX = x;
    lastCursorY = y;
}
