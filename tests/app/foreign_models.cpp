/*
 * Makes .3ds test models with outside tools and reads them back with lib3ds. writeObj writes an
 * OBJ file and its .mtl, assimpExport runs the assimp command-line tool on them to produce the
 * .3ds, and readWithLib3ds flattens what lib3ds loads into one Lib3dsModel. Without lib3ds at
 * build time, lib3dsMissing returns a reason and readWithLib3ds returns an unloaded model, so
 * callers check the missing functions first.
 */
#include "foreign_models.h"

#include <cstdlib>
#include <fstream>

#ifdef MURRELIN_HAVE_LIB3DS
#include <lib3ds/file.h>
#include <lib3ds/material.h>
#include <lib3ds/mesh.h>
#endif

namespace foreign {

void writeObj(const std::string& path, const std::vector<ObjObject>& objects, const std::string& texture) {
    const std::string mtl = path + ".mtl";
    // The .mtl name without its folder, as mtllib refers to it. With no '/' present, npos + 1
    // wraps to 0 and the whole path is kept.
    const std::string mtlName = mtl.substr(mtl.find_last_of('/') + 1);
    std::ofstream materials(mtl);
    std::ofstream out(path);
    out << "mtllib " << mtlName << "\n";
    // OBJ indices start at 1 and count across all objects, so base is 1 plus the vertices of every
    // earlier object.
    size_t base = 1;
    for (const ObjObject& object : objects) {
        if (!object.material.empty()) {
            materials << "newmtl " << object.material << "\nKd 0.8 0.7 0.6\nmap_Kd " << texture << "\n";
        }
        out << "o " << object.name << "\n";
        for (size_t i = 0; i + 2 < object.positions.size(); i += 3)
            out << "v " << object.positions[i] << " " << object.positions[i + 1] << " " << object.positions[i + 2] << "\n";
        for (size_t i = 0; i + 1 < object.texCoords.size(); i += 2)
            out << "vt " << object.texCoords[i] << " " << object.texCoords[i + 1] << "\n";
        if (!object.material.empty()) out << "usemtl " << object.material << "\n";
        for (size_t i = 0; i + 2 < object.faces.size(); i += 3) {
            out << "f";
            for (int corner = 0; corner < 3; ++corner) {
                const size_t index = base + object.faces[i + corner];
                // The same index serves for both the position and the coordinate, so each object
                // needs one u, v pair per vertex. For example, after a first object of 4 vertices
                // base is 5, and face index 0 is written as 5/5.
                out << " " << index << "/" << index;
            }
            out << "\n";
        }
        base += object.positions.size() / 3;
    }
}

std::string assimpMissing() {
    // command -v exits nonzero when assimp is not on the shell's path.
    if (std::system("command -v assimp >/dev/null 2>&1") != 0) return "assimp (Debian package assimp-utils) is not installed";
    return "";
}

bool assimpExport(const std::string& obj, const std::string& model3ds) {
    const std::string command = "assimp export '" + obj + "' '" + model3ds + "' >/dev/null 2>&1";
    // Success needs both a zero exit and a readable output file.
    return std::system(command.c_str()) == 0 && std::ifstream(model3ds).good();
}

#ifdef MURRELIN_HAVE_LIB3DS

std::string lib3dsMissing() { return ""; }

Lib3dsModel readWithLib3ds(const std::string& path) {
    Lib3dsModel model;
    Lib3dsFile* file = lib3ds_file_load(path.c_str());
    // A file lib3ds cannot load gives a model with loaded false and nothing else.
    if (!file) return model;
    model.loaded = true;
    for (Lib3dsMaterial* material = file->materials; material; material = material->next) {
        model.materialNames.push_back(material->name);
        model.textures.push_back(material->texture1_map.name);
    }
    for (Lib3dsMesh* mesh = file->meshes; mesh; mesh = mesh->next) {
        // Vertices already read. This mesh's face indices are shifted by that count, so all meshes
        // share one vertex list.
        const uint32_t base = static_cast<uint32_t>(model.positions.size() / 3);
        for (Lib3dsDword i = 0; i < mesh->points; ++i)
            for (int axis = 0; axis < 3; ++axis) model.positions.push_back(mesh->pointL[i].pos[axis]);
        for (Lib3dsDword i = 0; i < mesh->texels; ++i) {
            model.texCoords.push_back(mesh->texelL[i][0]);
            model.texCoords.push_back(mesh->texelL[i][1]);
        }
        for (Lib3dsDword f = 0; f < mesh->faces; ++f) {
            for (int corner = 0; corner < 3; ++corner) model.faces.push_back(base + mesh->faceL[f].points[corner]);
            model.faceMaterials.push_back(mesh->faceL[f].material);
        }
        ++model.meshCount;
    }
    lib3ds_file_free(file);
    return model;
}

#else

std::string lib3dsMissing() { return "lib3ds (Debian package lib3ds-dev) was not found when the tests were built"; }

Lib3dsModel readWithLib3ds(const std::string&) { return Lib3dsModel(); }

#endif

}  // namespace foreign
