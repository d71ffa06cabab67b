// The displayed mesh: its attribute-sorted system copy, the device copy that is
// drawn, the strips of each attribute, and one marker mesh per vertex.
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

    int markerCount;
    ID3DXMesh* systemMesh;
    ID3DXMesh** markerSystemMeshes;
    ID3DXMesh* deviceMesh;
    ID3DXMesh** markerDeviceMeshes;
    IDirect3DVertexBuffer9* vertexBuffer;  // borrowed from systemMesh; valid while it lives
    StripEntry* strips;
    DWORD stripCount;
    StripEntry** markerStrips;
    DWORD* markerStripCounts;
    // The markers' strip records, one per marker, in one block: markerStrips[k] points at
    // entry k once marker k has its strips.
    StripEntry* markerStripBlock;
};
