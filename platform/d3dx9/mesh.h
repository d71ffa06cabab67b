// The ID3DXMesh implementation: vertex and index buffers made on the mesh's device (or in
// memory when it has none), an attribute per face and an optional attribute table.
#pragma once
#include <stdint.h>
#include <memory>
#include <vector>

#include "attribute_index.h"
#include "com_object.h"
#include "d3dx9mesh.h"

namespace d3dx {

struct OptimizeScratch;
struct OptimizePlan;
struct AttributeGroup;

class Mesh final : public ComObject<ID3DXMesh> {
public:
    static HRESULT create(DWORD faceCount, DWORD vertexCount, DWORD options, const D3DVERTEXELEMENT9* declaration,
                          IDirect3DDevice9* device, Mesh** out);

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** object) override {
        return answer(riid, object, {&IID_ID3DXBaseMesh, &IID_ID3DXMesh});
    }

    // ID3DXBaseMesh
    HRESULT STDMETHODCALLTYPE DrawSubset(DWORD AttribId) override;
    DWORD STDMETHODCALLTYPE GetNumFaces() override { return faceCount_; }
    DWORD STDMETHODCALLTYPE GetNumVertices() override { return vertexCount_; }
    DWORD STDMETHODCALLTYPE GetFVF() override { return fvf_; }
    HRESULT STDMETHODCALLTYPE GetDeclaration(D3DVERTEXELEMENT9 Declaration[MAX_FVF_DECL_SIZE]) override;
    DWORD STDMETHODCALLTYPE GetNumBytesPerVertex() override { return vertexSize_; }
    DWORD STDMETHODCALLTYPE GetOptions() override { return options_; }
    HRESULT STDMETHODCALLTYPE GetDevice(LPDIRECT3DDEVICE9* ppDevice) override;
    HRESULT STDMETHODCALLTYPE CloneMeshFVF(DWORD Options, DWORD FVF, LPDIRECT3DDEVICE9 pD3DDevice,
                                           LPD3DXMESH* ppCloneMesh) override;
    HRESULT STDMETHODCALLTYPE CloneMesh(DWORD Options, const D3DVERTEXELEMENT9* pDeclaration,
                                        LPDIRECT3DDEVICE9 pD3DDevice, LPD3DXMESH* ppCloneMesh) override;
    HRESULT STDMETHODCALLTYPE GetVertexBuffer(LPDIRECT3DVERTEXBUFFER9* ppVB) override;
    HRESULT STDMETHODCALLTYPE GetIndexBuffer(LPDIRECT3DINDEXBUFFER9* ppIB) override;
    HRESULT STDMETHODCALLTYPE LockVertexBuffer(DWORD Flags, LPVOID* ppData) override;
    HRESULT STDMETHODCALLTYPE UnlockVertexBuffer() override;
    HRESULT STDMETHODCALLTYPE LockIndexBuffer(DWORD Flags, LPVOID* ppData) override;
    HRESULT STDMETHODCALLTYPE UnlockIndexBuffer() override;
    HRESULT STDMETHODCALLTYPE GetAttributeTable(D3DXATTRIBUTERANGE* pAttribTable, DWORD* pAttribTableSize) override;
    HRESULT STDMETHODCALLTYPE ConvertPointRepsToAdjacency(const DWORD* pPRep, DWORD* pAdjacency) override;
    HRESULT STDMETHODCALLTYPE ConvertAdjacencyToPointReps(const DWORD* pAdjacency, DWORD* pPRep) override;
    HRESULT STDMETHODCALLTYPE GenerateAdjacency(FLOAT Epsilon, DWORD* pAdjacency) override;
    HRESULT STDMETHODCALLTYPE UpdateSemantics(D3DVERTEXELEMENT9 Declaration[MAX_FVF_DECL_SIZE]) override;

    // ID3DXMesh
    HRESULT STDMETHODCALLTYPE LockAttributeBuffer(DWORD Flags, DWORD** ppData) override;
    HRESULT STDMETHODCALLTYPE UnlockAttributeBuffer() override;
    HRESULT STDMETHODCALLTYPE Optimize(DWORD Flags, const DWORD* pAdjacencyIn, DWORD* pAdjacencyOut, DWORD* pFaceRemap,
                                       LPD3DXBUFFER* ppVertexRemap, LPD3DXMESH* ppOptMesh) override;
    HRESULT STDMETHODCALLTYPE OptimizeInplace(DWORD Flags, const DWORD* pAdjacencyIn, DWORD* pAdjacencyOut,
                                              DWORD* pFaceRemap, LPD3DXBUFFER* ppVertexRemap) override;
    HRESULT STDMETHODCALLTYPE SetAttributeTable(const D3DXATTRIBUTERANGE* pAttribTable,
                                                DWORD cAttribTableSize) override;

    // Takes over the other mesh's buffers, counts, attributes and table (in-place operations).
    void adopt(Mesh& other);

    // The indices (three per face, widened to 32 bits) of the faces carrying the attribute, in
    // face order.
    HRESULT subsetIndices(DWORD attribute, std::vector<uint32_t>* indices);

private:
    Mesh() = default;
    ~Mesh() override;
    Mesh(const Mesh&) = delete;
    Mesh& operator=(const Mesh&) = delete;

    // A new mesh in this mesh's vertex layout.
    HRESULT createSameLayout(DWORD faceCount, DWORD vertexCount, DWORD options, IDirect3DDevice9* device,
                             Mesh** out) const;
    // The vertex layout, shared by the copies and sorted copies made from one mesh.
    struct Layout {
        D3DVERTEXELEMENT9 elements[MAX_FVF_DECL_SIZE];
    };
    static std::shared_ptr<const Layout> copyLayout(const D3DVERTEXELEMENT9* declaration, UINT length);
    static HRESULT createInLayout(DWORD faceCount, DWORD vertexCount, DWORD options,
                                  std::shared_ptr<const Layout> layout, const DWORD* knownFvf,
                                  IDirect3DDevice9* device, Mesh** out);
    const D3DVERTEXELEMENT9* declaration() const { return layout_->elements; }
    // A null `out` optimises this mesh itself.
    HRESULT optimizeInto(DWORD flags, DWORD options, const DWORD* adjacencyIn, DWORD* adjacencyOut, DWORD* faceRemap,
                         LPD3DXBUFFER* vertexRemap, Mesh** out);
    HRESULT fillFromPlan(DWORD flags, DWORD options, const DWORD* adjacencyIn, DWORD* adjacencyOut, DWORD* faceRemap,
                         LPD3DXBUFFER* vertexRemap, OptimizeScratch& scratch, Mesh** out);
    bool leavesAllInPlace(const OptimizePlan& plan) const;
    static bool sortsOnlyByAttribute(DWORD flags);
    HRESULT tableOfSortedFaces(DWORD* faceRemap, LPD3DXBUFFER* vertexRemap, std::vector<AttributeGroup>& groups,
                               bool* done);
    void takeAttributeTable(const std::vector<AttributeGroup>& groups);
    HRESULT copyByPlan(const OptimizePlan& plan, DWORD options, Mesh* result);

    IDirect3DDevice9* device_ = nullptr;
    DWORD options_ = 0;
    DWORD fvf_ = 0;  // 0 when the declaration has no FVF
    std::shared_ptr<const Layout> layout_;
    DWORD vertexSize_ = 0;
    DWORD faceCount_ = 0;
    DWORD vertexCount_ = 0;
    IDirect3DVertexBuffer9* vertexBuffer_ = nullptr;
    IDirect3DIndexBuffer9* indexBuffer_ = nullptr;
    IDirect3DVertexDeclaration9* deviceDeclaration_ = nullptr;  // made when first drawn without an FVF
    std::vector<DWORD> attributes_;
    std::vector<D3DXATTRIBUTERANGE> attributeTable_;
    bool attributesWritable_ = false;
    AttributeIndex attributeIndex_;
};

}  // namespace d3dx
