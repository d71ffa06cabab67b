// IDirect3DVertexDeclaration9: the elements of a vertex, validated at creation.
#pragma once
#include "d3d9/device_child.h"
#include "d3d9/fvf.h"
#include "d3d9/vertex_layout.h"

namespace plat::d3d9 {

class VertexDeclaration final : public DeviceChild<IDirect3DVertexDeclaration9> {
public:
    static HRESULT create(IDirect3DDevice9* device, const D3DVERTEXELEMENT9* elements, VertexDeclaration** out);
    // The declaration SetFVF puts in place: the device keeps it bound and the
    // application counts on it only once GetVertexDeclaration hands it out.
    static VertexDeclaration* createForFvf(IDirect3DDevice9* device, DWORD fvf);

    STDMETHOD(GetDeclaration)(D3DVERTEXELEMENT9* elements, UINT* count) override;

    const Elements& elements() const { return elements_; }
    const VertexLayout& layout() const { return layout_; }
    DWORD equivalentFvf() const { return fvf_; }

protected:
    bool implements(REFIID riid) const override { return riid == IID_IDirect3DVertexDeclaration9; }

private:
    VertexDeclaration(IDirect3DDevice9* device, Elements elements, bool counted);
    ~VertexDeclaration() override = default;

    Elements elements_;
    VertexLayout layout_;
    DWORD fvf_;
};

}  // namespace plat::d3d9
