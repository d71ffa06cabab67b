// The displayed mesh: its attribute-sorted system copy, the device copy that is
// drawn, the strips of each attribute, and one marker per vertex. Every vertex's
// marker is a reference to the same marker mesh, device copy and strips: they
// are identical and never changed one by one, so they are made once per open.
#pragma once
#include <windows.h>
#include <d3d9.h>
#include <d3dx9.h>

#include "StripEntry.h"

class MeshSlot {
public:
    MeshSlot();
    MeshSlot(const MeshSlot&) = delete;
    MeshSlot& operator=(const MeshSlot&) = delete;

    // Releases the device copies of the mesh and of the markers.
    void releaseInterfaces();
    // Deletes the array of marker device copies, whose entries are released already.
    void freeArray();
    // Releases the meshes, the markers' meshes and strips, and the mesh's strips.
    // The per-marker arrays and markerCount stay for the next CreateVertexMarkers.
    void releaseAll();
    // Releases every marker's meshes and strips; the arrays stay.
    void releaseMarkers();
    // Releases the markers and deletes the per-marker arrays.
    void deleteMarkerArrays();
    // Makes the per-marker arrays with count empty entries.
    bool allocateMarkerArrays(int count);
    // Makes empty marker `to` one more reference to marker `from`: its system
    // copy, its device copy when there is one, and its strip records.
    bool shareMarker(int from, int to);
    // Gives marker k without a device copy the device copy of marker k - 1 when
    // both hold the same system copy.
    bool shareDeviceCopyOfPrevious(int k);

    int markerCount;
    ID3DXMesh* systemMesh;
    ID3DXMesh** markerSystemMeshes;  // one reference per entry
    ID3DXMesh* deviceMesh;
    ID3DXMesh** markerDeviceMeshes;  // one reference per entry
    IDirect3DVertexBuffer9* vertexBuffer;  // borrowed from systemMesh; valid while it lives
    StripEntry* strips;
    DWORD stripCount;
    StripEntry** markerStrips;  // entries point at sharedMarkerStrip
    DWORD* markerStripCounts;
    // The one strip record of the marker mesh, owned here and released once.
    StripEntry sharedMarkerStrip;
};
