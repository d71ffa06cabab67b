/*
 * Holds the displayed mesh's system and device copies, its strip records, and per-marker arrays in
 * which every entry owns one reference. allocateMarkerArrays must come first; one marker is then
 * made and shareMarker fills the others by copying its pointers and adding a reference to each
 * copied mesh, so the release loops can release every entry once. Marker strip pointers all point
 * at sharedMarkerStrip, which is released once in releaseMarkers, never per entry.
 */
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
      markerStripCounts(nullptr) {}

// Only device copies go; systemMesh, marker system copies and every array stay.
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
    // The buffer is borrowed from systemMesh, so it is only forgotten, not released.
    vertexBuffer = nullptr;
    releaseMarkers();
    // Each record is released before the array holding it is deleted.
    for (DWORD s = 0; s < stripCount; ++s) strips[s].release();
    deleteArrayAndClear(strips);
    stripCount = 0;
}

void MeshSlot::releaseMarkers() {
    if (!markerSystemMeshes) return;
    for (int i = 0; i < markerCount; ++i) {
        releaseAndClear(markerSystemMeshes[i]);
        // The device array can be gone while the system array stays, since freeArray deletes it
        // alone.
        if (markerDeviceMeshes) releaseAndClear(markerDeviceMeshes[i]);
    }
    // The strip pointers are cleared without release: they point at sharedMarkerStrip, released
    // once below.
    for (int i = 0; i < markerCount; ++i) {
        if (markerStrips) markerStrips[i] = nullptr;
        if (markerStripCounts) markerStripCounts[i] = 0;
    }
    sharedMarkerStrip.release();
}

void MeshSlot::deleteMarkerArrays() {
    releaseMarkers();
    deleteArrayAndClear(markerSystemMeshes);
    deleteArrayAndClear(markerDeviceMeshes);
    deleteArrayAndClear(markerStrips);
    deleteArrayAndClear(markerStripCounts);
    markerCount = 0;
}

bool MeshSlot::allocateMarkerArrays(int count) {
    deleteMarkerArrays();
    // A negative count becomes 0; a zero-length new gives a usable pointer, so that allocation
    // succeeds with no markers.
    if (count < 0) count = 0;
    markerSystemMeshes = new (std::nothrow) ID3DXMesh*[count]();
    markerDeviceMeshes = new (std::nothrow) ID3DXMesh*[count]();
    markerStrips = new (std::nothrow) StripEntry*[count]();
    markerStripCounts = new (std::nothrow) DWORD[count]();
    // Any failed allocation undoes them all and leaves markerCount at 0.
    if (!markerSystemMeshes || !markerDeviceMeshes || !markerStrips || !markerStripCounts) {
        deleteMarkerArrays();
        return false;
    }
    markerCount = count;
    return true;
}

bool MeshSlot::shareMarker(int from, int to) {
    if (!markerSystemMeshes || !markerDeviceMeshes || !markerStrips || !markerStripCounts) return false;
    if (from < 0 || from >= markerCount || to < 0 || to >= markerCount || from == to) return false;
    // Only an empty target and a filled source are accepted, so no held reference is overwritten.
    if (!markerSystemMeshes[from] || markerSystemMeshes[to] || markerDeviceMeshes[to]) return false;
    markerSystemMeshes[to] = markerSystemMeshes[from];
    markerSystemMeshes[to]->AddRef();
    markerDeviceMeshes[to] = markerDeviceMeshes[from];
    if (markerDeviceMeshes[to]) markerDeviceMeshes[to]->AddRef();
    // The strip pointer is copied without a reference count, as it points at the shared record.
    markerStrips[to] = markerStrips[from];
    markerStripCounts[to] = markerStripCounts[from];
    return true;
}

bool MeshSlot::shareDeviceCopyOfPrevious(int k) {
    if (!markerSystemMeshes || !markerDeviceMeshes || k < 1 || k >= markerCount) return false;
    if (markerDeviceMeshes[k] || !markerDeviceMeshes[k - 1]) return false;
    if (!markerSystemMeshes[k] || markerSystemMeshes[k] != markerSystemMeshes[k - 1]) return false;
    markerDeviceMeshes[k] = markerDeviceMeshes[k - 1];
    markerDeviceMeshes[k]->AddRef();
    return true;
}
