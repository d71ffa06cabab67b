// A file's bytes for one load: mapped read-only, so that the reader works on the page cache
// itself with no copy and no fresh memory; read into memory where the file cannot be mapped.
// Should another program cut the file short while it is mapped, the pages past its new end
// read as zeros instead of ending the process with SIGBUS, and cutShort() tells the reader
// that what it read is not the file.
#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>

namespace xfile {

class MappedFile {
public:
    MappedFile() = default;
    ~MappedFile();
    MappedFile(const MappedFile&) = delete;
    MappedFile& operator=(const MappedFile&) = delete;

    // False when the host file cannot be opened or read, is not a regular file or is empty.
    bool open(const char* hostPath);

    const uint8_t* data() const { return data_; }
    size_t size() const { return size_; }
    // Whether the file was cut short under the mapping since it was opened.
    bool cutShort() const;

private:
    void close();
    bool readWhole(int fd, size_t size);

    const uint8_t* data_ = nullptr;
    size_t size_ = 0;
    bool mapped_ = false;
    std::unique_ptr<uint8_t[]> read_;
};

}  // namespace xfile
