// Between 3DS object records and the displayed mesh: building the mesh from a
// record the reader filled, filling a record from the mesh for saving, and the
// checked open and the save of .3ds files.
#include <cmath>
#include <cstring>
#include <list>
#include <new>

#include "Diagnostics.h"
#include "FileNameRules.h"
#include "ImageGroup.h"
#include "InterfaceRelease.h"
#include "MeshOptions.h"
#include "MeshVertexLayout.h"
#include "Model3dsFile.h"
#include "ModelRecord.h"
#include "ModelRecordDisposal.h"
#include "MyD3DApplication.h"
#include "TextureFont.h"
#include "ProcessOptions.h"
#include "TextureFont.h"

namespace {

// The mesh built from a record uses this vertex format, which matches StandardVertex: three
// position floats, three normal floats and one u, v pair, 32 bytes a vertex.
const DWORD kStandardFvf = D3DFVF_XYZ | D3DFVF_NORMAL | D3DFVF_TEX1;
// A tenth of the mesh's bounding radius is divided by this to give markerScale; a radius of 10
// gives 1 / 1.72733, about 0.579.
const double kMarkerScaleDivisor = 1.72733;
// Bound on a record's vertex count so that every index fits the built mesh's 16-bit index buffer:
// with 65535 vertices the highest index, 65534, still fits a WORD.
const int32_t kMaxSixteenBitVertices = 65535;

struct StandardVertex {
    float x, y, z;
    float nx, ny, nz;
    float u, v;
};

// NaN and infinities become 0, so a division by a zero image size or a broken coordinate puts no
// non-finite value into a record.
float FiniteOrZero(float value) { return std::isfinite(value) ? value : 0.0f; }

// A record the mesh can be built from: vertices and faces present, every face
// naming a vertex, and no more vertices than 16-bit indices reach.
bool RecordMakesMesh(const ObjectRecord& record) {
    if (record.vertexCount <= 0 || record.faceCount <= 0 || !record.vertices || !record.faces) return false;
    if (record.vertexCount > kMaxSixteenBitVertices) return false;
    const size_t indexCount = static_cast<size_t>(record.faceCount) * 3;
    // Every index is checked against vertexCount, so the WORD casts in BuildMeshFrom3ds keep each
    // index whole and inside the vertex buffer.
    for (size_t i = 0; i < indexCount; ++i)
        if (record.faces[i] >= static_cast<uint32_t>(record.vertexCount)) return false;
    return true;
}

// The last material's texture file, or null; the name is read no further than its field.
const char* TextureOfRecord(const ObjectRecord& record, char* name, size_t size) {
    // A material count outside 1..kMaxMaterials yields no texture instead of indexing outside the
    // material array.
    if (record.materialCount < 1 || record.materialCount > kMaxMaterials) return nullptr;
    const char* field = record.materials[record.materialCount - 1].textureFile;
    // The count stops at the field's size, at size minus one to leave room for the terminator, or
    // at the first zero; with size one more than the field, a field filled to its end without a
    // zero is copied whole and still ends in 0.
    size_t length = 0;
    while (length < sizeof(record.materials[0].textureFile) && length + 1 < size && field[length]) ++length;
    if (length == 0) return nullptr;
    std::memcpy(name, field, length);
    name[length] = 0;
    return name;
}

// Records are made on the heap and copied into theModel's list; the heap original stays in
// scratchObjectRecord until DisposeModelRecord deletes it. The returned record and currentObject
// are the list's front, which is the new record only when the list was empty before.
ObjectRecord& AppendScratchRecord() {
    scratchObjectRecord = new ObjectRecord();
    theModel.objects.push_back(*scratchObjectRecord);
    currentObject = &theModel.objects.front();
    return theModel.objects.front();
}

}  // namespace

// Undoes AppendScratchRecord: the front record's arrays are freed before it leaves the list, then
// the heap original is deleted and currentObject falls to the next record or null. With an empty
// list and a null scratch pointer only currentObject changes.
void DisposeModelRecord() {
    if (!theModel.objects.empty()) {
        freeObjectArrays(theModel.objects.front());
        theModel.objects.erase(theModel.objects.begin());
    }
    delete scratchObjectRecord;
    scratchObjectRecord = nullptr;
    currentObject = theModel.objects.empty() ? nullptr : &theModel.objects.front();
}

// The pane's points give the coordinates where there are any: what the mesh
// holds may carry the tile offset of a .x load or save. .3ds measures v from
// the bottom of the image.
void CMyD3DApplication::TakeCoordinatesFromPoints(ObjectRecord* record) {
    float width = 0.0f, height = 0.0f;
    ImageWindow* pane = imageGroup ? imageGroup->getActiveWindow() : nullptr;
    // Without a pane or an image size the record keeps the coordinates taken from the mesh.
    if (!pane || !ImageSizeOfPane(&width, &height)) return;
    const PointList& points = pane->pointList();
    int32_t k = 0;
    // Point k is paired with coordinate pair k and the loop stops at whichever runs out first, so
    // extra points are ignored and extra pairs keep what they hold. Example: on a 256 by 128
    // image, a point at (64, 32) gives u = 0.25 and v = 1 - 0.25 = 0.75.
    for (auto point = points.begin(); point != points.end() && k < record->uvCount; ++point, ++k) {
        record->uvs[2 * k] = FiniteOrZero(point->x / width);
        record->uvs[2 * k + 1] = FiniteOrZero(1.0f - point->y / height);
    }
}

int CMyD3DApplication::BuildMeshFrom3ds() {
    // Cleared first so that every early return leaves the mesh marked not ready.
    meshReady = 0;
    if (font) font->CreateDeviceResources(device);
    if (theModel.objects.empty()) {
        ShowErrorBox("Error file is empty");
        return -1;
    }
    const ObjectRecord& record = theModel.objects.front();
    // A record RecordMakesMesh rejects returns -1 without a message, unlike the empty case.
    if (!RecordMakesMesh(record)) return -1;
    const DWORD vertexCount = static_cast<DWORD>(record.vertexCount);
    const DWORD faceCount = static_cast<DWORD>(record.faceCount);
    ID3DXMesh* mesh = nullptr;
    // Made in system memory with the standard format so the locks below give StandardVertex and
    // WORD pointers.
    if (FAILED(D3DXCreateMeshFVF(faceCount, vertexCount, D3DXMESH_SYSTEMMEM, kStandardFvf, device, &mesh))) return -1;

    StandardVertex* vertices = nullptr;
    WORD* indices = nullptr;
    DWORD* attributes = nullptr;
    // If any of the three locks fails, the mesh is released and the build ends with -1.
    if (FAILED(mesh->LockVertexBuffer(0, reinterpret_cast<void**>(&vertices))) ||
        FAILED(mesh->LockIndexBuffer(0, reinterpret_cast<void**>(&indices))) ||
        FAILED(mesh->LockAttributeBuffer(0, &attributes))) {
        mesh->Release();
        return -1;
    }
    // Vertices past the record's coordinates start at (0, 0). A .3ds file
    // measures v from the bottom of the image, the mesh from the top.
    const DWORD uvPairs = record.uvs && record.uvCount > 0 ? static_cast<DWORD>(record.uvCount) : 0;
    for (DWORD i = 0; i < vertexCount; ++i) {
        StandardVertex& vertex = vertices[i];
        // Zeroed first so that normals and unmatched coordinates start at 0; the normals are
        // computed later by D3DXComputeNormals.
        vertex = StandardVertex();
        vertex.x = record.vertices[3 * i];
        vertex.y = record.vertices[3 * i + 1];
        vertex.z = record.vertices[3 * i + 2];
        if (i < uvPairs) {
            vertex.u = record.uvs[2 * i];
            vertex.v = 1.0f - record.uvs[2 * i + 1];
        }
    }
    for (DWORD i = 0; i < faceCount * 3; ++i) indices[i] = static_cast<WORD>(record.faces[i]);
    // Every face gets attribute 0, which the single material made below and the
    // OneAttributeGivenUp hand-over rely on.
    for (DWORD f = 0; f < faceCount; ++f) attributes[f] = 0;
    mesh->UnlockAttributeBuffer();
    mesh->UnlockIndexBuffer();
    mesh->UnlockVertexBuffer();

    // One material, slot 0, matching attribute 0.
    AllocateMaterialArrays(1);
    // One byte beyond the field so that a name filling the whole field still has a terminator.
    char name[sizeof(record.materials[0].textureFile) + 1];
    const char* texture = TextureOfRecord(record, name, sizeof(name));
    if (texture) {
        SetMaterialTexture(0, texture);
        textureFileName.set(texture);
        ShowImageOfMaterial(texture);
    } else {
        CloseImageOfMesh();
    }

    // Locked again to place the pane's points and compute the bounds from the finished vertices.
    if (SUCCEEDED(mesh->LockVertexBuffer(D3DLOCK_NOSYSLOCK, reinterpret_cast<void**>(&vertices)))) {
        float width = 0.0f, height = 0.0f;
        // Points go to the pane only when a texture was named and the pane has an image size,
        // while edges and points are cleared whenever there is an image group.
        const bool placePoints = texture && imageGroup && ImageSizeOfPane(&width, &height);
        if (imageGroup) {
            imageGroup->clearEdges();
            imageGroup->removeAllPoints();
        }
        if (placePoints) {
            // The record's faces are uint32_t, hence wide.
            AddFaceEdges(record.faces, true, faceCount);
            PointRecord point;
            for (DWORD k = 0; k < vertexCount; ++k) {
                point.u = vertices[k].u;
                point.v = vertices[k].v;
                // Points sit at the mesh's top-origin coordinates scaled to the image: u 0.5, v
                // 0.25 on a 200 by 100 image gives (100, 25).
                point.x = width * point.u;
                point.y = height * point.v;
                imageGroup->addPoint(point);
            }
        }
        meshReady = 1;
        if (imageGroup && imageGroup->getActiveWindow()) imageGroup->getActiveWindow()->zoom = 1.0f;
        D3DXComputeBoundingSphere(reinterpret_cast<const D3DXVECTOR3*>(&vertices[0].x), vertexCount,
                                  sizeof(StandardVertex), &meshCentre, &meshRadius);
        markerScale = static_cast<float>(static_cast<double>(meshRadius) * 0.1 / kMarkerScaleDivisor);
        mesh->UnlockVertexBuffer();
    }
    D3DXComputeNormals(mesh, nullptr);
    // Every face has attribute 0, and the mesh is let go below.
    if (SUCCEEDED(PrepareMeshStrips(mesh, D3DXMESHOPT_ATTRSORT, &meshSlot, MeshHandOver::OneAttributeGivenUp)))
        RepaintImagePane();
    mesh->Release();
    // Also reached when the second lock failed and the block above, with its bounds and points,
    // was skipped.
    meshReady = 1;
    texCoordsValid = 1;
    return 0;
}

int CMyD3DApplication::ReplaceMeshWith3dsRecord() {
    // The kept snapshot is cleared and replacingWith3dsRecord is set around the invalidate and
    // destroy calls, so the old mesh is not stored for re-creation; the flag is false again before
    // the new mesh is built.
    keptMesh.clear();
    replacingWith3dsRecord = true;
    InvalidateDeviceResources();
    meshSlot.freeArray();
    DestroyDeviceResources();
    replacingWith3dsRecord = false;
    return BuildMeshFrom3ds();
}

HRESULT CMyD3DApplication::MeshTo3dsRecord(MeshSlot* slot) {
    // The record stays in theModel until the caller runs DisposeModelRecord, as SaveMesh3ds does.
    ObjectRecord& record = AppendScratchRecord();
    record.materialCount = 1;
    const char* name = textureFileName.get();
    const size_t field = sizeof(record.materials[0].textureFile);
    // strncpy may leave the field without a terminator, so its last byte is set to 0; a null name
    // becomes empty.
    std::strncpy(record.materials[0].textureFile, name ? name : "", field - 1);
    record.materials[0].textureFile[field - 1] = 0;

    // Without a mesh, or when its device copy cannot be renewed, the record carries only the
    // material and S_OK is still returned.
    if (!slot || !slot->systemMesh) return S_OK;
    ID3DXMesh* mesh = slot->systemMesh;
    if (FAILED(RenewDeviceCopy(slot))) return S_OK;

    MeshVertexLayout layout;
    void* vertices = nullptr;
    if (MeshVertexLayout::describe(mesh, &layout) && SUCCEEDED(mesh->LockVertexBuffer(D3DLOCK_NOSYSLOCK, &vertices))) {
        const DWORD n = mesh->GetNumVertices();
        record.uvs = new (std::nothrow) float[2 * static_cast<size_t>(n)];
        record.vertices = new (std::nothrow) float[3 * static_cast<size_t>(n)];
        // If either allocation fails the counts are left as the record had them.
        if (record.uvs && record.vertices) {
            record.uvCount = record.vertexCount = static_cast<int32_t>(n);
            for (DWORD k = 0; k < n; ++k) {
                const float* position = layout.position(vertices, k);
                for (int axis = 0; axis < 3; ++axis) record.vertices[3 * k + axis] = position[axis];
                const float* uv = layout.hasTexCoord() ? layout.texCoord(vertices, k) : nullptr;
                record.uvs[2 * k] = uv ? FiniteOrZero(uv[0]) : 0.0f;
                // Flipped back to the bottom-origin v of .3ds; without a texture coordinate
                // element each vertex gets u 0 and v 1, which is v 0 in the mesh's top-origin
                // terms.
                record.uvs[2 * k + 1] = uv ? FiniteOrZero(1.0f - uv[1]) : 1.0f;
            }
            // Points in the pane then override these coordinates where there are any.
            TakeCoordinatesFromPoints(&record);
        }
        mesh->UnlockVertexBuffer();
    }
    void* indices = nullptr;
    if (SUCCEEDED(mesh->LockIndexBuffer(D3DLOCK_NOSYSLOCK, &indices))) {
        const DWORD m = mesh->GetNumFaces();
        // D3DXMESH_32BIT tells whether the index buffer holds DWORDs or WORDs; IndexAt reads
        // either kind into the uint32_t faces.
        const bool wide = (mesh->GetOptions() & D3DXMESH_32BIT) != 0;
        record.faces = new (std::nothrow) uint32_t[3 * static_cast<size_t>(m)];
        if (record.faces) {
            record.faceCount = static_cast<int32_t>(m);
            for (size_t i = 0; i < 3 * static_cast<size_t>(m); ++i) record.faces[i] = IndexAt(indices, wide, i);
        }
        mesh->UnlockIndexBuffer();
    }
    return S_OK;
}

MeshOpenResult CMyD3DApplication::Open3dsFile(const char* path) {
    if (!modelFile.openInput(path)) return MeshOpenResult::CannotOpen;
    // The reader fills the record returned here.
    ObjectRecord& record = AppendScratchRecord();
    modelFile.load();
    modelFile.closeInput();
    MeshOpenResult verdict = MeshOpenResult::Opened;
    // Checks run in order: a damaged read, then an empty record, then counts over the 16-bit
    // bound, then the per-index check. A record with 70000 vertices is thus reported TooLarge, not
    // Unreadable, though RecordMakesMesh would reject it too.
    if (modelFile.lastLoadDamaged())
        verdict = MeshOpenResult::Unreadable;
    else if (record.vertexCount <= 0 || record.faceCount <= 0)
        verdict = MeshOpenResult::Empty;
    else if (record.vertexCount > kMaxSixteenBitVertices || record.faceCount > kMaxSixteenBitVertices)
        verdict = MeshOpenResult::TooLarge;
    else if (!RecordMakesMesh(record))
        verdict = MeshOpenResult::Unreadable;
    // Any failure disposes the record before the current mesh is touched, so the displayed mesh
    // stays.
    if (verdict != MeshOpenResult::Opened) {
        DisposeModelRecord();
        return verdict;
    }
    meshOpened = 1;
    ReplaceMeshWith3dsRecord();
    // The new mesh's coordinates come from the .3ds record, not with a .x tile offset.
    meshCoordsAsXFile = false;
    // The pane's points as they now stand count as saved.
    unsavedEdits.markSaved(PanePoints());
    if (meshSlot.systemMesh) CreateVertexMarkers(static_cast<int>(meshSlot.systemMesh->GetNumVertices()));
    RestoreDeviceResources();
    // The record is disposed only after the mesh, markers and device resources have been made from
    // it.
    DisposeModelRecord();
    // Success is judged by whether a system mesh now exists, since the result of
    // ReplaceMeshWith3dsRecord is not read.
    return meshSlot.systemMesh ? MeshOpenResult::Opened : MeshOpenResult::Unreadable;
}

bool CMyD3DApplication::SaveMesh3ds(const char* path) {
    // Output is opened first; if that fails nothing is built.
    if (!modelFile.openOutput(path)) return false;
    MeshTo3dsRecord(&meshSlot);
    MaterialRecord& material = theModel.objects.front().materials[0];
    const std::string image = ImageNameForSavedFile(material.textureFile, path);
    // strncpy writes at most size minus one bytes, so the last byte keeps the 0 that
    // MeshTo3dsRecord wrote.
    std::strncpy(material.textureFile, image.c_str(), sizeof(material.textureFile) - 1);
    const int saved = modelFile.save();
    // The record is disposed before the file is closed; the result is true only when save returned
    // 0 and the close succeeded.
    DisposeModelRecord();
    const bool complete = modelFile.closeOutput();
    return saved == 0 && complete;
}
