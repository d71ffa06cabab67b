// Writing Geometry as an X file: the templates it uses, then one Mesh with its normals,
// texture coordinates, vertex colours, material list and extra vertex data.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "xfile_geometry.h"

namespace xfile {

// Floats are written so that reading gives back the same bits (text: the shortest
// decimal that rounds back; binary: the bits, or the exact double in 64-bit files).
Status writeGeometry(const Geometry& g, Encoding encoding, bool doubleFloats, std::vector<uint8_t>& out);

// Saves the bytes as every file is saved (kernel/file_replacement.h): through a file
// beside the target, flushed and renamed over it only once everything is written; a
// failure leaves the target untouched. errorNumber, when given, receives the errno of a failure.
Status writeFileAtomically(const std::string& path, const std::vector<uint8_t>& bytes, int* errorNumber = nullptr);

}  // namespace xfile
