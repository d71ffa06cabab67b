// A look-at camera with a perspective projection and a billboard matrix.
#pragma once
#include <windows.h>
#include <d3dx9.h>

class CViewCamera {
public:
    CViewCamera();
    void SetView(const D3DXVECTOR3& eye, const D3DXVECTOR3& lookAt, const D3DXVECTOR3& up);
    void SetProjection(float fieldOfView, float aspect, float nearPlane, float farPlane);

    D3DXVECTOR3 eyePoint;
    D3DXVECTOR3 lookAtPoint;
    D3DXVECTOR3 upVector;
    D3DXVECTOR3 viewDirection;
    D3DXVECTOR3 crossVector;
    D3DXMATRIX viewMatrix;
    D3DXMATRIX billboardMatrix;
    float fieldOfView;
    float aspectRatio;
    float nearPlane;
    float farPlane;
    D3DXMATRIX projectionMatrix;
};
