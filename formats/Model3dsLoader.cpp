// Every read goes through the chunk it belongs to: a child's length is cut to
// what its parent has left, so no read passes a chunk, its parent or the end of
// the file, and every loop ends once its chunk or the stream is used up.
#include "Model3dsLoader.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "Diagnostics.h"
#include "StreamFiles.h"
#include "VectorHelpers.h"

Model3dsLoader modelLoader;

namespace {

const uint32_t kHeaderSize = 6;
// Editors, meshes and texture maps nested deeper than this are skipped.
const int kMaxNesting = 8;
// Each record is a few kilobytes; a file of tiny chunks cannot ask for more.
const size_t kMaxObjects = 4096;
const size_t kMaxModelMaterials = 4096;
const uint32_t kBoxTextSize = 255;

FloatTriple vertexAt(const ObjectRecord& object, uint32_t index) {
    const float* v = object.vertices + 3 * static_cast<size_t>(index);
    return {v[0], v[1], v[2]};
}

bool faceFits(const ObjectRecord& object, const uint32_t* face) {
    const uint32_t count = static_cast<uint32_t>(object.vertexCount);
    return face[0] < count && face[1] < count && face[2] < count;
}

}  // namespace

Model3dsLoader::Model3dsLoader() : file(nullptr) {}

Model3dsLoader::~Model3dsLoader() { closeFile(); }

void Model3dsLoader::closeFile() {
    if (file) std::fclose(file);
    file = nullptr;
}

bool Model3dsLoader::loadFile(ModelRecord* model, const char* path) {
    closeFile();
    std::FILE* stream = model ? OpenFileForReading(path) : nullptr;
    if (!stream) {
        char text[kBoxTextSize];
        std::snprintf(text, sizeof text, "Unable to find the file: %s!", path ? path : "");
        ShowErrorBox(text);
        return false;
    }
    return loadStream(model, stream, path);
}

bool Model3dsLoader::loadStream(ModelRecord* model, std::FILE* stream, const char* path) {
    closeFile();
    file = stream;
    streamEnded_ = false;
    if (!file || !model) {
        closeFile();
        return false;
    }

    // The whole file as a chunk, so the main chunk is cut to the file's length.
    ChunkHeader whole = {0, UINT32_MAX, 0};
    if (std::fseek(file, 0, SEEK_END) == 0) {
        const long size = std::ftell(file);
        if (size >= 0) whole.length = static_cast<uint32_t>(std::min<long long>(size, UINT32_MAX));
    }
    std::rewind(file);

    ChunkHeader main = {};
    if (!readChunkHeader(&whole, &main) || main.id != 0x4D4D) {
        closeFile();
        char text[kBoxTextSize];
        std::snprintf(text, sizeof text, "Unable to load PRIMARY chuck from file: %s!", path ? path : "");
        ShowErrorBox(text);
        return false;
    }
    readSection(model, &main, 0);
    computeNormals(model);
    closeFile();
    return true;
}

bool Model3dsLoader::readChunkHeader(ChunkHeader* parent, ChunkHeader* child) {
    *child = ChunkHeader{0, kHeaderSize, 0};
    if (streamEnded_) return false;
    if (parent->length - parent->bytesRead < kHeaderSize) {
        skipRest(parent);  // a few bytes too short for a chunk
        return false;
    }
    unsigned char header[kHeaderSize];
    if (std::fread(header, 1, sizeof header, file) != sizeof header) {
        streamEnded_ = true;
        parent->bytesRead = parent->length;
        return false;
    }
    child->id = static_cast<uint16_t>(header[0] | (header[1] << 8));
    const uint32_t length =
        header[2] | (header[3] << 8) | (header[4] << 16) | (static_cast<uint32_t>(header[5]) << 24);
    child->length = std::min(std::max(length, kHeaderSize), parent->length - parent->bytesRead);
    child->bytesRead = kHeaderSize;
    return true;
}

uint32_t Model3dsLoader::readBytes(ChunkHeader* chunk, void* destination, uint32_t wanted) {
    const uint32_t asked = std::min(wanted, chunk->length - chunk->bytesRead);
    const uint32_t got = asked == 0 ? 0 : static_cast<uint32_t>(std::fread(destination, 1, asked, file));
    chunk->bytesRead += got;
    if (got < asked) {
        // The file ended inside the chunk: nothing more can be read from it.
        streamEnded_ = true;
        chunk->bytesRead = chunk->length;
    }
    return got;
}

void Model3dsLoader::skipRest(ChunkHeader* chunk) {
    unsigned char discard[4096];
    while (chunk->bytesRead < chunk->length && !streamEnded_) readBytes(chunk, discard, sizeof discard);
    chunk->bytesRead = chunk->length;
}

uint16_t Model3dsLoader::readU16(ChunkHeader* chunk) {
    unsigned char bytes[2] = {};
    readBytes(chunk, bytes, 2);
    return static_cast<uint16_t>(bytes[0] | (bytes[1] << 8));
}

void Model3dsLoader::readName(ChunkHeader* chunk, char* buffer, uint32_t size) {
    uint32_t kept = 0;
    unsigned char c = 0;
    while (readBytes(chunk, &c, 1) == 1 && c != 0)
        if (kept + 1 < size) buffer[kept++] = static_cast<char>(c);
    buffer[kept] = 0;
}

void Model3dsLoader::readText(ChunkHeader* chunk, char* buffer, uint32_t size) {
    const uint32_t got = readBytes(chunk, buffer, size - 1);
    buffer[got] = 0;
    skipRest(chunk);
}

void Model3dsLoader::readSection(ModelRecord* model, ChunkHeader* parent, int depth) {
    while (parent->bytesRead < parent->length && !streamEnded_) {
        ChunkHeader child;
        if (!readChunkHeader(parent, &child)) break;
        switch (child.id) {
            case 0x0002:
                readVersion(&child);
                break;
            case 0x3D3D:
                if (depth < kMaxNesting)
                    readEditor(model, &child, depth + 1);
                else
                    skipRest(&child);
                break;
            case 0xAFFF:
                if (model->materials.size() < kMaxModelMaterials) {
                    model->materialCount++;
                    MaterialRecord material;
                    std::memset(&material, 0, sizeof material);
                    model->materials.push_back(material);
                    readMaterialSection(model, &child, 0);
                }
                skipRest(&child);
                break;
            case 0x4000:
                if (model->objects.size() < kMaxObjects) {
                    model->objectCount++;
                    model->objects.emplace_back();
                    ObjectRecord& object = model->objects.back();
                    readName(&child, object.name, sizeof object.name);
                    readObjectSection(model, model->objects.size() - 1, &child, 0);
                }
                skipRest(&child);
                break;
            default:
                skipRest(&child);
                break;
        }
        parent->bytesRead += child.bytesRead;
    }
}

void Model3dsLoader::readVersion(ChunkHeader* chunk) {
    unsigned char bytes[4] = {};
    const bool fourBytes = chunk->length - chunk->bytesRead == sizeof bytes;
    const uint32_t got = readBytes(chunk, bytes, sizeof bytes);
    skipRest(chunk);
    const uint32_t version = bytes[0] | (bytes[1] << 8) | (bytes[2] << 16) | (static_cast<uint32_t>(bytes[3]) << 24);
    if (fourBytes && got == sizeof bytes && version > 3)
        ShowWarningBox("This 3DS file is over version 3 so it may load incorrectly");
}

void Model3dsLoader::readEditor(ModelRecord* model, ChunkHeader* editor, int depth) {
    // The editor's first child (the mesh version in a standard file) is passed over.
    ChunkHeader first;
    if (readChunkHeader(editor, &first)) {
        skipRest(&first);
        editor->bytesRead += first.bytesRead;
    }
    readSection(model, editor, depth);
}

void Model3dsLoader::readObjectSection(ModelRecord* model, size_t objectIndex, ChunkHeader* parent, int depth) {
    while (parent->bytesRead < parent->length && !streamEnded_) {
        ChunkHeader child;
        if (!readChunkHeader(parent, &child)) break;
        ObjectRecord& object = model->objects[objectIndex];
        switch (child.id) {
            case 0x4100:
                if (depth < kMaxNesting) readObjectSection(model, objectIndex, &child, depth + 1);
                skipRest(&child);
                break;
            case 0x4110:
                readVertices(object, &child);
                break;
            case 0x4120:
                // Only the count and the faces are counted: the face chunk's own
                // sub-chunks follow as if they were its siblings.
                readFaces(object, &child);
                break;
            case 0x4130:
                readFaceMaterial(*model, object, &child);
                break;
            case 0x4140:
                readTextureCoordinates(object, &child);
                break;
            default:
                skipRest(&child);
                break;
        }
        parent->bytesRead += child.bytesRead;
    }
}

void Model3dsLoader::readVertices(ObjectRecord& object, ChunkHeader* chunk) {
    const uint16_t count = readU16(chunk);
    delete[] object.vertices;
    object.vertexCount = count;
    object.vertices = new float[3 * static_cast<size_t>(count)]();
    std::vector<unsigned char> raw(12 * static_cast<size_t>(count));
    const uint32_t got = readBytes(chunk, raw.data(), static_cast<uint32_t>(raw.size()));
    if (got >= 4) std::memcpy(object.vertices, raw.data(), got - got % 4);
    skipRest(chunk);
    for (int i = 0; i < count; ++i) {
        float* v = object.vertices + 3 * i;
        const float y = v[1];
        v[1] = v[2];
        v[2] = -y;
    }
}

void Model3dsLoader::readFaces(ObjectRecord& object, ChunkHeader* chunk) {
    const uint16_t count = readU16(chunk);
    delete[] object.faces;
    object.faceCount = count;
    object.faces = new uint32_t[3 * static_cast<size_t>(count)]();
    for (int f = 0; f < count && chunk->bytesRead < chunk->length; ++f) {
        uint16_t corners[4];
        for (uint16_t& corner : corners) corner = readU16(chunk);
        for (int k = 0; k < 3; ++k) object.faces[3 * f + k] = corners[k];
    }
}

void Model3dsLoader::readFaceMaterial(const ModelRecord& model, ObjectRecord& object, ChunkHeader* chunk) {
    char name[sizeof object.name];
    readName(chunk, name, sizeof name);
    skipRest(chunk);
    for (size_t m = 0; m < model.materials.size(); ++m) {
        if (std::strcmp(model.materials[m].name, name) == 0) {
            object.materialIndex = static_cast<int32_t>(m);
            if (model.materials[m].textureFile[0] != 0) object.hasTexture = true;
            break;
        }
        object.materialIndex = -1;
    }
}

void Model3dsLoader::readTextureCoordinates(ObjectRecord& object, ChunkHeader* chunk) {
    const uint16_t count = readU16(chunk);
    delete[] object.uvs;
    object.uvCount = count;
    object.uvs = new float[2 * static_cast<size_t>(count)]();
    std::vector<unsigned char> raw(8 * static_cast<size_t>(count));
    const uint32_t got = readBytes(chunk, raw.data(), static_cast<uint32_t>(raw.size()));
    if (got >= 4) std::memcpy(object.uvs, raw.data(), got - got % 4);
    skipRest(chunk);
}

void Model3dsLoader::readMaterialSection(ModelRecord* model, ChunkHeader* parent, int depth) {
    while (parent->bytesRead < parent->length && !streamEnded_) {
        ChunkHeader child;
        if (!readChunkHeader(parent, &child)) break;
        MaterialRecord& material = model->materials.back();
        switch (child.id) {
            case 0xA000:
                readText(&child, material.name, sizeof material.name);
                break;
            case 0xA020:
                readDiffuseColour(material, &child);
                break;
            case 0xA200:
                if (depth < kMaxNesting) readMaterialSection(model, &child, depth + 1);
                skipRest(&child);
                break;
            case 0xA300:
                readText(&child, material.textureFile, sizeof material.textureFile);
                break;
            default:
                skipRest(&child);
                break;
        }
        parent->bytesRead += child.bytesRead;
    }
}

void Model3dsLoader::readDiffuseColour(MaterialRecord& material, ChunkHeader* chunk) {
    ChunkHeader colour;
    if (!readChunkHeader(chunk, &colour)) return;
    readBytes(&colour, material.colour, sizeof material.colour);
    skipRest(&colour);
    chunk->bytesRead += colour.bytesRead;
}

void Model3dsLoader::computeNormals(ModelRecord* model) {
    for (ObjectRecord& object : model->objects) {
        delete[] object.normals;
        object.normals = nullptr;
        if (!object.vertices || object.vertexCount <= 0) continue;
        const size_t vertexCount = static_cast<size_t>(object.vertexCount);
        std::vector<FloatTriple> sums(vertexCount, FloatTriple{0.0f, 0.0f, 0.0f});
        std::vector<int> uses(vertexCount, 0);
        for (int f = 0; object.faces && f < object.faceCount; ++f) {
            const uint32_t* face = object.faces + 3 * f;
            // A face that names a vertex the object does not have adds to no normal.
            if (!faceFits(object, face)) continue;
            const FloatTriple a = vertexAt(object, face[0]);
            const FloatTriple b = vertexAt(object, face[1]);
            const FloatTriple c = vertexAt(object, face[2]);
            const FloatTriple normal = vectorCross(vectorDifference(a, c), vectorDifference(c, b));
            for (int k = 0; k < 3; ++k) {
                if ((k > 0 && face[k] == face[0]) || (k == 2 && face[2] == face[1])) continue;  // once per face
                sums[face[k]] = vectorSum(sums[face[k]], normal);
                uses[face[k]]++;
            }
        }
        object.normals = new float[3 * vertexCount]();
        for (size_t v = 0; v < vertexCount; ++v) {
            if (uses[v] == 0) continue;  // a vertex no face uses keeps a zero normal
            const FloatTriple n = vectorNormalize(vectorDivide(sums[v], -static_cast<float>(uses[v])));
            object.normals[3 * v] = n.x;
            object.normals[3 * v + 1] = n.y;
            object.normals[3 * v + 2] = n.z;
        }
    }
}
