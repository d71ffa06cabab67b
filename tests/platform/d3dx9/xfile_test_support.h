// Small builders shared by the X file tests.
#pragma once
#include <string>
#include <utility>
#include <vector>

#include "d3dx9/xfile_geometry.h"
#include "d3dx9/xfile_reader.h"

inline std::vector<uint8_t> bytesOf(const std::string& s) { return std::vector<uint8_t>(s.begin(), s.end()); }

inline xfile::Status loadGeometry(const std::vector<uint8_t>& file, xfile::Geometry& g) {
    xfile::Scene scene;
    xfile::Status s = xfile::readScene(file.data(), file.size(), scene);
    if (s != xfile::Status::Ok) return s;
    return xfile::buildGeometry(std::move(scene), g);
}

inline xfile::Status loadText(const std::string& text, xfile::Geometry& g) { return loadGeometry(bytesOf(text), g); }

// One triangle whose material list refers `references` times to one material whose
// texture name is nameLength characters long: a file far smaller than its copies would be.
inline std::string manyReferencesToOneLongName(size_t nameLength, size_t references) {
    std::string s = "xof 0303txt 0032\nMaterial M0 { 1;1;1;1;; 0; 0;0;0;; 0;0;0;; TextureFilename { \"";
    s.append(nameLength, 'n');
    s += "\"; } }\nMesh { 3; 0;0;0;, 1;0;0;, 0;1;0;; 1; 3;0,1,2;;\nMeshMaterialList { " +
         std::to_string(references) + "; 1; 0;;\n";
    for (size_t i = 0; i < references; ++i) s += "{M0}";
    return s + "\n} }\n";
}
