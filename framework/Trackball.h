// Mouse drags in the Direct3D view turned into a rotation (left button, a
// virtual ball under the cursor) and a translation (right: sideways and up,
// middle: towards the viewer).
#pragma once
#include <windows.h>
#include <d3dx9.h>

class CTrackballRotator {
public:
    CTrackballRotator();

    void Reset();
    void SetWindow(int width, int height, float sphereRadius);
    void SetTranslationRadius(float radius) { translationRadius = radius; }
    LRESULT HandleMouse(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

    const D3DXMATRIX* GetRotationMatrix() const { return &rotationMatrix; }
    const D3DXMATRIX* GetTranslationMatrix() const { return &translationMatrix; }
    const D3DXQUATERNION& CurrentOrientation() const { return currentOrientation; }

    D3DXVECTOR3 ScreenToSphere(int x, int y) const;

private:
    void RotateTo(int x, int y);
    void Translate(WPARAM buttons, int x, int y);

    int windowWidth;
    int windowHeight;
    float sphereRadius;
    float translationRadius;
    D3DXQUATERNION dragStartOrientation;
    D3DXQUATERNION currentOrientation;
    D3DXMATRIX rotationMatrix;
    D3DXMATRIX translationMatrix;
    D3DXMATRIX translationStep;
    BOOL dragging;
};

D3DXQUATERNION* QuaternionFromUnitVectors(D3DXQUATERNION* out, const D3DXVECTOR3* from, const D3DXVECTOR3* to);
D3DXQUATERNION* QuaternionBetweenVectors(D3DXQUATERNION* out, const D3DXVECTOR3* from, const D3DXVECTOR3* to);
