// D3DXValidMesh: indices in range and adjacency that agrees with itself and with the faces.
#include <stdio.h>
#include <string.h>
#include <string>

#include "mesh_access.h"
#include "mesh_topology.h"
#include "out_of_memory.h"

namespace {

class Report {
public:
    void error(const std::string& line) {
        text_ += "Error: " + line + "\n";
        ++errors_;
    }
    void warning(const std::string& line) { text_ += "Warning: " + line + "\n"; }
    bool hasErrors() const { return errors_ > 0; }
    HRESULT hand(LPD3DXBUFFER* out) const {
        if (!out) return S_OK;
        *out = nullptr;
        if (text_.empty()) return S_OK;
        HRESULT hr = D3DXCreateBuffer((DWORD)text_.size() + 1, out);
        if (SUCCEEDED(hr)) memcpy((*out)->GetBufferPointer(), text_.c_str(), text_.size() + 1);
        return hr;
    }

private:
    std::string text_;
    int errors_ = 0;
};

std::string faceText(DWORD f) { return "face " + std::to_string(f); }

}  // namespace

// Degenerate faces are reported as warnings; the rest as errors, which fail the mesh with
// D3DXERR_INVALIDMESH.
namespace {

HRESULT validMesh(LPD3DXMESH pMeshIn, const DWORD* pAdjacency, LPD3DXBUFFER* ppErrorsAndWarnings) {
    if (ppErrorsAndWarnings) *ppErrorsAndWarnings = nullptr;
    if (!pMeshIn) return D3DERR_INVALIDCALL;
    std::vector<uint32_t> indices;
    HRESULT hr = d3dx::readIndices(pMeshIn, &indices);
    if (FAILED(hr)) return hr;
    DWORD faces = pMeshIn->GetNumFaces(), vertices = pMeshIn->GetNumVertices();
    Report report;
    for (DWORD f = 0; f < faces; ++f) {
        const uint32_t* v = &indices[3 * f];
        if (v[0] >= vertices || v[1] >= vertices || v[2] >= vertices) {
            report.error(faceText(f) + " uses a vertex beyond the " + std::to_string(vertices) + " of the mesh");
            continue;
        }
        if (v[0] == v[1] || v[1] == v[2] || v[0] == v[2]) report.warning(faceText(f) + " is degenerate");
    }
    if (pAdjacency) {
        for (DWORD f = 0; f < faces; ++f) {
            for (int k = 0; k < 3; ++k) {
                DWORD g = pAdjacency[3 * f + k];
                if (g == d3dx::kNoNeighbour) continue;
                if (g >= faces || g == f) {
                    report.error(faceText(f) + " has a neighbour out of range");
                    continue;
                }
                bool back = pAdjacency[3 * g] == f || pAdjacency[3 * g + 1] == f || pAdjacency[3 * g + 2] == f;
                if (!back) report.error(faceText(f) + " names " + faceText(g) + " as neighbour, but not the reverse");
            }
        }
    }
    HRESULT handed = report.hand(ppErrorsAndWarnings);
    if (report.hasErrors()) return D3DXERR_INVALIDMESH;
    return handed;
}

}  // namespace

HRESULT WINAPI D3DXValidMesh(LPD3DXMESH pMeshIn, const DWORD* pAdjacency, LPD3DXBUFFER* ppErrorsAndWarnings) {
    return d3dx::outOfMemoryAsResult([&] { return validMesh(pMeshIn, pAdjacency, ppErrorsAndWarnings); });
}
