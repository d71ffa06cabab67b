#include "ViewCamera.h"

CViewCamera::CViewCamera() {
    SetView(D3DXVECTOR3(0.0f, 0.0f, 0.0f), D3DXVECTOR3(0.0f, 0.0f, 1.0f), D3DXVECTOR3(0.0f, 1.0f, 0.0f));
    SetProjection(D3DX_PI / 4, 1.0f, 1.0f, 1000.0f);
}

void CViewCamera::SetView(const D3DXVECTOR3& eye, const D3DXVECTOR3& lookAt, const D3DXVECTOR3& up) {
    eyePoint = eye;
    lookAtPoint = lookAt;
    upVector = up;
    D3DXVECTOR3 direction = lookAt - eye;
    D3DXVec3Normalize(&viewDirection, &direction);
    D3DXVec3Cross(&crossVector, &viewDirection, &up);
    D3DXMatrixLookAtLH(&viewMatrix, &eyePoint, &lookAtPoint, &upVector);
    D3DXMatrixInverse(&billboardMatrix, nullptr, &viewMatrix);
    billboardMatrix._41 = 0.0f;
    billboardMatrix._42 = 0.0f;
    billboardMatrix._43 = 0.0f;
}

void CViewCamera::SetProjection(float fov, float aspect, float nearZ, float farZ) {
    fieldOfView = fov;
    aspectRatio = aspect;
    nearPlane = nearZ;
    farPlane = farZ;
    D3DXMatrixPerspectiveFovLH(&projectionMatrix, fov, aspect, nearZ, farZ);
}
