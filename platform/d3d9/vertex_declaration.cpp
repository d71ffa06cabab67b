#include "d3d9/vertex_declaration.h"

#include <new>

namespace plat::d3d9 {

HRESULT VertexDeclaration::create(IDirect3DDevice9* device, const D3DVERTEXELEMENT9* elements,
                                  VertexDeclaration** out) {
    if (!elements || !out) return D3DERR_INVALIDCALL;
    Elements list;
    for (const D3DVERTEXELEMENT9* e = elements; e->Stream != 0xFF; ++e) {
        if (list.size() >= MAXD3DDECLLENGTH || e->Stream >= 16 || e->Type >= D3DDECLTYPE_UNUSED ||
            e->Usage > MAXD3DDECLUSAGE || e->UsageIndex > MAXD3DDECLUSAGEINDEX || (e->Offset & 3) != 0)
            return D3DERR_INVALIDCALL;
        for (const D3DVERTEXELEMENT9& seen : list)
            if (seen.Usage == e->Usage && seen.UsageIndex == e->UsageIndex) return D3DERR_INVALIDCALL;
        list.push_back(*e);
    }
    *out = new (std::nothrow) VertexDeclaration(device, std::move(list), true);
    return *out ? D3D_OK : E_OUTOFMEMORY;
}

VertexDeclaration* VertexDeclaration::createForFvf(IDirect3DDevice9* device, DWORD fvf) {
    Elements elements;
    if (!elementsFromFvf(fvf, &elements)) return nullptr;
    VertexDeclaration* declaration = new (std::nothrow) VertexDeclaration(device, std::move(elements), false);
    if (declaration) declaration->fvf_ = fvf;
    return declaration;
}

VertexDeclaration::VertexDeclaration(IDirect3DDevice9* device, Elements elements, bool counted)
    : DeviceChild(device, counted),
      elements_(std::move(elements)),
      layout_(makeVertexLayout(elements_)),
      fvf_(fvfFromElements(elements_)) {}

HRESULT VertexDeclaration::GetDeclaration(D3DVERTEXELEMENT9* elements, UINT* count) {
    if (!count) return D3DERR_INVALIDCALL;
    UINT total = static_cast<UINT>(elements_.size()) + 1;
    if (elements) {
        for (size_t i = 0; i < elements_.size(); ++i) elements[i] = elements_[i];
        elements[elements_.size()] = D3DVERTEXELEMENT9 D3DDECL_END();
    }
    *count = total;
    return D3D_OK;
}

}  // namespace plat::d3d9
