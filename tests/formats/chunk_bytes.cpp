#include "chunk_bytes.h"

#include <cstring>

Bytes u16(uint32_t value) {
    return Bytes{static_cast<char>(value & 0xFF), static_cast<char>((value >> 8) & 0xFF)};
}

Bytes u32(uint32_t value) { return u16(value & 0xFFFF) + u16(value >> 16); }

Bytes f32(float value) {
    char raw[4];
    std::memcpy(raw, &value, 4);
    return Bytes(raw, 4);
}

Bytes text(const std::string& characters) { return characters + Bytes(1, '\0'); }

Bytes chunk(uint16_t id, const Bytes& contents) {
    return chunkWithLength(id, static_cast<uint32_t>(6 + contents.size()), contents);
}

Bytes chunkWithLength(uint16_t id, uint32_t length, const Bytes& contents) { return u16(id) + u32(length) + contents; }

Bytes meshFile(const Bytes& meshContents, const Bytes& editorExtras) {
    return chunk(0x4D4D, chunk(0x3D3D, editorExtras + chunk(0x4000, text("obj") + chunk(0x4100, meshContents))));
}

ScopedRecord::ScopedRecord() {
    theModel.objects.clear();
    theModel.objects.push_back(ObjectRecord());
    currentObject = &theModel.objects.front();
}

ScopedRecord::~ScopedRecord() {
    for (ObjectRecord& record : theModel.objects) freeObjectArrays(record);
    theModel.objects.clear();
    currentObject = nullptr;
}
