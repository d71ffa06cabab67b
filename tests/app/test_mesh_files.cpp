/*
 * Helpers that write meshes for tests and read them back, in two formats. .x files go through D3DX
 * on a given device; 3ds files go through the program's Model3dsFile, which works on the global
 * theModel and currentObject. TestMesh and Model3ds carry flat arrays: 3 floats per position, 2
 * per texture coordinate and 3 indices per face. The 3ds pair puts one object record into
 * theModel, runs the writer or reader, copies out, frees the record's arrays, and leaves
 * theModel.objects empty and currentObject null.
 */
#include "test_mesh_files.h"

#include <algorithm>
#include <cstring>

#include "MeshVertexLayout.h"
#include "Model3dsFile.h"
#include "ModelRecord.h"

// One triangle at z = 5 with corners (0,0), (2,0) and (0,4), and one material naming texture.
// texCoords is stored as given, without checking its length.
TestMesh triangleMesh(const std::vector<float>& texCoords, const std::string& texture) {
    TestMesh mesh;
    mesh.positions = {0, 0, 5, 2, 0, 5, 0, 4, 5};
    mesh.texCoords = texCoords;
    mesh.faces = {0, 1, 2};
    mesh.textures = {texture};
    return mesh;
}

HRESULT writeMeshX(IDirect3DDevice9* device, const std::string& path, const TestMesh& source) {
    // Counts come from the flat arrays, so trailing values that do not fill a whole vertex or face
    // are ignored.
    const DWORD vertexCount = static_cast<DWORD>(source.positions.size() / 3);
    const DWORD faceCount = static_cast<DWORD>(source.faces.size() / 3);
    ID3DXMesh* mesh = nullptr;
    HRESULT result = D3DXCreateMeshFVF(faceCount, vertexCount, D3DXMESH_SYSTEMMEM, source.fvf, device, &mesh);
    if (FAILED(result)) return result;
    MeshVertexLayout layout;
    MeshVertexLayout::describe(mesh, &layout);
    void* vertices = nullptr;
    mesh->LockVertexBuffer(0, &vertices);
    for (DWORD k = 0; k < vertexCount; ++k) {
        std::memcpy(layout.position(vertices, k), &source.positions[3 * k], 3 * sizeof(float));
        // A coordinate pair is copied only when it exists. With 4 values, only vertices 0 and 1
        // get texture coordinates written.
        if (layout.hasTexCoord() && 2 * k + 1 < source.texCoords.size())
            std::memcpy(layout.texCoord(vertices, k), &source.texCoords[2 * k], 2 * sizeof(float));
    }
    mesh->UnlockVertexBuffer();
    WORD* indices = nullptr;
    mesh->LockIndexBuffer(0, reinterpret_cast<void**>(&indices));
    for (size_t i = 0; i < source.faces.size(); ++i) indices[i] = static_cast<WORD>(source.faces[i]);
    mesh->UnlockIndexBuffer();
    DWORD* attributes = nullptr;
    mesh->LockAttributeBuffer(0, &attributes);
    // With no attributes every face uses material 0; otherwise there must be one entry per face.
    for (DWORD f = 0; f < faceCount; ++f) attributes[f] = source.attributes.empty() ? 0 : source.attributes[f];
    mesh->UnlockAttributeBuffer();
    // Normals are computed after the indices are in place, since they come from the faces.
    if (source.fvf & D3DFVF_NORMAL) D3DXComputeNormals(mesh, nullptr);

    std::vector<D3DXMATERIAL> materials(source.textures.size());
    for (size_t i = 0; i < materials.size(); ++i) {
        materials[i] = D3DXMATERIAL();
        // Diffuse becomes (0.5, 0.5, 0, 1); blue stays zero from the value-initialised material.
        materials[i].MatD3D.Diffuse.r = materials[i].MatD3D.Diffuse.g = 0.5f;
        materials[i].MatD3D.Diffuse.a = 1.0f;
        materials[i].MatD3D.Power = source.specularPower;
        // An empty name becomes a null filename, so the saved material has no texture.
        materials[i].pTextureFilename =
            source.textures[i].empty() ? nullptr : const_cast<char*>(source.textures[i].c_str());
    }
    result = D3DXSaveMeshToXA(path.c_str(), mesh, nullptr, materials.data(), nullptr,
                              static_cast<DWORD>(materials.size()), D3DXF_FILEFORMAT_BINARY);
    mesh->Release();
    return result;
}

LoadedX readMeshX(IDirect3DDevice9* device, const std::string& path) {
    LoadedX loaded;
    ID3DXMesh* mesh = nullptr;
    ID3DXBuffer* materials = nullptr;
    DWORD count = 0;
    loaded.result = D3DXLoadMeshFromXA(path.c_str(), D3DXMESH_SYSTEMMEM, device, nullptr, &materials, nullptr, &count, &mesh);
    // On a failed load only result is set; a mesh without texture coordinates gives an empty
    // texCoords list.
    if (FAILED(loaded.result)) return loaded;
    MeshVertexLayout layout;
    MeshVertexLayout::describe(mesh, &layout);
    void* vertices = nullptr;
    mesh->LockVertexBuffer(D3DLOCK_READONLY, &vertices);
    for (DWORD k = 0; layout.hasTexCoord() && k < mesh->GetNumVertices(); ++k) {
        const float* uv = layout.texCoord(vertices, k);
        loaded.texCoords.push_back(uv[0]);
        loaded.texCoords.push_back(uv[1]);
    }
    mesh->UnlockVertexBuffer();
    const D3DXMATERIAL* entries = materials ? static_cast<const D3DXMATERIAL*>(materials->GetBufferPointer()) : nullptr;
    for (DWORD i = 0; entries && i < count; ++i) {
        loaded.materials.push_back(entries[i].MatD3D);
        loaded.textures.push_back(entries[i].pTextureFilename ? entries[i].pTextureFilename : "");
    }
    if (materials) materials->Release();
    mesh->Release();
    return loaded;
}

bool writeModel3ds(const std::string& path, const Model3ds& model) {
    ObjectRecord record;
    record.vertexCount = static_cast<int32_t>(model.positions.size() / 3);
    record.faceCount = static_cast<int32_t>(model.faces.size() / 3);
    record.uvCount = static_cast<int32_t>(model.texCoords.size() / 2);
    // Each array is sized from the model's flat data plus one element, and the element counts are
    // set above from the same data.
    record.vertices = new float[model.positions.size() + 1];
    std::copy(model.positions.begin(), model.positions.end(), record.vertices);
    record.faces = new uint32_t[model.faces.size() + 1];
    std::copy(model.faces.begin(), model.faces.end(), record.faces);
    record.uvs = new float[model.texCoords.size() + 1];
    std::copy(model.texCoords.begin(), model.texCoords.end(), record.uvs);
    record.materialCount = 1;
    // strncpy copies at most one byte less than the field.
    std::strncpy(record.materials[0].textureFile, model.texture.c_str(), sizeof(record.materials[0].textureFile) - 1);
    theModel.objects.push_back(record);
    Model3dsFile writer;
    bool written = writer.openOutput(path.c_str()) && writer.save() == 0;
    // closeOutput comes first, so it runs even when opening or saving failed.
    written = writer.closeOutput() && written;
    freeObjectArrays(theModel.objects.front());
    theModel.objects.clear();
    currentObject = nullptr;
    return written;
}

Model3ds readModel3ds(const std::string& path) {
    Model3ds model;
    theModel.objects.push_back(ObjectRecord());
    // The reader fills the record that currentObject points at, so the record must be in place
    // before load.
    currentObject = &theModel.objects.front();
    Model3dsFile reader;
    if (reader.openInput(path.c_str())) {
        reader.load();
        // damaged is set only when the file opened.
        model.damaged = reader.lastLoadDamaged();
    }
    const ObjectRecord& record = theModel.objects.front();
    if (record.vertices) model.positions.assign(record.vertices, record.vertices + 3 * record.vertexCount);
    if (record.uvs) model.texCoords.assign(record.uvs, record.uvs + 2 * record.uvCount);
    if (record.faces) model.faces.assign(record.faces, record.faces + 3 * record.faceCount);
    // The texture name comes from the last material read.
    if (record.materialCount > 0) model.texture = record.materials[record.materialCount - 1].textureFile;
    freeObjectArrays(theModel.objects.front());
    theModel.objects.clear();
    currentObject = nullptr;
    return model;
}
