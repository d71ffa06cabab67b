#include "MeshSlot.h"

#include <new>

#include "InterfaceRelease.h"

MeshSlot::MeshSlot()
    : markerCount(0),
      systemMesh(nullptr),
      markerSystemMeshes(nullptr),
      deviceMesh(nullptr),
      markerDeviceMeshes(nullptr),
      vertexBuffer(nullptr),
      strips(nullptr),
      stripCount(0),
      markerStrips(nullptr),
      markerStripCounts(nullptr),
      markerStripBlock(nullptr) {}

void MeshSlot::releaseInterfaces() {
    releaseAndClear(deviceMesh);
    if (!markerDeviceMeshes) return;
    for (int i = 0; i < markerCount; ++i) releaseAndClear(markerDeviceMeshes[i]);
}

void MeshSlot::freeArray() {
    deleteArrayAndClear(markerDeviceMeshes);
}

void MeshSlot::releaseAll() {
    releaseAndClear(systemMesh);
    releaseAndClear(deviceMesh);
    vertexBuffer = nullptr;
    releaseMarkers();
    for (DWORD s = 0; s < stripCount; ++s) strips[s].release();
    deleteArrayAndClear(strips);
    stripCount = 0;
}

void MeshSlot::releaseMarkers() {
    if (!markerSystemMeshes) return;
    for (int i = 0; i < markerCount; ++i) {
        releaseAndClear(markerSystemMeshes[i]);
        if (markerDeviceMeshes) releaseAndClear(markerDeviceMeshes[i]);
    }
    for (int i = 0; i < markerCount; ++i) {
        if (markerStrips && markerStrips[i]) {
            for (DWORD s = 0; s < markerStripCounts[i]; ++s) markerStrips[i][s].release();
            markerStrips[i] = nullptr;
        }
        if (markerStripCounts) markerStripCounts[i] = 0;
    }
}

void MeshSlot::deleteMarkerArrays() {
    releaseMarkers();
    deleteArrayAndClear(markerSystemMeshes);
    deleteArrayAndClear(markerDeviceMeshes);
    deleteArrayAndClear(markerStrips);
    deleteArrayAndClear(markerStripCounts);
    deleteArrayAndClear(markerStripBlock);
    markerCount = 0;
}

bool MeshSlot::allocateMarkerArrays(int count) {
    deleteMarkerArrays();
    if (count < 0) count = 0;
    markerSystemMeshes = new (std::nothrow) ID3DXMesh*[count]();
    markerDeviceMeshes = new (std::nothrow) ID3DXMesh*[count]();
    markerStrips = new (std::nothrow) StripEntry*[count]();
    markerStripCounts = new (std::nothrow) DWORD[count]();
    markerStripBlock = new (std::nothrow) StripEntry[count];
    if (!markerSystemMeshes || !markerDeviceMeshes || !markerStrips || !markerStripCounts || !markerStripBlock) {
        deleteMarkerArrays();
        return false;
    }
    markerCount = count;
    return true;
}
