// The chunk walk of the .3ds reader. Every handler is entered right after its id
// was read and leaves the position at the end of its chunk. A chunk never
// reaches past its parent or the end of the file, and a length below the
// header's 6 bytes covers only the header: such files load as far as they are
// sound and are reported as damaged.
#include <algorithm>
#include <cstring>
#include <initializer_list>
#include <memory>
#include <new>

#include "DebugTextFile.h"
#include "Diagnostics.h"
#include "Model3dsFile.h"
#include "ModelRecord.h"

namespace {

constexpr uint64_t kHeaderSize = 6;

bool isOneOf(uint16_t id, std::initializer_list<uint16_t> ids) {
    return std::find(ids.begin(), ids.end(), id) != ids.end();
}

}  // namespace

int Model3dsFile::load() {
    if (!file) {
        ShowErrorBox("NULL Error:");
        return 1;
    }
    // One block read of the whole file where its size is known, into memory
    // that is not cleared first; streams without a size, and whatever a file
    // grew by meanwhile, are read in pieces.
    std::unique_ptr<unsigned char[]> whole;
    std::vector<unsigned char> pieces;
    const unsigned char* contents = nullptr;
    size_t length = 0;
    bool readFailed = false;
    try {
        long size = std::fseek(file, 0, SEEK_END) == 0 ? std::ftell(file) : -1;
        std::rewind(file);
        if (size > 0) {
            whole.reset(new unsigned char[static_cast<size_t>(size)]);
            contents = whole.get();
            length = std::fread(whole.get(), 1, static_cast<size_t>(size), file);
        }
        unsigned char block[4096];
        size_t got;
        while ((got = std::fread(block, 1, sizeof block, file)) > 0) {
            if (pieces.empty()) pieces.assign(whole.get(), whole.get() + length);
            pieces.insert(pieces.end(), block, block + got);
            contents = pieces.data();
            length = pieces.size();
        }
        readFailed = std::ferror(file) != 0;
    } catch (const std::bad_alloc&) {
        readFailed = true;
    }
    loadBytes(contents, length);
    if (readFailed) noteDamage();
    return 1;
}

int Model3dsFile::loadBytes(const unsigned char* bytes, size_t size) {
    damaged_ = false;
    if (theModel.objects.empty()) return 1;
    if (!currentObject) currentObject = &theModel.objects.front();
    target_ = currentObject;
    bytes_ = bytes;
    size_ = size;
    parts_.clear();
    record().materialCount = 0;

    chunkTraceFile.BeginTrace();
    seekTo(0);
    if (readTracedId() == 0x4D4D) {
        seekTo(2);
        // A model that needs more memory than there is loads as far as it went: damaged.
        try {
            readMain(size_);
            joinMeshParts();
        } catch (const std::bad_alloc&) {
            noteDamage();
        }
    } else {
        noteDamage();
    }
    chunkTraceFile.EndTrace();
    parts_.clear();
    parts_.shrink_to_fit();
    bytes_ = nullptr;
    size_ = 0;
    return 1;
}

uint16_t Model3dsFile::readTracedId() {
    uint16_t id = readShort();
    chunkTraceFile.TraceChunkName(id);
    return id;
}

Model3dsFile::Chunk Model3dsFile::enterChunk(uint64_t limit) {
    Chunk chunk;
    chunk.start = chunkStart();
    uint32_t declared = readInt();
    uint64_t headerEnd = chunk.start + kHeaderSize;
    uint64_t bound = std::min(limit, size_);
    chunk.end = chunk.start + declared;
    if (declared < kHeaderSize) {
        chunk.end = headerEnd;
        noteDamage();
    } else if (chunk.end > bound) {
        chunk.end = std::max(bound, headerEnd);
        noteDamage();
    }
    return chunk;
}

uint64_t Model3dsFile::leaveChunk(const Chunk& chunk) {
    seekTo(chunk.end);
    return chunk.length();
}

uint64_t Model3dsFile::skipChunk(uint64_t limit) { return leaveChunk(enterChunk(limit)); }

uint64_t Model3dsFile::remainingIn(const Chunk& chunk) const {
    uint64_t end = std::min(chunk.end, size_);
    return end > position_ ? end - position_ : 0;
}

// Reads sub-chunk ids until the byte count reaches the chunk's length. The count
// takes each handled chunk's length and 2 bytes per id; an id the container does
// not handle moves on by its 2 bytes only, so unknown chunks are scanned in
// steps of two. At least one id is read, even from an empty container.
template <class Dispatch>
void Model3dsFile::walkContents(const Chunk& chunk, Dispatch dispatch) {
    uint64_t count = kHeaderSize;
    do {
        uint16_t id = readTracedId();
        count += dispatch(id) + 2;
    } while (count < chunk.length());
}

uint64_t Model3dsFile::readMain(uint64_t limit) {
    Chunk chunk = enterChunk(limit);
    walkContents(chunk, [&](uint16_t id) -> uint64_t {
        if (id == 0x3D3D) return readEditor(chunk.end);
        if (id == 0xB000) return readKeyframer(chunk.end);
        return 0;
    });
    return leaveChunk(chunk);
}

uint64_t Model3dsFile::readEditor(uint64_t limit) {
    Chunk chunk = enterChunk(limit);
    walkContents(chunk, [&](uint16_t id) -> uint64_t {
        switch (id) {
        case 0x4000: return readNamedObject(chunk.end);
        case 0xAFFF: return readMaterialBlock(chunk.end);
        case 0x1200:
        case 0x2100: return readColourLoop(chunk.end);
        case 0x7001: return readViewportLayout(chunk.end);
        }
        if (isOneOf(id, {0x1100, 0x1201, 0x1300, 0x1400, 0x1420, 0x1450, 0x1500, 0x2200, 0x2201, 0x2210, 0x2300,
                         0x2302, 0x3000}))
            return skipChunk(chunk.end);
        return 0;
    });
    return leaveChunk(chunk);
}

uint64_t Model3dsFile::readKeyframer(uint64_t limit) {
    Chunk chunk = enterChunk(limit);
    walkContents(chunk, [&](uint16_t id) -> uint64_t {
        if (id == 0x7001) return readViewportLayout(chunk.end);
        if (isOneOf(id, {0xB002, 0xB008, 0xB009, 0xB00A})) return skipChunk(chunk.end);
        return 0;
    });
    return leaveChunk(chunk);
}

uint64_t Model3dsFile::readNamedObject(uint64_t limit) {
    Chunk chunk = enterChunk(limit);
    readName(chunk.end);
    walkContents(chunk, [&](uint16_t id) -> uint64_t {
        switch (id) {
        case 0x4100: return readTriangleMesh(chunk.end);
        case 0x4600: return readLight(chunk.end);
        case 0x4700: return readCamera(chunk.end);
        case 0x4010:
        case 0x4012: return skipChunk(chunk.end);
        }
        return 0;
    });
    return leaveChunk(chunk);
}

uint64_t Model3dsFile::readTriangleMesh(uint64_t limit) {
    Chunk chunk = enterChunk(limit);
    startMeshPart();
    walkContents(chunk, [&](uint16_t id) -> uint64_t {
        switch (id) {
        case 0x4110: return readVertexList(chunk.end);
        case 0x4120: return readFaceList(chunk.end);
        case 0x4130: return readFaceMaterial(chunk.end);
        case 0x4140: return readTextureCoordinates(chunk.end);
        case 0x4160: return readLocalMatrix(chunk.end);
        case 0x4165: return readOneByteChunk(chunk.end);
        case 0x4111: return skipChunk(chunk.end);
        }
        return 0;
    });
    return leaveChunk(chunk);
}

uint64_t Model3dsFile::readVertexList(uint64_t limit) {
    Chunk chunk = enterChunk(limit);
    currentObject = &theModel.objects.front();
    target_ = currentObject;
    uint32_t count = readShort();
    if (count > remainingIn(chunk) / 12) {
        count = static_cast<uint32_t>(remainingIn(chunk) / 12);
        noteDamage();
    }
    MeshPart& part = currentPart();
    vertexCount = count;
    totalVertices += count;
    part.hasVertexList = true;
    // The count fits in the file: the floats are taken in one block.
    part.vertices.allocate(3 * static_cast<size_t>(count));
    if (count) std::memcpy(part.vertices.data(), bytes_ + position_, 12 * static_cast<size_t>(count));
    position_ += 12 * static_cast<uint64_t>(count);
    vertexIndex = count;
    noteNonFinite(part.vertices.data(), part.vertices.size());
    return leaveChunk(chunk);
}

uint64_t Model3dsFile::readFaceList(uint64_t limit) {
    Chunk chunk = enterChunk(limit);
    currentObject = &theModel.objects.front();
    target_ = currentObject;
    uint32_t count = readShort();
    if (count > remainingIn(chunk) / 8) {
        count = static_cast<uint32_t>(remainingIn(chunk) / 8);
        noteDamage();
    }
    MeshPart& part = currentPart();
    faceCount = count;
    totalFaces += count;
    part.hasFaceList = true;
    // The count fits in the file: three corners and the flags per face, read straight from it.
    part.faces.allocate(3 * static_cast<size_t>(count));
    uint32_t* corners = part.faces.data();
    const unsigned char* face = bytes_ + position_;
    for (faceIndex = 0; faceIndex < count; ++faceIndex, face += 8)
        for (int corner = 0; corner < 3; ++corner)
            corners[3 * faceIndex + corner] = static_cast<uint32_t>(face[2 * corner] | face[2 * corner + 1] << 8);
    position_ += 8 * static_cast<uint64_t>(count);
    vertexOffset = totalVertices;
    readFaceListChildren(chunk);
    return leaveChunk(chunk);
}

// The face list's own sub-chunks follow its faces: material groups and
// smoothing groups. The first id after the faces is read even when the list
// has no sub-chunks; it then belongs to whatever follows.
void Model3dsFile::readFaceListChildren(const Chunk& faceList) {
    for (;;) {
        const uint64_t idPosition = position_;
        const uint16_t id = readTracedId();
        if (idPosition + kHeaderSize > faceList.end) return;
        switch (id) {
        case 0x4150: readSmoothingGroups(faceList.end); break;
        case 0x4130: readFaceMaterial(faceList.end); break;
        default: skipChunk(faceList.end);
        }
    }
}

uint64_t Model3dsFile::readSmoothingGroups(uint64_t limit) {
    Chunk chunk = enterChunk(limit);
    uint64_t count = std::min<uint64_t>(faceCount, remainingIn(chunk) / 4);
    if (count < faceCount) noteDamage();
    for (uint64_t i = 0; i < count; ++i) readInt();
    return leaveChunk(chunk);
}

uint64_t Model3dsFile::readFaceMaterial(uint64_t limit) {
    Chunk chunk = enterChunk(limit);
    if (readString(chunk.end) == 0) {
        ObjectRecord& object = record();
        for (int i = 0; i < object.materialCount; ++i) {
            if (std::strcmp(name, object.materials[i].name) == 0) {
                object.materialIndex = i;
                if (object.materials[i].textureFile[0] != '\0') object.hasTexture = true;
                break;
            }
            object.materialIndex = -1;
        }
    }
    return leaveChunk(chunk);
}

uint64_t Model3dsFile::readTextureCoordinates(uint64_t limit) {
    Chunk chunk = enterChunk(limit);
    uint32_t count = readShort();
    if (count > remainingIn(chunk) / 8) {
        count = static_cast<uint32_t>(remainingIn(chunk) / 8);
        noteDamage();
    }
    MeshPart& part = currentPart();
    part.hasUvList = true;
    part.uvs.allocate(2 * static_cast<size_t>(count));
    if (count) std::memcpy(part.uvs.data(), bytes_ + position_, 8 * static_cast<size_t>(count));
    position_ += 8 * static_cast<uint64_t>(count);
    noteNonFinite(part.uvs.data(), part.uvs.size());
    return leaveChunk(chunk);
}

uint64_t Model3dsFile::readLocalMatrix(uint64_t limit) {
    Chunk chunk = enterChunk(limit);
    for (int row = 0; row < 4; ++row) {
        for (int column = 0; column < 3; ++column) matrix[row][column] = readFloat();
        matrix[row][3] = row == 3 ? 1.0f : 0.0f;
    }
    return leaveChunk(chunk);
}

uint64_t Model3dsFile::readOneByteChunk(uint64_t limit) {
    Chunk chunk = enterChunk(limit);
    readByte();
    return leaveChunk(chunk);
}

uint64_t Model3dsFile::readLight(uint64_t limit) {
    Chunk chunk = enterChunk(limit);
    for (int i = 0; i < 3; ++i) readFloat();  // position
    walkContents(chunk, [&](uint16_t id) -> uint64_t {
        switch (id) {
        case 0x4610: return readSpotlight(chunk.end);
        case 0x4620: return readOneByteChunk(chunk.end);
        case 0x0010: return readFloatColour();
        case 0x0011: return readByteColour();
        case 0x465A: return skipChunk(chunk.end);
        }
        return 0;
    });
    return leaveChunk(chunk);
}

uint64_t Model3dsFile::readSpotlight(uint64_t limit) {
    Chunk chunk = enterChunk(limit);
    for (int i = 0; i < 5; ++i) readFloat();
    return leaveChunk(chunk);
}

uint64_t Model3dsFile::readCamera(uint64_t limit) {
    Chunk chunk = enterChunk(limit);
    for (int i = 0; i < 8; ++i) readFloat();
    if (chunk.length() > 38) {
        if (readTracedId() == 0x4710) skipChunk(chunk.end);
        if (readTracedId() == 0x4720) skipChunk(chunk.end);
    }
    return leaveChunk(chunk);
}

uint64_t Model3dsFile::readColourLoop(uint64_t limit) {
    Chunk chunk = enterChunk(limit);
    walkContents(chunk, [&](uint16_t id) -> uint64_t {
        if (id == 0x0010) return readFloatColour();
        if (id == 0x0011) return readByteColour();
        return 0;
    });
    return leaveChunk(chunk);
}

// The colour sub-chunks carry their values right after the id, without a length.
uint64_t Model3dsFile::readFloatColour() {
    for (int i = 0; i < 3; ++i) readFloat();
    return 12;
}

uint64_t Model3dsFile::readByteColour() {
    for (int i = 0; i < 3; ++i) readByte();
    return 3;
}

uint64_t Model3dsFile::readViewportLayout(uint64_t limit) {
    Chunk chunk = enterChunk(limit);
    uint64_t count = kHeaderSize;
    do {
        uint16_t id = readTracedId();
        uint64_t consumed = 0;
        if (id == 0x7012 || id == 0x7020) consumed = readViewportDefinition(chunk.end);
        if (id == 0x7011) consumed = skipChunk(chunk.end);
        count += consumed + 2;
    } while (count < chunk.length() && viewportCount <= 3);
    return leaveChunk(chunk);
}

uint64_t Model3dsFile::readViewportDefinition(uint64_t limit) {
    ++viewportCount;
    Chunk chunk = enterChunk(limit);
    for (int i = 0; i < 6; ++i) readShort();  // view type and five more
    uint16_t x = readShort();
    if (x == 0 || x == 0xFFFF) {
        for (int i = 0; i < 12; ++i) readShort();
        readName(chunk.end);
    }
    return leaveChunk(chunk);
}

uint64_t Model3dsFile::readMaterialBlock(uint64_t limit) {
    Chunk chunk = enterChunk(limit);
    ObjectRecord& object = record();
    // The record holds ten materials; further blocks (and the texture-map
    // blocks nested in them) are stepped over whole, which also bounds nesting.
    if (object.materialCount >= kMaxMaterials) return leaveChunk(chunk);
    ++object.materialCount;
    std::memset(&object.materials[object.materialCount - 1], 0, sizeof(MaterialRecord));

    uint64_t count = kHeaderSize;
    do {
        uint16_t id = readTracedId();
        switch (id) {
        case 0xA000: count += readMaterialText(chunk.end, false) + 2; break;
        case 0xA300: count += readMaterialText(chunk.end, true) + 2; break;
        case 0xA020: count += readDiffuseColour(chunk.end) + 2; break;
        case 0xA200: count += readMaterialBlock(chunk.end) + 2; break;
        // Colours, shininess and the like: stepped over whole, so that a
        // texture map after them is still found.
        default: count += skipChunk(chunk.end) + 2;
        }
    } while (count < chunk.length());
    return leaveChunk(chunk);
}

uint64_t Model3dsFile::readMaterialText(uint64_t limit, bool textureFile) {
    Chunk chunk = enterChunk(limit);
    readString(chunk.end);
    MaterialRecord& material = record().materials[record().materialCount - 1];
    char* field = textureFile ? material.textureFile : material.name;
    std::strncpy(field, name, sizeof material.name - 1);
    field[sizeof material.name - 1] = '\0';
    return leaveChunk(chunk);
}

uint64_t Model3dsFile::readDiffuseColour(uint64_t limit) {
    Chunk chunk = enterChunk(limit);
    MaterialRecord& material = record().materials[record().materialCount - 1];
    for (int i = 0; i < 3; ++i) material.colour[i] = readByte();
    return leaveChunk(chunk);
}

