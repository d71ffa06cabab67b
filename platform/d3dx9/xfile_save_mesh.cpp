// D3DXSaveMeshToX: a mesh with its materials written as a binary, text or compressed
// X file, through a temporary file that replaces the target only when complete.
#include <cerrno>
#include <cstring>
#include <vector>

#include "d3dx9.h"
#include "kernel/process_heap.h"
#include "out_of_memory.h"
#include "texture_file.h"
#include "xfile_reader.h"
#include "xfile_writer.h"

namespace d3dxfile {
namespace {

HRESULT resultOfErrno(int error) {
    switch (error) {
    case ENOENT: case ENOTDIR: return HRESULT_FROM_WIN32(ERROR_PATH_NOT_FOUND);
    case EACCES: case EPERM: case EROFS: case EISDIR: return E_ACCESSDENIED;
    case ENOSPC: case EDQUOT: return HRESULT_FROM_WIN32(112L);  // ERROR_DISK_FULL
    default: return E_FAIL;
    }
}

// The mesh's vertices, faces and attributes as the writer's neutral record.
HRESULT geometryOf(ID3DXMesh* mesh, xfile::Geometry& g) {
    D3DVERTEXELEMENT9 decl[MAX_FVF_DECL_SIZE];
    HRESULT hr = mesh->GetDeclaration(decl);
    if (FAILED(hr)) return hr;
    DWORD stride = mesh->GetNumBytesPerVertex(), nv = mesh->GetNumVertices(), nt = mesh->GetNumFaces();
    int position = -1, normal = -1, colour = -1, texCoord = -1;
    std::vector<const D3DVERTEXELEMENT9*> extras;
    for (int i = 0; i < MAX_FVF_DECL_SIZE && decl[i].Stream != 0xFF; ++i) {
        const D3DVERTEXELEMENT9& e = decl[i];
        if (e.Stream != 0) continue;
        if (e.Usage == D3DDECLUSAGE_POSITION && e.UsageIndex == 0 && e.Type == D3DDECLTYPE_FLOAT3 && position < 0)
            position = e.Offset;
        else if (e.Usage == D3DDECLUSAGE_NORMAL && e.UsageIndex == 0 && e.Type == D3DDECLTYPE_FLOAT3 && normal < 0)
            normal = e.Offset;
        else if (e.Usage == D3DDECLUSAGE_COLOR && e.UsageIndex == 0 && e.Type == D3DDECLTYPE_D3DCOLOR && colour < 0)
            colour = e.Offset;
        else if (e.Usage == D3DDECLUSAGE_TEXCOORD && e.UsageIndex == 0 && e.Type == D3DDECLTYPE_FLOAT2 && texCoord < 0)
            texCoord = e.Offset;
        else if (xfile::declTypeSize(e.Type) > 0)
            extras.push_back(&e);
    }
    if (position < 0) return D3DERR_INVALIDCALL;
    g.hasNormals = normal >= 0;
    g.hasColors = colour >= 0;
    g.hasTexCoords = texCoord >= 0;
    for (const D3DVERTEXELEMENT9* e : extras) {
        g.extraElements.push_back({e->Type, e->Method, e->Usage, e->UsageIndex});
        g.extraStride += xfile::declTypeSize(e->Type);
    }

    const BYTE* vb = nullptr;
    if (FAILED(hr = mesh->LockVertexBuffer(D3DLOCK_READONLY, (void**)&vb))) return hr;
    g.positions.resize(size_t(nv) * 3);
    if (g.hasNormals) g.normals.resize(size_t(nv) * 3);
    if (g.hasTexCoords) g.texCoords.resize(size_t(nv) * 2);
    if (g.hasColors) g.colors.resize(nv);
    g.extraData.resize(size_t(nv) * g.extraStride);
    for (DWORD v = 0; v < nv; ++v) {
        const BYTE* p = vb + size_t(v) * stride;
        std::memcpy(&g.positions[size_t(v) * 3], p + position, 12);
        if (g.hasNormals) std::memcpy(&g.normals[size_t(v) * 3], p + normal, 12);
        if (g.hasTexCoords) std::memcpy(&g.texCoords[size_t(v) * 2], p + texCoord, 8);
        if (g.hasColors) std::memcpy(&g.colors[v], p + colour, 4);
        size_t at = size_t(v) * g.extraStride;
        for (const D3DVERTEXELEMENT9* e : extras) {
            uint32_t n = xfile::declTypeSize(e->Type);
            std::memcpy(&g.extraData[at], p + e->Offset, n);
            at += n;
        }
    }
    mesh->UnlockVertexBuffer();

    const void* ib = nullptr;
    if (FAILED(hr = mesh->LockIndexBuffer(D3DLOCK_READONLY, (void**)&ib))) return hr;
    g.indices.resize(size_t(nt) * 3);
    for (size_t i = 0; i < g.indices.size(); ++i)
        g.indices[i] = (mesh->GetOptions() & D3DXMESH_32BIT) ? static_cast<const DWORD*>(ib)[i] : static_cast<const WORD*>(ib)[i];
    mesh->UnlockIndexBuffer();
    for (uint32_t i : g.indices)
        if (i >= nv) return D3DERR_INVALIDCALL;

    DWORD* attributes = nullptr;
    if (FAILED(hr = mesh->LockAttributeBuffer(D3DLOCK_READONLY, &attributes))) return hr;
    g.attributes.assign(attributes, attributes + nt);
    mesh->UnlockAttributeBuffer();
    return S_OK;
}

xfile::Material materialOf(const D3DXMATERIAL& m) {
    xfile::Material x;
    const D3DMATERIAL9& d = m.MatD3D;
    const float values[] = {d.Diffuse.r, d.Diffuse.g, d.Diffuse.b, d.Diffuse.a};
    std::memcpy(x.faceColor, values, sizeof values);
    x.power = d.Power;
    x.specular[0] = d.Specular.r, x.specular[1] = d.Specular.g, x.specular[2] = d.Specular.b;
    x.emissive[0] = d.Emissive.r, x.emissive[1] = d.Emissive.g, x.emissive[2] = d.Emissive.b;
    if (m.pTextureFilename) {
        x.hasTexture = true;
        x.textureFilename = m.pTextureFilename;
    }
    return x;
}

// The bytes the record and the file's image hold, freed again when the save ends: a large mesh's
// are handed back to the system once nobody waits.
struct WorkingMemory {
    const xfile::Geometry& g;
    const std::vector<uint8_t>& bytes;
    ~WorkingMemory() {
        const size_t held = (g.positions.capacity() + g.normals.capacity() + g.texCoords.capacity()) * sizeof(float) +
                            (g.colors.capacity() + g.indices.capacity() + g.attributes.capacity()) * sizeof(uint32_t) +
                            g.extraData.capacity() + bytes.capacity();
        plat::kernel::noteTransientBlock(held);
    }
};

}  // namespace
}  // namespace d3dxfile

namespace {

HRESULT saveMeshToX(LPCSTR pFilename, LPD3DXMESH pMesh, const DWORD* pAdjacency,
                    const D3DXMATERIAL* pMaterials, const D3DXEFFECTINSTANCE* pEffectInstances,
                    DWORD NumMaterials, DWORD Format) {
    using namespace d3dxfile;
    (void)pAdjacency, (void)pEffectInstances;
    if (!pFilename || !*pFilename || !pMesh || (NumMaterials && !pMaterials)) return kInvalidCall;
    xfile::Geometry g;
    std::vector<uint8_t> bytes;
    const WorkingMemory working{g, bytes};
    HRESULT hr = geometryOf(pMesh, g);
    if (FAILED(hr)) return hr;
    for (DWORD i = 0; i < NumMaterials; ++i) g.materials.push_back(materialOf(pMaterials[i]));
    // every attribute the faces use needs a material in the file
    for (uint32_t a : g.attributes)
        while (g.materials.size() <= a) g.materials.push_back(xfile::defaultMaterial());
    if (g.materials.empty()) g.materials.push_back(xfile::defaultMaterial());
    g.hadMaterialList = true;

    bool text = Format & D3DXF_FILEFORMAT_TEXT, compressed = Format & D3DXF_FILEFORMAT_COMPRESSED;
    xfile::Encoding encoding = compressed ? (text ? xfile::Encoding::CompressedText : xfile::Encoding::CompressedBinary)
                                          : (text ? xfile::Encoding::Text : xfile::Encoding::Binary);
    if (xfile::writeGeometry(g, encoding, false, bytes) != xfile::Status::Ok) return E_FAIL;
    int error = 0;
    if (xfile::writeFileAtomically(hostPath(pFilename), bytes, &error) != xfile::Status::Ok) return resultOfErrno(error);
    return S_OK;
}

}  // namespace

HRESULT WINAPI D3DXSaveMeshToXA(LPCSTR pFilename, LPD3DXMESH pMesh, const DWORD* pAdjacency,
                                const D3DXMATERIAL* pMaterials, const D3DXEFFECTINSTANCE* pEffectInstances,
                                DWORD NumMaterials, DWORD Format) {
    return d3dx::outOfMemoryAsResult([&] {
        return saveMeshToX(pFilename, pMesh, pAdjacency, pMaterials, pEffectInstances, NumMaterials, Format);
    });
}
