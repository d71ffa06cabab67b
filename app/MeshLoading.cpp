// Loading a .x mesh: its materials and textures, the pane's image, one point
// per vertex and three edges per triangle, the bounding sphere, and the
// working vertex format. Also the checked open of a new .x file.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>
#include <string>
#include <unordered_set>
#include <vector>

#include "BitmapHolder.h"
#include "FileIdentity.h"
#include "ImageGroup.h"
#include "InterfaceRelease.h"
#include "MediaFiles.h"
#include "MeshVertexLayout.h"
#include "MyD3DApplication.h"
#include "ProcessOptions.h"
#include "StringUtilities.h"

namespace {

const DWORD kStandardFvf = D3DFVF_XYZ | D3DFVF_NORMAL | D3DFVF_TEX1;
const double kMarkerScaleDivisor = 1.72733;

// The faces name only vertices the mesh has.
bool IndicesInRange(ID3DXMesh* mesh) {
    void* indices = nullptr;
    if (FAILED(mesh->LockIndexBuffer(D3DLOCK_READONLY, &indices))) return false;
    const bool wide = (mesh->GetOptions() & D3DXMESH_32BIT) != 0;
    const DWORD vertexCount = mesh->GetNumVertices();
    const size_t indexCount = static_cast<size_t>(mesh->GetNumFaces()) * 3;
    bool inRange = true;
    for (size_t i = 0; i < indexCount && inRange; ++i) inRange = IndexAt(indices, wide, i) < vertexCount;
    mesh->UnlockIndexBuffer();
    return inRange;
}

// Positions and texture coordinates are numbers: NaN or infinity would leave
// an empty view and points nowhere.
bool VerticesFinite(ID3DXMesh* mesh, const MeshVertexLayout& layout) {
    void* vertices = nullptr;
    if (FAILED(mesh->LockVertexBuffer(D3DLOCK_READONLY, &vertices))) return false;
    bool finite = true;
    for (DWORD k = 0; k < mesh->GetNumVertices() && finite; ++k) {
        const float* position = layout.position(vertices, k);
        finite = std::isfinite(position[0]) && std::isfinite(position[1]) && std::isfinite(position[2]);
        if (finite && layout.hasTexCoord()) {
            const float* uv = layout.texCoord(vertices, k);
            finite = std::isfinite(uv[0]) && std::isfinite(uv[1]);
        }
    }
    mesh->UnlockVertexBuffer();
    return finite;
}

void RecordVertexFormat(ImageGroup* group, ID3DXMesh* mesh) {
    D3DVERTEXELEMENT9 declaration[MAX_FVF_DECL_SIZE];
    if (!group || FAILED(mesh->GetDeclaration(declaration))) return;
    const int capacity = static_cast<int>(sizeof(group->vertexFormat.elements) / sizeof(group->vertexFormat.elements[0]));
    const int count = std::min(static_cast<int>(D3DXGetDeclLength(declaration)), capacity);
    group->vertexFormat.elementCount = count;
    for (int i = 0; i < count; ++i) group->vertexFormat.elements[i] = declaration[i];
}

// What the pane reads for a name as written: the file it leads to, and how its
// name has it read. A name it refuses for its length or ending is refused as
// written, whatever file it leads to.
std::string PaneImageFileOf(const char* name) {
    const int kinds = FitsImageFileName(name) ? ImageKindsOfName(name) : kNotAnImageName;
    if (kinds == kNotAnImageName) return std::string("name ") + name;
    return std::to_string(kinds) + " " + FileIdentityOf(name);
}

}  // namespace

HRESULT CMyD3DApplication::ReadMeshFile(const char* name, PendingMeshFile* file) {
    char path[512];
    HRESULT result = LocateMediaFile(path, sizeof(path), name);
    if (FAILED(result)) return result;
    result = D3DXLoadMeshFromXA(path, D3DXMESH_SYSTEMMEM, device, &file->adjacency, &file->materials, nullptr,
                                &file->materialCount, &file->mesh);
    if (FAILED(result)) {
        file->release();
        return result;
    }
    MeshVertexLayout layout;
    if (!MeshVertexLayout::describe(file->mesh, &layout) || !IndicesInRange(file->mesh) ||
        !VerticesFinite(file->mesh, layout)) {
        file->release();
        return D3DXERR_INVALIDMESH;
    }
    return S_OK;
}

HRESULT CMyD3DApplication::LoadMeshX(ID3DXMesh** mesh, ID3DXBuffer** meshAdjacency) {
    *mesh = nullptr;
    *meshAdjacency = nullptr;
    meshReady = 0;
    if (!pendingMeshFile.holdsMesh()) {
        const HRESULT read = ReadMeshFile(meshFileName, &pendingMeshFile);
        if (FAILED(read)) return read;
    }
    const HRESULT installed = InstallLoadedMesh(pendingMeshFile, mesh);
    if (SUCCEEDED(installed)) {
        *meshAdjacency = pendingMeshFile.adjacency;
        pendingMeshFile.adjacency = nullptr;
    }
    pendingMeshFile.release();
    return installed;
}

HRESULT CMyD3DApplication::InstallLoadedMesh(PendingMeshFile& file, ID3DXMesh** out) {
    ID3DXMesh* mesh = file.mesh;
    file.mesh = nullptr;
    const D3DXMATERIAL* fileMaterials =
        file.materials ? static_cast<const D3DXMATERIAL*>(file.materials->GetBufferPointer()) : nullptr;
    const DWORD count = fileMaterials ? file.materialCount : 0;
    if (FAILED(AllocateMaterialArrays(count))) {
        mesh->Release();
        return E_OUTOFMEMORY;
    }
    // The image files the pane shows from an earlier material, and has refused
    // in this open: named again, in whatever spelling, they are not read again,
    // so an image that could not be shown is said once.
    std::string shownFile;
    std::unordered_set<std::string> refusedFiles;
    for (DWORD i = 0; i < count; ++i) {
        // The file's own colours are saved again; the view draws in grey.
        meshMaterials[i].MatD3D = fileMaterials[i].MatD3D;
        const char* name = fileMaterials[i].pTextureFilename;
        // A material without a texture leaves the pane's image as it is.
        if (name && name[0]) {
            SetMaterialTexture(i, name);
            textureFileName.set(name);
            const std::string file = PaneImageFileOf(name);
            if (file == shownFile || refusedFiles.count(file)) continue;
            if (ShowImageOfMaterial(name)) {
                shownFile = file;
            } else {
                shownFile.clear();
                refusedFiles.insert(file);
            }
        }
    }

    RecordVertexFormat(imageGroup, mesh);
    MeshVertexLayout layout;
    MeshVertexLayout::describe(mesh, &layout);
    void* vertices = nullptr;
    HRESULT result = mesh->LockVertexBuffer(D3DLOCK_NOSYSLOCK, &vertices);
    if (SUCCEEDED(result)) {
        result = D3DXComputeBoundingSphere(reinterpret_cast<const D3DXVECTOR3*>(layout.position(vertices, 0)),
                                           mesh->GetNumVertices(), layout.stride, &meshCentre, &meshRadius);
        markerScale = static_cast<float>(static_cast<double>(meshRadius) * 0.1 / kMarkerScaleDivisor);
        mesh->UnlockVertexBuffer();
    }
    if (SUCCEEDED(result)) {
        // Over whichever image the pane shows: a textured material's, or the
        // one it showed before when no material names one.
        PlacePointsOfMesh(mesh, 1.0f);
        unsavedEdits.markSaved(PanePoints());
        meshCoordsAsXFile = true;
        meshReady = 1;
    }
    if (imageGroup && imageGroup->getActiveWindow()) imageGroup->getActiveWindow()->zoom = 1.0f;
    if (FAILED(result)) {
        mesh->Release();
        return result;
    }

    const bool hadNormals = layout.hasNormal();
    result = ConvertToWorkingFormat(&mesh);
    if (FAILED(result)) return result;
    if (!hadNormals) D3DXComputeNormals(mesh, nullptr);
    *out = mesh;
    texCoordsValid = 1;
    RepaintImagePane();
    return S_OK;
}

HRESULT CMyD3DApplication::ConvertToWorkingFormat(ID3DXMesh** mesh) {
    MeshVertexLayout layout;
    MeshVertexLayout::describe(*mesh, &layout);
    const DWORD fvf = (*mesh)->GetFVF();
    ID3DXMesh* converted = nullptr;
    HRESULT result = S_OK;
    if (forceStandardFvf) {
        if (fvf == kStandardFvf) return S_OK;
        result = (*mesh)->CloneMeshFVF((*mesh)->GetOptions(), kStandardFvf, device, &converted);
    } else {
        if (layout.hasNormal()) return S_OK;
        if (fvf != 0) {
            result = (*mesh)->CloneMeshFVF((*mesh)->GetOptions(), fvf | D3DFVF_NORMAL, device, &converted);
        } else {
            D3DVERTEXELEMENT9 declaration[MAX_FVF_DECL_SIZE];
            result = (*mesh)->GetDeclaration(declaration);
            const UINT length = D3DXGetDeclLength(declaration);
            if (SUCCEEDED(result) && length + 1 >= MAX_FVF_DECL_SIZE) result = E_FAIL;
            if (SUCCEEDED(result)) {
                declaration[length + 1] = declaration[length];
                declaration[length] = {0, static_cast<WORD>((*mesh)->GetNumBytesPerVertex()), D3DDECLTYPE_FLOAT3,
                                       D3DDECLMETHOD_DEFAULT, D3DDECLUSAGE_NORMAL, 0};
                result = (*mesh)->CloneMesh((*mesh)->GetOptions(), declaration, device, &converted);
            }
        }
    }
    releaseAndClear(*mesh);
    if (FAILED(result)) return result;
    *mesh = converted;
    return S_OK;
}

HRESULT CMyD3DApplication::RestoreKeptMesh(ID3DXMesh** mesh) {
    *mesh = nullptr;
    HRESULT result = keptMesh.rebuild(device, mesh);
    if (FAILED(result)) return result;
    MeshVertexLayout layout;
    MeshVertexLayout::describe(*mesh, &layout);
    const bool hadNormals = layout.hasNormal();
    result = ConvertToWorkingFormat(mesh);
    if (FAILED(result)) return result;
    if (!hadNormals) D3DXComputeNormals(*mesh, nullptr);
    const DWORD count = static_cast<DWORD>(keptMesh.materials.size());
    result = AllocateMaterialArrays(count);
    if (FAILED(result)) {
        releaseAndClear(*mesh);
        return result;
    }
    for (DWORD i = 0; i < count; ++i) {
        const SnapshotMaterial& kept = keptMesh.materials[i];
        meshMaterials[i].MatD3D = kept.material;
        if (kept.hasTextureFile) SetMaterialTexture(i, kept.textureFile.c_str());
    }
    keptMesh.clear();
    return S_OK;
}

MeshOpenResult CMyD3DApplication::OpenMeshX(const char* path) {
    PendingMeshFile file;
    if (!path || FAILED(ReadMeshFile(path, &file))) return MeshOpenResult::Unreadable;
    pendingMeshFile.release();
    pendingMeshFile = file;
    if (path != meshFileName) CopyStringChars(meshFileName, path, sizeof(meshFileName));
    keptMesh.clear();
    meshOpened = 1;
    InvalidateDeviceResources();
    meshSlot.freeArray();
    DestroyDeviceResources();
    const HRESULT created = CreateDeviceResources();
    pendingMeshFile.release();
    if (created == S_OK && meshSlot.systemMesh)
        CreateVertexMarkers(static_cast<int>(meshSlot.systemMesh->GetNumVertices()));
    RestoreDeviceResources();
    return created == S_OK && meshSlot.systemMesh ? MeshOpenResult::Opened : MeshOpenResult::Unreadable;
}
