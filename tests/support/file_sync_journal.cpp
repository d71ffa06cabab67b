/*
 * Wraps the C library's fsync, rename and renameat2: each call goes on to the next definition
 * found with dlsym(RTLD_NEXT), and while a Journal lives each flush and successful rename is
 * appended to one shared list under a mutex. A flush is named by reading the descriptor's
 * /proc/self/fd link and marked as file or folder with fstat. whyNotSavedToLast and
 * modeWhenFlushed read a copy of that list to check the order: flush the new file, rename it over
 * the target in the same folder, then flush the folder.
 */
#include "file_sync_journal.h"

#include <dlfcn.h>
#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <mutex>

namespace syncjournal {
namespace {

std::mutex& lock() {
    static std::mutex m;
    return m;
}
// Null outside a Journal's life; note drops entries while it is null.
std::vector<Entry>*& open() {
    static std::vector<Entry>* entries = nullptr;
    return entries;
}

std::string absolute(const char* path) {
    std::error_code ignored;
    return std::filesystem::absolute(path, ignored).lexically_normal().string();
}

void note(Entry entry) {
    std::lock_guard<std::mutex> guard(lock());
    if (open()) open()->push_back(std::move(entry));
}

void noteSync(int fd) {
    char link[64], path[4096];
    snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    // readlink does not terminate its result, so one byte is left free for the '\0' written after
    // it succeeds.
    const ssize_t n = readlink(link, path, sizeof path - 1);
    struct stat st;
    // An unreadable link or a failing fstat notes nothing.
    if (n <= 0 || fstat(fd, &st) != 0) return;
    path[n] = '\0';
    // Masking with 07777 keeps the permission, set-id and sticky bits and drops the file type.
    note({S_ISDIR(st.st_mode) ? Entry::SyncFolder : Entry::SyncFile, path, {}, unsigned(st.st_mode & 07777)});
}

std::string folderOf(const std::string& path) { return std::filesystem::path(path).parent_path().string(); }

}  // namespace

Journal::Journal() {
    std::lock_guard<std::mutex> guard(lock());
    open() = new std::vector<Entry>();
}

Journal::~Journal() {
    std::lock_guard<std::mutex> guard(lock());
    delete open();
    open() = nullptr;
}

std::vector<Entry> Journal::entries() const {
    std::lock_guard<std::mutex> guard(lock());
    return open() ? *open() : std::vector<Entry>();
}

std::string whyNotSavedToLast(const std::vector<Entry>& entries, const std::string& target) {
    const std::string wanted = absolute(target.c_str());
    size_t renamed = entries.size();
    for (size_t i = 0; i < entries.size(); ++i)
        if (entries[i].kind == Entry::Rename && entries[i].to == wanted) renamed = i;
    if (renamed == entries.size()) return "nothing was renamed to " + wanted;
    const std::string& from = entries[renamed].path;
    if (folderOf(from) != folderOf(wanted)) return "the new file " + from + " was made in another folder";
    bool synced = false;
    // Any flush of the renamed-from file before the rename counts, however early.
    for (size_t i = 0; i < renamed; ++i) synced = synced || (entries[i].kind == Entry::SyncFile && entries[i].path == from);
    if (!synced) return "the new file " + from + " was renamed over " + wanted + " without being flushed first";
    for (size_t i = renamed + 1; i < entries.size(); ++i)
        if (entries[i].kind == Entry::SyncFolder && entries[i].path == folderOf(wanted)) return "";
    return "the folder " + folderOf(wanted) + " was not flushed after the rename";
}

unsigned modeWhenFlushed(const std::vector<Entry>& entries, const std::string& target) {
    const std::string wanted = absolute(target.c_str());
    // Tracks the latest flush of a file that some entry renames onto the target, and returns it on
    // reaching the first such rename; with no such rename the result is ~0u.
    unsigned mode = ~0u;
    for (const Entry& entry : entries) {
        if (entry.kind == Entry::Rename && entry.to == wanted) return mode;
        if (entry.kind == Entry::SyncFile) {
            bool renamedLater = false;
            for (const Entry& later : entries)
                renamedLater = renamedLater || (later.kind == Entry::Rename && later.path == entry.path && later.to == wanted);
            if (renamedLater) mode = entry.mode;
        }
    }
    return ~0u;
}

}  // namespace syncjournal

// The C library's calls, noted on their way through.
extern "C" {

int fsync(int fd) {
    using Call = int (*)(int);
    // The next fsync is looked up once, on the first call.
    static const Call next = reinterpret_cast<Call>(dlsym(RTLD_NEXT, "fsync"));
    // The flush is noted before it is passed on, so it is noted even if fsync then fails.
    syncjournal::noteSync(fd);
    return next(fd);
}

int rename(const char* from, const char* to) {
    using Call = int (*)(const char*, const char*);
    static const Call next = reinterpret_cast<Call>(dlsym(RTLD_NEXT, "rename"));
    const int result = next(from, to);
    // Only a rename that returned 0 is noted, with both names made absolute.
    if (result == 0) syncjournal::note({syncjournal::Entry::Rename, syncjournal::absolute(from), syncjournal::absolute(to)});
    return result;
}

int renameat2(int fromFolder, const char* from, int toFolder, const char* to, unsigned int flags) {
    using Call = int (*)(int, const char*, int, const char*, unsigned int);
    static const Call next = reinterpret_cast<Call>(dlsym(RTLD_NEXT, "renameat2"));
    const int result = next(fromFolder, from, toFolder, to, flags);
    // Only names taken from the current folder are noted; the layer gives no other.
    if (result == 0 && fromFolder == AT_FDCWD && toFolder == AT_FDCWD)
        syncjournal::note({syncjournal::Entry::Rename, syncjournal::absolute(from), syncjournal::absolute(to)});
    return result;
}

}
