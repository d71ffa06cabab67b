#include "SafeOutputFile.h"

SafeOutputFile::~SafeOutputFile() {
    if (stream_) {
        abandon();
        close();
    }
}

bool SafeOutputFile::open(const char* path) {
    if (stream_) {
        abandon();
        close();
    }
    failed_ = false;
    abandoned_ = false;
    if (!path || !*path) return false;
    target_ = path;
    temporary_ = target_ + ".partial";
    stream_ = std::fopen(temporary_.c_str(), "wb");
    return stream_ != nullptr;
}

bool SafeOutputFile::write(const void* bytes, size_t size) {
    if (!stream_ || failed_) return false;
    if (size != 0 && std::fwrite(bytes, 1, size, stream_) != size) failed_ = true;
    return !failed_;
}

void SafeOutputFile::abandon() { abandoned_ = true; }

bool SafeOutputFile::close() {
    if (!stream_) return false;
    if (std::fflush(stream_) != 0) failed_ = true;
    if (std::fclose(stream_) != 0) failed_ = true;
    stream_ = nullptr;
    if (failed_ || abandoned_) {
        std::remove(temporary_.c_str());
        return false;
    }
    if (std::rename(temporary_.c_str(), target_.c_str()) != 0) {
        // Some C runtimes do not rename over an existing file.
        std::remove(target_.c_str());
        if (std::rename(temporary_.c_str(), target_.c_str()) != 0) {
            std::remove(temporary_.c_str());
            failed_ = true;
            return false;
        }
    }
    return true;
}
