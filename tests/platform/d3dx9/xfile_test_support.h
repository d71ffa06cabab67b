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
