// Saving a file as the platform's programs do: the new content goes to a file of its own
// beside the file saved, is flushed to the disk, and is renamed over that file, whose
// folder is flushed after it. The Win32 file calls (CreateFileA, FlushFileBuffers,
// ReplaceFileA, MoveFileExA, GetFinalPathNameByHandleA) and the layer's own writers both
// save through these steps.
#pragma once
#include <sys/stat.h>

#include <cstddef>
#include <string>

namespace plat::kernel {

// Whether the caller may write the file `st` describes. A file without a write bit for
// the caller is read-only, for the superuser as well: the platform refuses to write a
// read-only file whoever asks.
bool callerMayWrite(const std::string& hostPath, const struct stat& st);

// The file a save under `hostPath` writes: the file a symbolic link leads to, or the
// path itself when nothing of that name exists yet.
std::string fileToSave(const std::string& hostPath);

// Flushes the folder holding `hostPath`, so that a rename in it lasts. 0 or errno.
int syncFolderOf(const std::string& hostPath);

// `replacement` takes the place of the file `replaced` with its read, write and execute
// bits (set-user-ID and set-group-ID are dropped), and the folder is flushed. The
// replaced file must be a file the caller may write. 0 or errno.
int replaceFile(const std::string& replaced, const std::string& replacement);
// Renames `from` to `to`, refusing a `to` that exists unless `replaceExisting`; with
// `durable` the folder is flushed after it. 0 or errno.
int moveFile(const std::string& from, const std::string& to, bool replaceExisting, bool durable);

// A new file of its own beside `target`, made here and now: its descriptor (open for
// writing) with `*name` set, or -1 with errno set.
int createFileBeside(const std::string& target, std::string* name);

// Saves `size` bytes under `hostPath` in the steps above: what was there stays whole
// until the new content is complete on the disk. 0 or errno (EISDIR for a folder,
// EACCES for a file the caller may not write).
int saveFileWhole(const std::string& hostPath, const void* bytes, size_t size);

}  // namespace plat::kernel
