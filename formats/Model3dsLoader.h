// A second, self-contained .3ds loader: fills a whole ModelRecord (every named
// object and material), turns the file's Z-up coordinates into Y-up and gives
// each vertex a normal. Damaged files load as far as they are sound.
#pragma once
#include <cstdint>
#include <cstdio>

#include "ModelRecord.h"

// One chunk while it is read: `length` includes the 6-byte header, `bytesRead`
// never passes it.
struct ChunkHeader {
    uint16_t id;
    uint32_t length;
    uint32_t bytesRead;
};

class Model3dsLoader {
public:
    Model3dsLoader();
    ~Model3dsLoader();
    Model3dsLoader(const Model3dsLoader&) = delete;
    Model3dsLoader& operator=(const Model3dsLoader&) = delete;

    // False (after an error box) when the file cannot be opened or is not a
    // .3ds file; the model is then unchanged.
    bool loadFile(ModelRecord* model, const char* path);
    // The same over a stream opened for binary reading; the loader closes it.
    bool loadStream(ModelRecord* model, std::FILE* stream, const char* path);

    std::FILE* file;

private:
    void closeFile();
    bool readChunkHeader(ChunkHeader* parent, ChunkHeader* child);
    uint32_t readBytes(ChunkHeader* chunk, void* destination, uint32_t wanted);
    void skipRest(ChunkHeader* chunk);
    void readName(ChunkHeader* chunk, char* buffer, uint32_t size);
    void readText(ChunkHeader* chunk, char* buffer, uint32_t size);
    uint16_t readU16(ChunkHeader* chunk);

    void readSection(ModelRecord* model, ChunkHeader* parent, int depth);
    void readVersion(ChunkHeader* chunk);
    void readEditor(ModelRecord* model, ChunkHeader* editor, int depth);
    void readObjectSection(ModelRecord* model, size_t object, ChunkHeader* parent, int depth);
    void readVertices(ObjectRecord& object, ChunkHeader* chunk);
    void readFaces(ObjectRecord& object, ChunkHeader* chunk);
    void readFaceMaterial(const ModelRecord& model, ObjectRecord& object, ChunkHeader* chunk);
    void readTextureCoordinates(ObjectRecord& object, ChunkHeader* chunk);
    void readMaterialSection(ModelRecord* model, ChunkHeader* parent, int depth);
    void readDiffuseColour(MaterialRecord& material, ChunkHeader* chunk);
    void computeNormals(ModelRecord* model);

    bool streamEnded_ = false;
};

extern Model3dsLoader modelLoader;
