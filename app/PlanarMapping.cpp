// The planar mapping: every vertex projected onto a coordinate plane, stretched
// over the image, and given to the pane as a point, with three edges per face.
#include <new>

#include "ImageGroup.h"
#include "InterfaceRelease.h"
#include "MeshOptions.h"
#include "MeshVertexLayout.h"
#include "ModelRecord.h"
#include "MyD3DApplication.h"
#include "ProcessOptions.h"

namespace {

// Compared with planeChoice to pick the projection; any other value, including 0, maps nothing.
const int kPlaneXy = 1033;
const int kPlaneYz = 1034;
const int kPlaneXz = 1035;
// Starting bounds of an extent, so the first value replaces both; with no values the extent stays
// at low 1e8, high -1e8.
const float kFarCoordinate = 1e8f;

struct Extent {
    float low = kFarCoordinate;
    float high = -kFarCoordinate;
};

// Coordinate `axis` (0 p, 1 q) of the n projected vertices, three floats apart.
Extent ExtentOf(const float* projected, int n, int axis) {
    Extent extent;
    for (int k = 0; k < n; ++k) {
        const float value = projected[3 * k + axis];
        if (value > extent.high) extent.high = value;
        if (value < extent.low) extent.low = value;
    }
    return extent;
}

// Each value v becomes a constant minus v, which reverses the axis's order; Normalise afterwards
// brings it into [0, 1], so 2, 4, 6 end as 1, 0.5, 0.
void Reverse(float* projected, int n, int axis) {
    const Extent extent = ExtentOf(projected, n, axis);
    const float centre = (extent.high - extent.low) / 2.0f;
    for (int k = 0; k < n; ++k) projected[3 * k + axis] = 2.0f * centre - projected[3 * k + axis];
}

// To [0, 1]; an axis without extent (a flat mesh seen edge-on) maps to 0.
void Normalise(float* projected, int n, int axis) {
    // The low end is shifted to 0 and each value is divided by the width: 3, 5, 7 become 0, 0.5,
    // 1.
    const Extent extent = ExtentOf(projected, n, axis);
    const float shift = -extent.low;
    const float size = extent.high + shift;
    for (int k = 0; k < n; ++k) {
        float& value = projected[3 * k + axis];
        value = value + shift;
        value = size != 0.0f ? value / size : 0.0f;
    }
}

}  // namespace

HRESULT CMyD3DApplication::MapTextureCoordinates(MeshSlot* slot) {
    // The same scratch-record pattern as the .3ds conversion: the heap record is copied into
    // theModel and the list's front is filled.
    scratchObjectRecord = new ObjectRecord();
    theModel.objects.push_back(*scratchObjectRecord);
    currentObject = &theModel.objects.front();
    ObjectRecord& record = theModel.objects.front();
    record.vertices = nullptr;
    record.faces = nullptr;
    record.uvs = nullptr;

    if (slot && slot->systemMesh) {
        ID3DXMesh* mesh = slot->systemMesh;
        // A failed renewal returns before any mapping, with no points added.
        if (FAILED(RenewDeviceCopy(slot))) return S_OK;

        MeshVertexLayout layout;
        void* vertices = nullptr;
        if (MeshVertexLayout::describe(mesh, &layout) && SUCCEEDED(mesh->LockVertexBuffer(D3DLOCK_NOSYSLOCK, &vertices))) {
            const DWORD n = mesh->GetNumVertices();
            record.vertices = new (std::nothrow) float[3 * static_cast<size_t>(n)];
            if (record.vertices) {
                record.vertexCount = static_cast<int32_t>(n);
                for (DWORD k = 0; k < n; ++k) {
                    const float* position = layout.position(vertices, k);
                    for (int axis = 0; axis < 3; ++axis) record.vertices[3 * k + axis] = position[axis];
                }
            }
            mesh->UnlockVertexBuffer();
        }
        void* indices = nullptr;
        // Edges go to the pane whenever there is an image group, before the plane choice is
        // checked, so they are added even when no plane is chosen.
        if (imageGroup && SUCCEEDED(mesh->LockIndexBuffer(D3DLOCK_NOSYSLOCK, &indices))) {
            record.faceCount = static_cast<int32_t>(mesh->GetNumFaces());
            AddFaceEdges(indices, (mesh->GetOptions() & D3DXMESH_32BIT) != 0, mesh->GetNumFaces());
            mesh->UnlockIndexBuffer();
        }
    }

    const char* planeName = planeChoice == kPlaneXy ? "xy" : planeChoice == kPlaneYz ? "yz" : planeChoice == kPlaneXz ? "xz" : nullptr;
    if (!planeName) return S_OK;
    MessageBoxA(imageGroup ? imageGroup->getActiveHwnd() : nullptr, planeName, "caption", MB_OK);

    float* projected = record.vertices;
    // Without positions n is 0 and every loop below does nothing.
    const int n = projected ? record.vertexCount : 0;
    // Projection into the first two slots: for yz the first slot takes z, giving (z, y); for xz
    // the second takes z, giving (x, z); xy keeps (x, y).
    for (int k = 0; k < n; ++k) {
        if (planeChoice == kPlaneYz) projected[3 * k] = projected[3 * k + 2];
        if (planeChoice == kPlaneXz) projected[3 * k + 1] = projected[3 * k + 2];
    }
    if (reverseU) Reverse(projected, n, 0);
    if (reverseV) Reverse(projected, n, 1);
    Normalise(projected, n, 0);
    Normalise(projected, n, 1);

    float width = 0.0f, height = 0.0f;
    // Points need the image size. Example: on a 512 by 256 image, the normalised pair (0.25, 0.5)
    // becomes a point at (128, 128).
    if (!imageGroup || !ImageSizeOfPane(&width, &height)) return S_OK;
    PointRecord point;
    for (int k = 0; k < n; ++k) {
        point.x = width * projected[3 * k];
        point.y = height * projected[3 * k + 1];
        imageGroup->addPoint(point);
    }
    return S_OK;
}
