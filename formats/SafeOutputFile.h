// An output file that replaces its target only once everything was written, as the
// platform's programs save: the bytes go to a temporary file beside the target, are
// flushed to the disk, and a successful close replaces the target by that file, which
// takes the target's owner and permissions where the platform may give them. The
// target is the file a link of the given name leads to (made empty first when it is
// not there yet), the link stays; a read-only target, a folder, a device or a pipe is
// refused at open. A failed or abandoned write leaves the old file as it was, and no
// file where there was none.
#pragma once
#include <cstddef>
#include <string>

class SafeOutputFile {
public:
    SafeOutputFile() = default;
    SafeOutputFile(const SafeOutputFile&) = delete;
    SafeOutputFile& operator=(const SafeOutputFile&) = delete;
    ~SafeOutputFile();

    // False (GetLastError says why) when the target is not a file that may be
    // written, or no file can be made beside it.
    bool open(const char* path);
    bool isOpen() const { return file_ != nullptr; }
    // False (and the file marked failed) when not every byte could be written.
    bool write(const void* bytes, size_t size);
    // Drops what was written; the close that follows keeps the old file.
    void abandon();
    bool failed() const { return failed_; }
    // Finishes the file: true when it was written completely and now stands
    // under the target name. Abandoned or failed files are removed.
    bool close();

private:
    // Removes the target this open made, which never received its content.
    void ForgetMadeTarget();

    void* file_ = nullptr;  // the handle of the new file while it is written
    std::string target_;
    std::string temporary_;
    bool failed_ = false;
    bool abandoned_ = false;
    bool made_ = false;  // the target was not there before this open
};
