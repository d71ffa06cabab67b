/*
 * Finds, in stream 0 of a vertex declaration, the offsets of the position, normal and two-float
 * elements and a stride. The mesh overload reads the mesh's declaration through the declaration
 * overload, then replaces the computed stride with the mesh's own bytes per vertex.
 */
#include "MeshVertexLayout.h"

namespace {

// Matches the declaration end marker; the type field is not compared.
bool IsEnd(const D3DVERTEXELEMENT9& element) {
    return element.Stream == 0xFF && element.Offset == 0 && element.Method == 0 && element.Usage == 0 &&
           element.UsageIndex == 0;
}

}  // namespace

UINT DeclarationTypeSize(BYTE type) {
    static const UINT kSizes[] = {4, 8, 12, 16, 4, 4, 4, 8, 4, 4, 8, 4, 8, 4, 4, 4, 8};
    // Types past the table give 0, so they never extend the stride.
    return type < sizeof(kSizes) / sizeof(kSizes[0]) ? kSizes[type] : 0;
}

bool MeshVertexLayout::describe(ID3DXBaseMesh* mesh, MeshVertexLayout* layout) {
    if (!mesh || !layout) return false;
    D3DVERTEXELEMENT9 declaration[MAX_FVF_DECL_SIZE];
    if (FAILED(mesh->GetDeclaration(declaration))) return false;
    if (!describe(declaration, layout)) return false;
    layout->stride = mesh->GetNumBytesPerVertex();
    return true;
}

bool MeshVertexLayout::describe(const D3DVERTEXELEMENT9* declaration, MeshVertexLayout* layout) {
    if (!declaration || !layout) return false;
    *layout = MeshVertexLayout();
    UINT end = 0;
    // The walk stops at the end marker or after MAX_FVF_DECL_SIZE entries.
    for (int i = 0; i < MAX_FVF_DECL_SIZE && !IsEnd(declaration[i]); ++i) {
        const D3DVERTEXELEMENT9& element = declaration[i];
        if (element.Stream != 0) continue;
        const UINT size = DeclarationTypeSize(element.Type);
        // The stride is the farthest element end, e.g. an element at offset 12 of size 12 makes it
        // 24.
        if (element.Offset + size > end) end = element.Offset + size;
        if (element.Usage == D3DDECLUSAGE_POSITION && element.UsageIndex == 0 && element.Type == D3DDECLTYPE_FLOAT3)
            layout->positionOffset = element.Offset;
        if (element.Usage == D3DDECLUSAGE_NORMAL && element.UsageIndex == 0 && element.Type == D3DDECLTYPE_FLOAT3)
            layout->normalOffset = element.Offset;
        // The points are read from the last two-float element, as the loading walk does.
        if (element.Type == D3DDECLTYPE_FLOAT2) layout->texCoordOffset = element.Offset;
    }
    layout->stride = end;
    // Fails unless a three-float position at usage index 0 set a non-negative offset.
    return layout->positionOffset >= 0;
}
