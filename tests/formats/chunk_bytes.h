// Builds .3ds byte strings for the tests: chunk(0x4D4D, chunk(0x3D3D, ...)).
#pragma once
#include <cstdint>
#include <string>

#include "ModelRecord.h"

using Bytes = std::string;

Bytes u16(uint32_t value);
Bytes u32(uint32_t value);
Bytes f32(float value);
Bytes text(const std::string& characters);  // the characters and a 0 byte

// A chunk with its true length.
Bytes chunk(uint16_t id, const Bytes& contents = Bytes());
// A chunk whose length field says `length`, whatever it holds.
Bytes chunkWithLength(uint16_t id, uint32_t length, const Bytes& contents = Bytes());

// Wraps mesh sub-chunks in 4D4D / 3D3D / 4000 "obj" / 4100.
Bytes meshFile(const Bytes& meshContents, const Bytes& editorExtras = Bytes());

// Puts one fresh record into theModel for a load or save, and disposes of it
// the way the commands do.
class ScopedRecord {
public:
    ScopedRecord();
    ~ScopedRecord();
    ObjectRecord& operator*() { return theModel.objects.front(); }
    ObjectRecord* operator->() { return &theModel.objects.front(); }
};
