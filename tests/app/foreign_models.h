// .3ds files made and read by tools nobody here wrote: OBJ files written here
// and turned into .3ds by assimp's exporter, and .3ds files read by lib3ds.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace foreign {

struct ObjObject {
    std::string name;
    std::string material;          // "" for none
    std::vector<float> positions;  // x, y, z per vertex
    std::vector<float> texCoords;  // u, v per vertex, v from the bottom of the image
    std::vector<uint32_t> faces;   // three vertices of this object per face
};

// An OBJ file with its .mtl beside it; every material shows `texture`.
void writeObj(const std::string& path, const std::vector<ObjObject>& objects, const std::string& texture);

// A message saying what is missing, or "" when assimp can export.
std::string assimpMissing();
// `assimp export obj 3ds`: true when the .3ds file was written.
bool assimpExport(const std::string& obj, const std::string& model3ds);

// What lib3ds reads: every mesh in file order, joined as one, each mesh's
// faces offset by the points before it.
struct Lib3dsModel {
    bool loaded = false;
    std::vector<float> positions;
    std::vector<float> texCoords;  // as stored: v from the bottom
    std::vector<uint32_t> faces;
    std::vector<std::string> faceMaterials;  // one per face
    std::vector<std::string> materialNames;
    std::vector<std::string> textures;  // the texture map's file of each material
    size_t meshCount = 0;
};

// A message saying what is missing, or "" when lib3ds was linked in.
std::string lib3dsMissing();
Lib3dsModel readWithLib3ds(const std::string& path);

}  // namespace foreign
