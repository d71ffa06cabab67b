// The displayed mesh's materials and textures: every material is drawn in the
// grey one, textured with the image its file or the user names, and saved with
// the colours its file gave it.
#include <cstring>
#include <iterator>
#include <new>
#include <string>
#include <vector>

#include "BitmapHolder.h"
#include "FileIdentity.h"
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

// The file a texture of this name is read from. A name the view refuses for its
// length stays apart from the file it would name: another spelling of it is read.
std::string TextureFileOf(const char* name) {
    if (!FitsImageFileName(name)) return std::string("name ") + name;
    char path[512];
    LocateMediaFile(path, sizeof(path), name);
    return FileIdentityOf(path[0] ? path : name);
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
    if (meshMaterials[i].pTextureFilename) {
        // Its texture is no longer one later materials may share.
        for (auto it = materialOfTextureFile.begin(); it != materialOfTextureFile.end();)
            it = it->second == i ? materialOfTextureFile.erase(it) : std::next(it);
    }
    delete[] meshMaterials[i].pTextureFilename;
    meshMaterials[i].pTextureFilename = CopyTextureName(name);
    releaseAndClear(textures[i]);
    const char* kept = meshMaterials[i].pTextureFilename;
    if (!kept) return;
    // An image file is read once however many materials name it, however they
    // write its name: they share its texture (or its failure), one reference each.
    const std::string file = TextureFileOf(kept);
    const auto earlier = materialOfTextureFile.find(file);
    if (earlier != materialOfTextureFile.end()) {
        textures[i] = textures[earlier->second];
        if (textures[i]) textures[i]->AddRef();
        return;
    }
    materialOfTextureFile.emplace(file, i);
    if (FAILED(LoadTexture(device, kept, &textures[i]))) textures[i] = nullptr;
}

void CMyD3DApplication::FreeMaterialArrays() {
    materialOfTextureFile.clear();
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
