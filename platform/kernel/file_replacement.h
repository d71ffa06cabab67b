// Saving a file on this system, decided here for every writer: the Win32 file calls
// (GetFileAttributesA, CreateFileA, GetTempFileNameA, FlushFileBuffers, ReplaceFileA)
// and the layer's own writers (D3DXSaveMeshToX) save through these steps.
//
// A save writes the file a name leads to after every symbolic link is followed, also
// when that file is not there yet (it is made empty first, then replaced like any
// other); a loop of links is refused. Only a regular file is replaced: a folder,
// FIFO, device or socket is refused, as is a read-only file. The new content goes to a
// side file beside the target that only its owner may read; once the content is
// flushed, the side file takes the target's owner and group (where the saver may give
// them), its access ACL and its read, write and execute bits (set-id bits dropped),
// through its descriptor, and is renamed over the target, whose folder is flushed
// after it.
#pragma once
#include <sys/stat.h>

#include <cstddef>
#include <string>

namespace plat::kernel {

// Whether the caller may write the file `st` describes. A file without a write bit for
// its owner is read-only (the platform's read-only attribute) for everyone, the
// superuser too; anyone else also needs the right to write it.
bool callerMayWrite(const std::string& hostPath, const struct stat& st);

// Whether a save may replace what `st` describes: a regular file only.
bool replaceableKind(const struct stat& st);

// The file a save under `hostPath` writes: where the links on the way lead, the last
// one included even when the file it names is not there yet. 0 or errno (ELOOP for a
// loop of links, ENOENT when the folder is not there).
int fileToSave(const std::string& hostPath, std::string* target);

// 0 when a save may replace the file `target` (found by fileToSave) that `st`
// describes; EISDIR for a folder, EACCES for another kind or a read-only file.
int refusalToReplace(const std::string& target, const struct stat& st);

// Flushes the folder holding `hostPath`, so that a rename in it lasts. 0 or errno.
int syncFolderOf(const std::string& hostPath);

// A new side file in `folder` ("" for the working folder), named `prefix` and four hex
// digits then ".TMP", readable by its owner only, made here and now: its descriptor
// (open for writing) with `*name` set, or -1 with errno set.
int createSideFile(const std::string& folder, const std::string& prefix, std::string* name);

// `replacement` takes the place of the file `replaced` (see above) and the folder is
// flushed. 0 or errno.
int replaceFile(const std::string& replaced, const std::string& replacement);
// Renames `from` to `to`, refusing a `to` that exists unless `replaceExisting`; with
// `durable` the folder is flushed after it. 0 or errno.
int moveFile(const std::string& from, const std::string& to, bool replaceExisting, bool durable);

// Saves `size` bytes under `hostPath` in the steps above: what was there stays whole
// until the new content is complete on the disk. 0 or errno (EISDIR for a folder,
// EACCES for a file that may not be replaced, ELOOP for a loop of links).
int saveFileWhole(const std::string& hostPath, const void* bytes, size_t size);

}  // namespace plat::kernel
