// What the code under test asked the disk to keep, in order, while a journal is open:
// every fsync of a file or a folder and every rename, caught at the C library's door.
// A save that lasts a power cut flushes the new file before it renames it over the old
// one, and the folder after.
#pragma once
#include <string>
#include <vector>

namespace syncjournal {

struct Entry {
    enum Kind { SyncFile, SyncFolder, Rename } kind;
    std::string path;  // the file or folder flushed, or the name renamed from (absolute)
    std::string to;    // the name renamed to (absolute)
    unsigned mode = 0;  // a flushed file's permission bits as it was flushed
};

// Records while it lives; one at a time.
class Journal {
public:
    Journal();
    ~Journal();
    Journal(const Journal&) = delete;
    Journal& operator=(const Journal&) = delete;
    std::vector<Entry> entries() const;
};

// Why the journal does not show `target` saved to last (flushed, renamed over the
// target, its folder flushed, in that order); empty when it does.
std::string whyNotSavedToLast(const std::vector<Entry>& entries, const std::string& target);

// The permission bits the file renamed over `target` had when it was last flushed before
// that rename: who could read the new content while it was written. ~0u when none was.
unsigned modeWhenFlushed(const std::vector<Entry>& entries, const std::string& target);

}  // namespace syncjournal
