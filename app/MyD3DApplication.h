// The one application object: the framework's hooks filled in for the mesh
// and texture-mapping application.
#pragma once
#include <windows.h>
#include <commdlg.h>
#include <d3d9.h>
#include <d3dx9.h>

#include <string>
#include <unordered_map>

#include "D3DApplication.h"
#include "MeshOpenResult.h"
#include "MeshSlot.h"
#include "MeshSnapshot.h"
#include "Trackball.h"
#include "UnsavedEdits.h"

class CTextureFont;
class BitmapHolder;
class ImageWindow;
struct ObjectRecord;

enum class MeshHandOver { Kept, OneAttributeGivenUp };

class CMyD3DApplication : public CD3DApplication {
public:
    CMyD3DApplication();
    ~CMyD3DApplication() override;

    HRESULT InitOnce() override;
    HRESULT CreateDeviceResources() override;
    HRESULT RestoreDeviceResources() override;
    HRESULT UpdateFrame() override;
    HRESULT RenderScene() override;
    HRESULT InvalidateDeviceResources() override;
    HRESULT DestroyDeviceResources() override;
    HRESULT ShutdownApp() override;
    LRESULT MsgProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) override;
    LRESULT MsgProcMain(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) override;

    // The image pane asks for this after its points changed.
    HRESULT RefreshMeshFromPoints();

    // Strips and vertex markers. With OneAttributeGivenUp the caller lets the
    // mesh go afterwards and all of its faces have one attribute, so that the
    // mesh itself can be the sorted copy: sorting moves nothing in it.
    HRESULT PrepareMeshStrips(ID3DXMesh* mesh, DWORD options, MeshSlot* slot,
                              MeshHandOver handOver = MeshHandOver::Kept);
    HRESULT CreateVertexMarkers(int n);
    HRESULT LoadMarkerMesh(ID3DXMesh** mesh, ID3DXBuffer** markerAdjacency);
    void FreeMarkerMaterials();
    HRESULT PrepareMarkerStrips(ID3DXMesh* markerMesh, DWORD options, MeshSlot* slot, int k);

    // Mesh loading and textures.
    HRESULT LoadMeshX(ID3DXMesh** mesh, ID3DXBuffer** meshAdjacency);
    static HRESULT LoadTexture(IDirect3DDevice9* targetDevice, const char* name, IDirect3DTexture9** texture);
    void ApplyBitmapTexture();

    // Texture coordinates from the points, device copies and .x saving.
    HRESULT UpdateDeviceMeshes(MeshSlot* slot);
    HRESULT SaveMeshX(ID3DXMesh* mesh);

    // Planar mapping of the vertices onto the image.
    HRESULT MapTextureCoordinates(MeshSlot* slot);

    // Conversion between 3DS records and meshes.
    int BuildMeshFrom3ds();
    // The current mesh's device objects go, not kept, and the mesh is built
    // from the record the reader filled.
    int ReplaceMeshWith3dsRecord();
    HRESULT MeshTo3dsRecord(MeshSlot* slot);
    void TakeCoordinatesFromPoints(ObjectRecord* record);

    // The file commands' entries. Each reads and checks the file before the
    // current mesh is released; on failure the mesh, points, edges and image
    // stay as they were. On success meshFileName holds the path.
    MeshOpenResult OpenMeshX(const char* path);
    MeshOpenResult Open3dsFile(const char* path);
    // Saves the current mesh as a .3ds file: false when nothing could be written.
    bool SaveMesh3ds(const char* path);
    // Rebuilds the scene after a mesh option changed, keeping the current mesh,
    // the points and the markers.
    HRESULT RebuildScene();

    // Frame update and rendering.
    HRESULT DrawMesh(MeshSlot* slot);
    HRESULT DrawVertexMarker(MeshSlot* slot, int k);

    // The view's and the frame's commands.
    bool HandleDisplayCommand(int id);
    void HandleFrameCommand(HWND frame, int id);

    char meshFileName[512];
    char initialDirectory[512];
    DWORD vertexCacheOptimized;
    DWORD stripReordered;
    DWORD drawManyStrips;
    DWORD drawSingleStrip;
    DWORD forceStandardFvf;
    DWORD singleStripTooLong;
    CTextureFont* font;
    CTrackballRotator trackball;
    D3DXVECTOR3 meshCentre;
    D3DXVECTOR3 markerCentre;
    float meshRadius;
    float markerRadius;
    D3DXMATRIXA16 worldMatrix;
    int objectsPerSide;
    DWORD meshPoolFlags;
    DWORD materialCount;
    DWORD markerMaterialCount;
    IDirect3DTexture9** textures;
    // Per texture file (FileIdentityOf), the first material given it since the
    // arrays were made: later materials naming the same file share its texture.
    std::unordered_map<std::string, DWORD> materialOfTextureFile;
    IDirect3DTexture9** markerTextures;
    D3DMATERIAL9* materials;
    D3DMATERIAL9* markerMaterials;
    ID3DXBuffer* adjacency;
    MeshSlot meshSlot;
    MeshSlot spareMeshSlots[2];  // kept beside the displayed one, never used

    // The mesh as it stood when its device objects were last destroyed, so that
    // re-creating them keeps it (and the user's edits) instead of reading the
    // file again.
    MeshSnapshot keptMesh;
    // A file read by OpenMeshX, waiting for CreateDeviceResources to take it.
    PendingMeshFile pendingMeshFile;
    // Set while a .3ds record takes the mesh's place: nothing of the old mesh is kept.
    bool replacingWith3dsRecord = false;
    // Moved, turned, scaled or mapped points not yet saved.
    UnsavedEdits unsavedEdits;
    // The mesh's texture coordinates are as a .x file stores them, one tile
    // above its points, from a .x load or save until points are written into it.
    bool meshCoordsAsXFile;

    // True when the edits may be dropped: none were made, or the user saved
    // them or chose to go on without; false when the user stays.
    bool MayDropEdits();

private:
    void DrawSelectedMarkers(const BYTE* vertices, DWORD vertexCount, DWORD vertexSize);
    HRESULT DrawAttributes(ID3DXMesh* deviceCopy, IDirect3DVertexBuffer9* stripVertices, StripEntry* strips,
                           DWORD stripRecords, DWORD attributes, const D3DMATERIAL9* attributeMaterials,
                           IDirect3DTexture9* const* attributeTextures);
    void OpenMeshFileCommand();
    // Shows a mesh file dialog; true when it chose a file.
    bool ChooseMeshFile(OPENFILENAMEA& ofn, bool save);
    // True when the mesh was saved.
    bool SaveMeshAsCommand();
    // Asks for a name until one with a mesh ending is given or the dialog is
    // cancelled; true when the file was written.
    bool SaveMeshUnderChosenName();
    void MapTextureCoordinatesCommand(HWND frame);
    void OptionsCommand(HWND frame);
    void OpenBitmapCommand();
    void CloseBitmapCommand();
    void SplitFrame();
    HRESULT ReadMeshFile(const char* name, PendingMeshFile* file);
    HRESULT InstallLoadedMesh(PendingMeshFile& file, ID3DXMesh** mesh);
    HRESULT RestoreKeptMesh(ID3DXMesh** mesh);
    HRESULT ConvertToWorkingFormat(ID3DXMesh** mesh);
    HRESULT AllocateMaterialArrays(DWORD count);
    void SetMaterialTexture(DWORD i, const char* name);
    void FreeMaterialArrays();
    // True when the pane shows the named image afterwards.
    bool ShowImageOfMaterial(const char* name);
    // Scroll bars made for the pane's new image, at the start position.
    void ShowNewImage(ImageWindow* pane);
    void CloseImageOfMesh();
    void RepaintImagePane();
    BitmapHolder* ActiveBitmap() const;
    // The shown image's width and height; false when there is no image of some size.
    bool ImageSizeOfPane(float* width, float* height) const;
    // Replaces the slot's device copy by a new clone of its system copy and
    // borrows the system copy's vertex buffer.
    HRESULT RenewDeviceCopy(MeshSlot* slot);
    // The pane's points, none without a pane.
    const PointList& PanePoints() const;
    // One point per vertex at the mesh's texture coordinates, `rowsDown` tiles
    // lower, and three edges per face, in place of the pane's; none without an image.
    void PlacePointsOfMesh(ID3DXMesh* mesh, float rowsDown);
    // Three edges per face, (a, b), (a, c), (b, c), to the pane.
    void AddFaceEdges(const void* indices, bool wide, DWORD faceCount);
    // Writes u = x / W, v = y / H + vShift from point k into vertex k of the mesh.
    HRESULT WritePointsIntoMesh(ID3DXMesh* mesh, float vShift);
    // The same for points placed over an image of this size.
    HRESULT WritePointsIntoMesh(ID3DXMesh* mesh, float vShift, float width, float height);
    // Edits not yet written into the mesh reach it while the pane still shows
    // the image of this size, in the rows the mesh's coordinates are kept in.
    void KeepPointEditsInMesh(float width, float height);
};

extern CMyD3DApplication theApp;
