// The world-view matrix of a draw and the matrix that takes its normals to camera
// space, where the generated programs light.
#pragma once
#include "d3d9/windows_headers.h"

namespace plat::d3d9 {

struct CameraTransform {
    D3DMATRIX worldView;
    float normalMatrix[9];  // row-major
};

CameraTransform cameraTransform(const D3DMATRIX& world, const D3DMATRIX& view);

}  // namespace plat::d3d9
