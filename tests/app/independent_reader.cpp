/*
 * Reads a mesh file with assimp when it was built in, with no post-processing. Each vertex
 * position is mapped to its first texture coordinate channel, and meshes without coordinates are
 * skipped. Of several vertices sharing a position, the last one read wins. Built without assimp,
 * every read fails with an error message.
 */
#include "independent_reader.h"

#ifdef MURRELIN_HAVE_ASSIMP
#include <assimp/Importer.hpp>
#include <assimp/postprocess.h>
#include <assimp/scene.h>

bool assimpAvailable() { return true; }

ReadBack readWithAssimp(const std::string& path) {
    ReadBack back;
    Assimp::Importer importer;
    const aiScene* scene = importer.ReadFile(path, 0);
    if (!scene) {
        back.error = importer.GetErrorString();
        return back;
    }
    for (unsigned m = 0; m < scene->mNumMeshes; ++m) {
        const aiMesh* mesh = scene->mMeshes[m];
        if (!mesh->HasTextureCoords(0)) continue;
        for (unsigned k = 0; k < mesh->mNumVertices; ++k) {
            const aiVector3D& p = mesh->mVertices[k];
            const aiVector3D& t = mesh->mTextureCoords[0][k];
            back.uvAt[{p.x, p.y, p.z}] = {t.x, t.y};
        }
    }
    back.read = true;
    return back;
}
#else
bool assimpAvailable() { return false; }

ReadBack readWithAssimp(const std::string&) {
    ReadBack back;
    back.error = "assimp is not installed";
    return back;
}
#endif
