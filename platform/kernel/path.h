// Platform paths on this file system: '\' or '/' separate folders, a drive
// prefix such as "C:" is dropped, and a name that does not exist as written is
// looked up again without regard to letter case, as the platform's file system does.
#pragma once
#include <string>

namespace plat::kernel {

// The host path for a platform path (for opening, creating, listing).
std::string hostPath(const char* name);
// The absolute, normalised form of a platform path, with '/' separators; "" for a
// relative name while the current folder is gone.
std::string absolutePath(const char* name);
// Uses '\' instead of '/'.
std::string withBackslashes(std::string path);

}  // namespace plat::kernel
