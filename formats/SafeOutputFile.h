// An output file that replaces its target only once everything was written:
// the bytes go to a file of a new, unique name in the target's folder, which a
// successful close renames over the target, keeping the target's permissions.
// A failed or abandoned write leaves the old file as it was; a folder of the
// target's name is never written to nor removed.
#pragma once
#include <cstddef>
#include <cstdio>
#include <string>

class SafeOutputFile {
public:
    SafeOutputFile() = default;
    SafeOutputFile(const SafeOutputFile&) = delete;
    SafeOutputFile& operator=(const SafeOutputFile&) = delete;
    ~SafeOutputFile();

    bool open(const char* path);
    bool isOpen() const { return stream_ != nullptr; }
    // False (and the file marked failed) when not every byte could be written.
    bool write(const void* bytes, size_t size);
    // Drops what was written; the close that follows keeps the old file.
    void abandon();
    bool failed() const { return failed_; }
    // Finishes the file: true when it was written completely and now stands
    // under the target name. Abandoned or failed files are removed.
    bool close();

private:
    std::FILE* stream_ = nullptr;
    std::string target_;
    std::string temporary_;
    bool failed_ = false;
    bool abandoned_ = false;
};
