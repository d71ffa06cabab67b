// The displayed mesh's materials and textures: every material is drawn in the
// grey one, textured with the image its file or the user names, and saved with
// the colours its file gave it.
#include <cstring>
#include <new>
#include <vector>

#include "BitmapHolder.h"
#include "InterfaceRelease.h"
#include "MediaFiles.h"
#include "MyD3DApplication.h"
#include "ProcessOptions.h"
#include "TextHolder.h"

namespace {

// A texture name from a file is kept no longer than a name the program can hold.
const size_t kMaxTextureNameLength = TextHolder::kCapacity - 1;

D3DMATERIAL9 DefaultGreyMaterial() {
    D3DMATERIAL9 material = {};  // the specular power stays 0: it is never set
    material.Diffuse.r = material.Diffuse.g = material.Diffuse.b = 0.6941f;
    material.Ambient.a = 1.0f;
    material.Specular.r = material.Specular.g = material.Specular.b = material.Specular.a = 1.0f;
    material.Emissive.a = 1.0f;
    return material;
}

char* CopyTextureName(const char* name) {
    size_t length = 0;
    while (length < kMaxTextureNameLength && name[length]) ++length;
    char* copy = new (std::nothrow) char[length + 1];
    if (!copy) return nullptr;
    std::memcpy(copy, name, length);
    copy[length] = 0;
    return copy;
}

}  // namespace

HRESULT CMyD3DApplication::LoadTexture(IDirect3DDevice9* targetDevice, const char* name, IDirect3DTexture9** texture) {
    // The view shows no image the pane would refuse for its name.
    if (!FitsImageFileName(name)) return E_FAIL;
    char path[512];
    LocateMediaFile(path, sizeof(path), name);
    return D3DXCreateTextureFromFileA(targetDevice, path, texture);
}

HRESULT CMyD3DApplication::AllocateMaterialArrays(DWORD count) {
    FreeMaterialArrays();
    meshMaterials = new (std::nothrow) D3DXMATERIAL[count];
    materials = new (std::nothrow) D3DMATERIAL9[count];
    textures = new (std::nothrow) IDirect3DTexture9*[count]();
    if (!meshMaterials || !materials || !textures) {
        deleteArrayAndClear(meshMaterials);
        deleteArrayAndClear(materials);
        deleteArrayAndClear(textures);
        materialCount = 0;
        return E_OUTOFMEMORY;
    }
    materialCount = count;
    for (DWORD i = 0; i < count; ++i) {
        meshMaterials[i].MatD3D = DefaultGreyMaterial();
        meshMaterials[i].pTextureFilename = nullptr;
        materials[i] = meshMaterials[i].MatD3D;
        materials[i].Ambient = materials[i].Diffuse;
    }
    return S_OK;
}

void CMyD3DApplication::SetMaterialTexture(DWORD i, const char* name) {
    if (i >= materialCount || !name) return;
    delete[] meshMaterials[i].pTextureFilename;
    meshMaterials[i].pTextureFilename = CopyTextureName(name);
    releaseAndClear(textures[i]);
    const char* kept = meshMaterials[i].pTextureFilename;
    if (!kept) return;
    // An image is read once however many materials name it: they share its texture
    // (or its failure), one reference each.
    const auto earlier = materialOfTextureName.find(kept);
    const char* earlierName = earlier != materialOfTextureName.end() && earlier->second != i
                                  ? meshMaterials[earlier->second].pTextureFilename
                                  : nullptr;
    if (earlierName && std::strcmp(earlierName, kept) == 0) {
        textures[i] = textures[earlier->second];
        if (textures[i]) textures[i]->AddRef();
        return;
    }
    materialOfTextureName[kept] = i;
    if (FAILED(LoadTexture(device, kept, &textures[i]))) textures[i] = nullptr;
}

void CMyD3DApplication::FreeMaterialArrays() {
    materialOfTextureName.clear();
    if (textures) {
        for (DWORD i = 0; i < materialCount; ++i) releaseAndClear(textures[i]);
    }
    deleteArrayAndClear(textures);
    deleteArrayAndClear(materials);
    if (meshMaterials) {
        for (DWORD i = 0; i < materialCount; ++i) {
            deleteArrayAndClear(meshMaterials[i].pTextureFilename);
        }
    }
    deleteArrayAndClear(meshMaterials);
}

void CMyD3DApplication::ApplyBitmapTexture() {
    const DWORD count = materialCount;
    // The colours to save stay the mesh's own; only the texture changes.
    std::vector<D3DMATERIAL9> saved;
    for (DWORD i = 0; meshMaterials && i < count; ++i) saved.push_back(meshMaterials[i].MatD3D);
    if (FAILED(AllocateMaterialArrays(count))) return;
    for (DWORD i = 0; i < saved.size(); ++i) meshMaterials[i].MatD3D = saved[i];
    const char* name = textureFileName.get();
    if (!name || !name[0]) return;
    for (DWORD i = 0; i < count; ++i) SetMaterialTexture(i, name);
}
