// D3DXLoadMeshFromX: an X file's meshes as one ID3DXMesh with its adjacency, its
// materials (texture names copied into the same buffer) and empty effect instances.
#include <cstring>
#include <unordered_map>
#include <utility>
#include <vector>

#include "d3dx9.h"
#include "out_of_memory.h"
#include "texture_file.h"
#include "xfile_mapped_file.h"
#include "xfile_reader.h"

namespace d3dxfile {
namespace {

// Every status other than Ok and OutOfMemory maps to kInvalidData, Unsupported and CannotOpen
// included.
HRESULT resultOf(xfile::Status s) {
    switch (s) {
    case xfile::Status::Ok: return S_OK;
    case xfile::Status::OutOfMemory: return E_OUTOFMEMORY;
    default: return kInvalidData;
    }
}

D3DVERTEXELEMENT9 element(WORD offset, BYTE type, BYTE usage, BYTE index) {
    return D3DVERTEXELEMENT9{0, offset, type, D3DDECLMETHOD_DEFAULT, usage, index};
}

// position, normal, colour, texture coordinate (the FVF order), then the extra data
std::vector<D3DVERTEXELEMENT9> declarationOf(const xfile::Geometry& g, WORD& stride) {
    // Offsets add up part by part. Example: with normals and texture coordinates, position is at
    // 0, normal at 12, texture coordinate at 24, and the stride is 32. An extra element of unknown
    // type adds 0 bytes.
    std::vector<D3DVERTEXELEMENT9> decl;
    WORD offset = 0;
    decl.push_back(element(offset, D3DDECLTYPE_FLOAT3, D3DDECLUSAGE_POSITION, 0)), offset += 12;
    if (g.hasNormals) decl.push_back(element(offset, D3DDECLTYPE_FLOAT3, D3DDECLUSAGE_NORMAL, 0)), offset += 12;
    if (g.hasColors) decl.push_back(element(offset, D3DDECLTYPE_D3DCOLOR, D3DDECLUSAGE_COLOR, 0)), offset += 4;
    if (g.hasTexCoords) decl.push_back(element(offset, D3DDECLTYPE_FLOAT2, D3DDECLUSAGE_TEXCOORD, 0)), offset += 8;
    for (const xfile::VertexElement& e : g.extraElements) {
        D3DVERTEXELEMENT9 x = element(offset, e.type, e.usage, e.usageIndex);
        x.Method = e.method;
        decl.push_back(x);
        offset = WORD(offset + xfile::declTypeSize(e.type));
    }
    decl.push_back(D3DVERTEXELEMENT9 D3DDECL_END());
    stride = offset;
    return decl;
}

HRESULT createMesh(const xfile::Geometry& g, DWORD options, IDirect3DDevice9* device, ID3DXMesh** out) {
    // Counts that a DWORD cannot hold are reported as E_OUTOFMEMORY.
    if (g.vertexCount() > 0xFFFFFFFFu || g.triangleCount() > 0xFFFFFFFFu) return E_OUTOFMEMORY;
    DWORD nv = DWORD(g.vertexCount()), nt = DWORD(g.triangleCount());
    // More than 65535 vertices cannot be indexed in 16 bits, so the caller's options are raised to
    // 32-bit. The call is refused only when the device reports a non-zero MaxVertexIndex of at
    // most 0xFFFF. With no device, or when the caps query fails, the options are still raised.
    if (nv > 0xFFFF && !(options & D3DXMESH_32BIT)) {
        // 32-bit indices are used when needed, if the device can draw them
        D3DCAPS9 caps{};
        if (device && SUCCEEDED(device->GetDeviceCaps(&caps)) && caps.MaxVertexIndex != 0 && caps.MaxVertexIndex <= 0xFFFF)
            return D3DERR_INVALIDCALL;
        options |= D3DXMESH_32BIT;
    }
    WORD stride = 0;
    std::vector<D3DVERTEXELEMENT9> decl = declarationOf(g, stride);
    HRESULT hr;
    // Without extra elements the FVF lays out position, normal, diffuse and tex1 in the same order
    // and at the same offsets as the declaration, so the fill loop below serves both paths.
    if (g.extraElements.empty()) {
        DWORD fvf = D3DFVF_XYZ | (g.hasNormals ? D3DFVF_NORMAL : 0) | (g.hasColors ? D3DFVF_DIFFUSE : 0) |
                    (g.hasTexCoords ? D3DFVF_TEX1 : 0);
        hr = D3DXCreateMeshFVF(nt, nv, options, fvf, device, out);
    } else {
        hr = D3DXCreateMesh(nt, nv, options, decl.data(), device, out);
    }
    if (FAILED(hr)) return hr;
    ID3DXMesh* mesh = *out;

    BYTE* vb = nullptr;
    if (FAILED(hr = mesh->LockVertexBuffer(0, reinterpret_cast<void**>(&vb)))) return hr;
    // Each vertex starts at v times stride, and its parts are written in the order declarationOf
    // gave them offsets.
    for (DWORD v = 0; v < nv; ++v) {
        BYTE* p = vb + size_t(v) * stride;
        std::memcpy(p, &g.positions[size_t(v) * 3], 12), p += 12;
        if (g.hasNormals) std::memcpy(p, &g.normals[size_t(v) * 3], 12), p += 12;
        if (g.hasColors) std::memcpy(p, &g.colors[v], 4), p += 4;
        if (g.hasTexCoords) std::memcpy(p, &g.texCoords[size_t(v) * 2], 8), p += 8;
        if (g.extraStride) std::memcpy(p, &g.extraData[size_t(v) * g.extraStride], g.extraStride);
    }
    mesh->UnlockVertexBuffer();

    void* ib = nullptr;
    if (FAILED(hr = mesh->LockIndexBuffer(0, &ib))) return hr;
    // The mesh's own options decide the index width. When 32-bit was not asked for, nv is at most
    // 0xFFFF, so every index below nv fits a WORD.
    if (mesh->GetOptions() & D3DXMESH_32BIT)
        std::memcpy(ib, g.indices.data(), g.indices.size() * 4);
    else
        for (size_t i = 0; i < g.indices.size(); ++i) static_cast<WORD*>(ib)[i] = WORD(g.indices[i]);
    mesh->UnlockIndexBuffer();

    DWORD* attributes = nullptr;
    if (FAILED(hr = mesh->LockAttributeBuffer(0, &attributes))) return hr;
    // One DWORD material index per triangle, from Geometry::attributes.
    std::memcpy(attributes, g.attributes.data(), g.attributes.size() * 4);
    mesh->UnlockAttributeBuffer();
    return S_OK;
}

// Adjacency over the mesh's own 32-bit indices, so that the geometry's copy of them can
// serve as the work memory; a 16-bit mesh is small and works from the geometry.
HRESULT adjacencyOf(ID3DXMesh* mesh, xfile::Geometry& g, uint32_t* adjacency) {
    // A 16-bit mesh cannot lend 32-bit indices, so adjacency is computed from g.indices with its
    // own scratch vector.
    if (!(mesh->GetOptions() & D3DXMESH_32BIT)) {
        xfile::computeAdjacency(g, adjacency);
        return S_OK;
    }
    void* indices = nullptr;
    HRESULT hr = mesh->LockIndexBuffer(D3DLOCK_READONLY, &indices);
    if (FAILED(hr)) return hr;
    size_t triangles = g.triangleCount();
    // g.indices is moved out to serve as scratch memory, which leaves it empty. This has to come
    // after createMesh has copied the indices into the mesh.
    std::vector<uint32_t> scratch = std::move(g.indices);
    xfile::computeAdjacency(static_cast<const uint32_t*>(indices), triangles, g.pointReps, adjacency, scratch);
    mesh->UnlockIndexBuffer();
    return S_OK;
}

D3DCOLORVALUE colour(const float* c, float alpha) { return D3DCOLORVALUE{c[0], c[1], c[2], alpha}; }

// A buffer's size, counted in 64 bits: what a DWORD cannot hold is more than the buffer can be.
HRESULT createBuffer(uint64_t bytes, ID3DXBuffer** out) {
    // Anything above 32 bits exceeds what D3DXCreateBuffer's DWORD size can hold.
    if (bytes > 0xFFFFFFFFu) return E_OUTOFMEMORY;
    return D3DXCreateBuffer(DWORD(bytes), out);
}

// Materials that share one texture name (references to one material) point at one copy of it.
HRESULT materialsBuffer(const std::vector<xfile::Material>& list, ID3DXBuffer** out) {
    // Keyed by SharedText identity, so materials that share one text get a single copy of the
    // name. Equal texts made apart get separate copies. Example: three materials, two sharing one
    // 5-character name and one with another 5-character name, give nameBytes = 6 + 6 = 12.
    std::unordered_map<const void*, size_t> nameOffset;  // from the names' start
    uint64_t nameBytes = 0;
    for (const xfile::Material& m : list)
        if (m.hasTexture && nameOffset.emplace(m.textureFilename.identity(), nameBytes).second)
            nameBytes += uint64_t(m.textureFilename.size()) + 1;
    HRESULT hr = createBuffer(uint64_t(list.size()) * sizeof(D3DXMATERIAL) + nameBytes, out);
    if (FAILED(hr)) return hr;
    auto* materials = static_cast<D3DXMATERIAL*>((*out)->GetBufferPointer());
    // The names follow directly after the D3DXMATERIAL array in the same buffer.
    char* names = reinterpret_cast<char*>(materials + list.size());
    for (size_t i = 0; i < list.size(); ++i) {
        const xfile::Material& m = list[i];
        D3DMATERIAL9& d = materials[i].MatD3D;
        d.Diffuse = colour(m.faceColor, m.faceColor[3]);
        d.Ambient = D3DCOLORVALUE{0, 0, 0, 0};
        d.Specular = colour(m.specular, 1.0f);
        d.Emissive = colour(m.emissive, 1.0f);
        d.Power = m.power;
        materials[i].pTextureFilename = nullptr;
        if (m.hasTexture) {
            // Materials that share a name write the same bytes to the same place.
            char* name = names + nameOffset[m.textureFilename.identity()];
            std::memcpy(name, m.textureFilename.c_str(), m.textureFilename.size() + 1);
            materials[i].pTextureFilename = name;
        }
    }
    return S_OK;
}

template <class T>
void release(T*& p) {
    if (p) p->Release();
    p = nullptr;
}

// What a load gives out, released unless handed over whole.
struct LoadedObjects {
    ID3DXMesh* mesh = nullptr;
    ID3DXBuffer *adjacency = nullptr, *materials = nullptr, *effects = nullptr;
    // The destructor releases whatever the struct still holds, so every early return frees all
    // partly built objects.
    ~LoadedObjects() { release(mesh), release(adjacency), release(materials), release(effects); }
};

}  // namespace
}  // namespace d3dxfile

namespace d3dxfile {
namespace {

HRESULT loadMesh(const uint8_t* bytes, size_t size, DWORD options, IDirect3DDevice9* device, LPD3DXBUFFER* ppAdjacency,
                 LPD3DXBUFFER* ppMaterials, LPD3DXBUFFER* ppEffectInstances, DWORD* pNumMaterials, LPD3DXMESH* ppMesh) {
    xfile::Scene scene;
    xfile::Geometry g;
    HRESULT hr = resultOf(xfile::readScene(bytes, size, scene));
    if (SUCCEEDED(hr)) hr = resultOf(xfile::buildGeometry(std::move(scene), g));
    if (FAILED(hr)) return hr;
    // Drops whatever the moved-from scene still holds before any device objects are made.
    scene = xfile::Scene();

    LoadedObjects o;
    // The mesh is created before adjacency because adjacencyOf may take g.indices away.
    hr = createMesh(g, options, device, &o.mesh);
    if (SUCCEEDED(hr) && ppAdjacency) {
        // Three DWORD neighbour entries per triangle.
        hr = createBuffer(uint64_t(g.triangleCount()) * 3 * 4, &o.adjacency);
        if (SUCCEEDED(hr)) hr = adjacencyOf(o.mesh, g, static_cast<uint32_t*>(o.adjacency->GetBufferPointer()));
    }
    if (SUCCEEDED(hr) && ppMaterials) hr = materialsBuffer(g.materials, &o.materials);
    if (SUCCEEDED(hr) && ppEffectInstances)
        hr = createBuffer(uint64_t(g.materials.size()) * sizeof(D3DXEFFECTINSTANCE), &o.effects);
    if (FAILED(hr)) return hr;
    // std::exchange hands each object over and nulls the member, so the destructor no longer
    // releases it.
    if (ppAdjacency) *ppAdjacency = std::exchange(o.adjacency, nullptr);
    if (ppMaterials) *ppMaterials = std::exchange(o.materials, nullptr);
    if (ppEffectInstances) *ppEffectInstances = std::exchange(o.effects, nullptr);
    if (pNumMaterials) *pNumMaterials = DWORD(g.materials.size());
    *ppMesh = std::exchange(o.mesh, nullptr);
    return S_OK;
}

}  // namespace
}  // namespace d3dxfile

HRESULT WINAPI D3DXLoadMeshFromXInMemory(LPCVOID Memory, DWORD SizeOfMemory, DWORD Options, LPDIRECT3DDEVICE9 pD3DDevice,
                                         LPD3DXBUFFER* ppAdjacency, LPD3DXBUFFER* ppMaterials,
                                         LPD3DXBUFFER* ppEffectInstances, DWORD* pNumMaterials, LPD3DXMESH* ppMesh) {
    // *ppMesh is cleared before any load work, so a failure below leaves it null.
    if (!Memory || !ppMesh) return d3dxfile::kInvalidCall;
    *ppMesh = nullptr;
    return d3dx::outOfMemoryAsResult([&] {
        return d3dxfile::loadMesh(static_cast<const uint8_t*>(Memory), SizeOfMemory, Options, pD3DDevice, ppAdjacency,
                                  ppMaterials, ppEffectInstances, pNumMaterials, ppMesh);
    });
}

HRESULT WINAPI D3DXLoadMeshFromXA(LPCSTR pFilename, DWORD Options, LPDIRECT3DDEVICE9 pD3DDevice,
                                  LPD3DXBUFFER* ppAdjacency, LPD3DXBUFFER* ppMaterials, LPD3DXBUFFER* ppEffectInstances,
                                  DWORD* pNumMaterials, LPD3DXMESH* ppMesh) {
    if (!pFilename || !ppMesh) return d3dxfile::kInvalidCall;
    *ppMesh = nullptr;
    // An empty name is reported as invalid data, not as an invalid call.
    if (!*pFilename) return d3dxfile::kInvalidData;
    xfile::MappedFile file;
    if (!file.open(d3dxfile::hostPath(pFilename).c_str())) return d3dxfile::kInvalidData;
    HRESULT hr = d3dx::outOfMemoryAsResult([&] {
        return d3dxfile::loadMesh(file.data(), file.size(), Options, pD3DDevice, ppAdjacency, ppMaterials,
                                  ppEffectInstances, pNumMaterials, ppMesh);
    });
    // This check runs only after a successful load. Every object handed out is released and nulled
    // again, and the material count is set to 0.
    if (SUCCEEDED(hr) && file.cutShort()) {
        // Another program cut the file short while it was read: what was read is not the file.
        auto drop = [](auto** object) {
            if (object && *object) (*object)->Release(), *object = nullptr;
        };
        drop(ppMesh);
        drop(ppAdjacency);
        drop(ppMaterials);
        drop(ppEffectInstances);
        if (pNumMaterials) *pNumMaterials = 0;
        return d3dxfile::kInvalidData;
    }
    return hr;
}
