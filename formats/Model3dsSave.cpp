// The .3ds writer: one material "material01" with the record's texture file in
// a texture map, and one object "globalmesh" with its vertices, triangles (with
// the material of every face) and texture coordinates: the layout other .3ds
// readers expect. Each chunk is written with length 0 and its length is
// filled in once its contents are complete. The file is composed in memory and
// handed to `out` whole.
#include <cstring>

#include "Diagnostics.h"
#include "Model3dsFile.h"
#include "ModelRecord.h"

namespace {

constexpr int32_t kLargestCount = 0xFFFF;  // counts and indices are 16-bit in the file
constexpr char kMaterialName[] = "material01";

bool countFits(int32_t count, const void* array) { return count >= 0 && count <= kLargestCount && (count == 0 || array); }

}  // namespace

bool Model3dsFile::recordFitsFormat(const ObjectRecord& object) const {
    if (!countFits(object.vertexCount, object.vertices) || !countFits(object.faceCount, object.faces) ||
        !countFits(object.uvCount, object.uvs))
        return false;
    for (int32_t i = 0; i < 3 * object.faceCount; ++i)
        if (object.faces[i] > static_cast<uint32_t>(kLargestCount)) return false;
    return true;
}

uint32_t Model3dsFile::openChunk(uint16_t id) {
    uint32_t start = tell();
    writeShort(id);
    writeInt(0);
    return start;
}

void Model3dsFile::closeChunk(uint32_t start) {
    uint32_t end = tell();
    seek(start + 2, 0);
    writeInt(end - start);
    seek(end, 0);
}

void Model3dsFile::writeText(const char* text, size_t length) {
    for (size_t i = 0; i < length; ++i) writeByte(static_cast<unsigned char>(text[i]));
    writeByte(0);
}

int Model3dsFile::save() {
    if (!out.isOpen() || theModel.objects.empty()) return -1;
    currentObject = &theModel.objects.front();
    const ObjectRecord& object = *currentObject;
    if (!recordFitsFormat(object)) {
        // A .3ds file cannot hold it; writing the low 16 bits would make a corrupt file.
        out.abandon();
        ShowErrorBox("Error: the mesh has more than 65535 vertices, faces or texture coordinates for a .3ds file");
        return -1;
    }
    // The texture comes from the last material; without one there is none.
    const char* texture = "";
    size_t textureLength = 0;
    if (object.materialCount > 0) {
        int last = (object.materialCount > kMaxMaterials ? kMaxMaterials : object.materialCount) - 1;
        texture = object.materials[last].textureFile;
        const void* end = std::memchr(texture, 0, sizeof object.materials[last].textureFile);
        textureLength = end ? static_cast<const char*>(end) - texture : sizeof object.materials[last].textureFile;
    }

    image_.clear();
    image_.reserve(108 + textureLength + 12 * static_cast<size_t>(object.vertexCount) +
                   10 * static_cast<size_t>(object.faceCount) + 8 * static_cast<size_t>(object.uvCount));
    seek(0, 0);
    uint32_t top = openChunk(0x4D4D);
    uint32_t editor = openChunk(0x3D3D);

    uint32_t material = openChunk(0xAFFF);
    uint32_t materialName = openChunk(0xA000);
    writeText(kMaterialName, sizeof kMaterialName - 1);
    closeChunk(materialName);
    if (textureLength > 0) {
        uint32_t textureMap = openChunk(0xA200);
        uint32_t textureChunk = openChunk(0xA300);
        writeText(texture, textureLength);
        closeChunk(textureChunk);
        closeChunk(textureMap);
    }
    closeChunk(material);

    uint32_t namedObject = openChunk(0x4000);
    writeText("globalmesh", 10);
    uint32_t mesh = openChunk(0x4100);

    uint32_t vertexList = openChunk(0x4110);
    writeShort(static_cast<uint32_t>(object.vertexCount));
    for (int32_t v = 0; v < object.vertexCount; ++v)
        for (int axis = 0; axis < 3; ++axis) writeBytes(&object.vertices[3 * v + axis], 4, 1);
    closeChunk(vertexList);

    uint32_t faceList = openChunk(0x4120);
    writeShort(static_cast<uint32_t>(object.faceCount));
    for (int32_t f = 0; f < object.faceCount; ++f) {
        for (int corner = 0; corner < 3; ++corner) writeShort(object.faces[3 * f + corner]);
        writeShort(0);  // flags
    }
    // Every face takes the one material.
    uint32_t faceMaterial = openChunk(0x4130);
    writeText(kMaterialName, sizeof kMaterialName - 1);
    writeShort(static_cast<uint32_t>(object.faceCount));
    for (int32_t f = 0; f < object.faceCount; ++f) writeShort(static_cast<uint32_t>(f));
    closeChunk(faceMaterial);
    closeChunk(faceList);

    uint32_t coordinates = openChunk(0x4140);
    writeShort(static_cast<uint32_t>(object.uvCount));
    for (int32_t k = 0; k < object.uvCount; ++k) writeBytes(&object.uvs[2 * k], 8, 1);
    closeChunk(coordinates);

    closeChunk(mesh);
    closeChunk(namedObject);
    closeChunk(editor);
    closeChunk(top);
    seek(0, 2);

    bool written = out.write(image_.data(), image_.size());
    image_.clear();
    image_.shrink_to_fit();
    return written ? 0 : -1;
}
