#include "Model3dsFile.h"

#include <cstring>

#include "Diagnostics.h"
#include "StreamFiles.h"

Model3dsFile modelFile;

Model3dsFile::Model3dsFile()
    : file(nullptr),
      viewportCount(0),
      faceCount(0),
      vertexCount(0),
      totalVertices(0),
      totalFaces(0),
      faceIndex(0),
      vertexIndex(0),
      vertexOffset(0),
      name{},
      matrix{} {}

Model3dsFile::~Model3dsFile() { closeInput(); }

bool Model3dsFile::openInput(const char* path) {
    closeInput();
    file = OpenFileForReading(path);
    return file != nullptr;
}

void Model3dsFile::closeInput() {
    if (file) std::fclose(file);
    file = nullptr;
}

bool Model3dsFile::openOutput(const char* path) { return out.open(path); }

bool Model3dsFile::closeOutput() {
    bool written = out.close();
    if (!written && out.failed()) ShowErrorBox("Error Writing a char");
    return written;
}

unsigned char Model3dsFile::readByte() {
    // Past the end of the file a read yields 0xFF and still moves on by one.
    unsigned char byte = position_ < size_ ? bytes_[position_] : 0xFF;
    ++position_;
    return byte;
}

uint16_t Model3dsFile::readShort() {
    uint16_t low = readByte();
    uint16_t high = readByte();
    return static_cast<uint16_t>(low | (high << 8));
}

uint32_t Model3dsFile::readInt() {
    uint32_t low = readShort();
    uint32_t high = readShort();
    return low | (high << 16);
}

float Model3dsFile::readFloat() {
    // A block read: it stops at the end of the file; the bytes it did not read are zero.
    unsigned char raw[4] = {};
    uint64_t available = position_ < size_ ? size_ - position_ : 0;
    size_t got = available < 4 ? static_cast<size_t>(available) : 4;
    if (got) std::memcpy(raw, bytes_ + position_, got);
    position_ += got;
    float value;
    std::memcpy(&value, raw, sizeof value);
    return value;
}

int Model3dsFile::readName(uint64_t limit) {
    const int result = readString(limit);
    // A name keeps at most 11 characters; the rest of it was consumed all the
    // same, so that it is never taken for the chunks that follow.
    if (result == 0) name[11] = '\0';
    return result;
}

int Model3dsFile::readString(uint64_t limit) {
    std::strcpy(name, "Default name");
    if (limit > size_) limit = size_;
    if (position_ >= limit) {
        noteDamage();
        return -1;
    }
    unsigned char byte = readByte();
    if (byte == 0) return -1;
    // Keeps what fits in `name`; reads on to the terminator, but never past
    // the chunk or the file.
    size_t stored = 0;
    name[stored++] = static_cast<char>(byte);
    bool terminated = false;
    while (position_ < limit) {
        byte = readByte();
        if (byte == 0) {
            terminated = true;
            break;
        }
        if (stored < sizeof name - 1) name[stored++] = static_cast<char>(byte);
    }
    if (!terminated) noteDamage();
    name[stored] = '\0';
    return 0;
}

int Model3dsFile::seek(int64_t position, int origin) {
    int64_t base = origin == 1 ? static_cast<int64_t>(putPosition_) : origin == 2 ? static_cast<int64_t>(image_.size()) : 0;
    int64_t target = base + position;
    putPosition_ = target < 0 ? 0 : static_cast<uint64_t>(target);
    return 0;
}

int Model3dsFile::putByte(unsigned char byte) {
    if (putPosition_ >= image_.size()) image_.resize(putPosition_ + 1);
    image_[putPosition_++] = byte;
    return 0;
}

void Model3dsFile::writeShort(uint32_t value) {
    writeByte(static_cast<unsigned char>(value & 0xFF));
    writeByte(static_cast<unsigned char>((value >> 8) & 0xFF));
}

int Model3dsFile::writeInt(uint32_t value) {
    writeShort(value & 0xFFFF);
    writeShort(value >> 16);
    return 0;
}

int Model3dsFile::writeBytes(const void* bytes, size_t size, int count) {
    if (putPosition_ + size > image_.size()) image_.resize(putPosition_ + size);
    std::memcpy(image_.data() + putPosition_, bytes, size);
    putPosition_ += size;
    return 0;
}
