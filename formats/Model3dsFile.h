// Reads a .3ds chunk tree into the current ObjectRecord and writes one back as
// a minimal tree with one material and one object.
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <vector>

#include "ObjectRecord.h"
#include "SafeOutputFile.h"

class Model3dsFile {
public:
    Model3dsFile();
    ~Model3dsFile();
    Model3dsFile(const Model3dsFile&) = delete;
    Model3dsFile& operator=(const Model3dsFile&) = delete;

    // The caller's side of the two streams.
    bool openInput(const char* path);
    void closeInput();
    bool openOutput(const char* path);
    bool isOutputOpen() const { return out.isOpen(); }
    // True when the saved file is complete and stands under its name; a
    // refused or failed save leaves whatever file was there before.
    bool closeOutput();

    // Reads `file` into *currentObject. Always 1; lastLoadDamaged() tells
    // whether the file had to be cut short or the record mended.
    int load();
    // The same walk over bytes in memory.
    int loadBytes(const unsigned char* bytes, size_t size);
    bool lastLoadDamaged() const { return damaged_; }

    // Writes the first record of theModel.objects through `out`: 0, or -1 when
    // the record cannot be stored in the format or a write failed.
    int save();

    // Reading primitives, over the bytes of the file being loaded.
    unsigned char readByte();
    uint16_t readShort();
    uint32_t readInt();
    float readFloat();
    uint64_t chunkStart() const { return position_ - 2; }
    void seekTo(uint64_t position) { position_ = position; }
    // Both keep what fits (a name 11 characters) and consume the text up to
    // its 0 byte, never past `limit`.
    int readName(uint64_t limit);
    int readString(uint64_t limit);

    // Writing primitives, over the bytes of the file being saved.
    uint32_t tell() const { return static_cast<uint32_t>(putPosition_); }
    int seek(int64_t position, int origin);
    int putByte(unsigned char byte);
    void writeByte(unsigned char byte) { putByte(byte); }
    void writeShort(uint32_t value);
    int writeInt(uint32_t value);
    int writeBytes(const void* bytes, size_t size, int count);

    std::FILE* file;
    SafeOutputFile out;
    uint8_t viewportCount;
    uint32_t faceCount;
    uint32_t vertexCount;
    uint32_t totalVertices;
    uint32_t totalFaces;
    uint32_t faceIndex;
    uint32_t vertexIndex;
    uint32_t vertexOffset;
    char name[100];
    float matrix[4][4];

private:
    // An array made with new[], as the record keeps its arrays: a file of one
    // object hands its arrays to the record instead of copying them.
    template <class T>
    class PartArray {
    public:
        size_t size() const { return size_; }
        bool empty() const { return size_ == 0; }
        T* data() { return values_.get(); }
        const T* data() const { return values_.get(); }
        // Room for n values, which the caller fills.
        void allocate(size_t n) {
            values_.reset(new T[n]);
            size_ = n;
        }
        // The first n values, those past the old end set to `fill`.
        void resize(size_t n, T fill);
        // The array for the record, empty ones included; null when there is no memory.
        T* release();

    private:
        std::unique_ptr<T[]> values_;
        size_t size_ = 0;
    };

    // One object's triangle mesh as read. The parts are joined into the one
    // record when the walk is done, each part's faces offset by the vertices
    // of the parts before it.
    struct MeshPart {
        PartArray<float> vertices;
        PartArray<uint32_t> faces;
        PartArray<float> uvs;
        bool hasVertexList = false;
        bool hasFaceList = false;
        bool hasUvList = false;
        bool read() const { return hasVertexList || hasFaceList || hasUvList; }
    };

    // A chunk as the walk uses it: its end is cut to what its parent and the
    // file hold, and is never before the end of its own header.
    struct Chunk {
        uint64_t start;
        uint64_t end;
        uint64_t length() const { return end - start; }
    };

    Chunk enterChunk(uint64_t limit);
    uint64_t leaveChunk(const Chunk& chunk);
    uint64_t skipChunk(uint64_t limit);
    uint64_t remainingIn(const Chunk& chunk) const;
    uint16_t readTracedId();
    void noteDamage() { damaged_ = true; }
    template <class Dispatch>
    void walkContents(const Chunk& chunk, Dispatch dispatch);

    uint64_t readMain(uint64_t limit);
    uint64_t readEditor(uint64_t limit);
    uint64_t readKeyframer(uint64_t limit);
    uint64_t readNamedObject(uint64_t limit);
    uint64_t readTriangleMesh(uint64_t limit);
    uint64_t readVertexList(uint64_t limit);
    uint64_t readFaceList(uint64_t limit);
    void readFaceListChildren(const Chunk& faceList);
    uint64_t readSmoothingGroups(uint64_t limit);
    uint64_t readFaceMaterial(uint64_t limit);
    uint64_t readTextureCoordinates(uint64_t limit);
    uint64_t readLocalMatrix(uint64_t limit);
    uint64_t readOneByteChunk(uint64_t limit);
    uint64_t readLight(uint64_t limit);
    uint64_t readSpotlight(uint64_t limit);
    uint64_t readCamera(uint64_t limit);
    uint64_t readColourLoop(uint64_t limit);
    uint64_t readFloatColour();
    uint64_t readByteColour();
    uint64_t readViewportLayout(uint64_t limit);
    uint64_t readViewportDefinition(uint64_t limit);
    uint64_t readMaterialBlock(uint64_t limit);
    uint64_t readMaterialText(uint64_t limit, bool textureFile);
    uint64_t readDiffuseColour(uint64_t limit);

    ObjectRecord& record() { return *target_; }
    MeshPart& currentPart();
    void startMeshPart();
    void noteNonFinite(const float* values, size_t count);
    void joinMeshParts();
    bool handOverOnlyPart(bool keepVertices, bool keepFaces, bool keepUvs);
    bool joinIntoRecord(bool anyVertexList, bool anyFaceList, bool keepUvs, uint64_t vertexTotal, uint64_t faceTotal,
                        uint64_t uvTotal);
    bool takeArrays(float* vertices, uint32_t* faces, float* uvs, bool wantVertices, bool wantFaces, bool wantUvs);
    void keepValidFaces(MeshPart& part);
    void fitCoordinatesToVertices(MeshPart& part);

    bool recordFitsFormat(const ObjectRecord& object) const;
    uint32_t openChunk(uint16_t id);
    void closeChunk(uint32_t start);
    void writeText(const char* text, size_t length);

    ObjectRecord* target_ = nullptr;
    const unsigned char* bytes_ = nullptr;
    uint64_t size_ = 0;
    uint64_t position_ = 0;
    bool damaged_ = false;
    std::vector<MeshPart> parts_;

    std::vector<unsigned char> image_;
    uint64_t putPosition_ = 0;
};

extern Model3dsFile modelFile;
