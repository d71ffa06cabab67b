// Saving an X file the way every file is saved: the new content beside the target,
// flushed, and renamed over it only when complete.
#include "kernel/file_replacement.h"
#include "xfile_writer.h"

namespace xfile {

Status writeFileAtomically(const std::string& path, const std::vector<uint8_t>& bytes, int* errorNumber) {
    const int error = plat::kernel::saveFileWhole(path, bytes.data(), bytes.size());
    if (errorNumber) *errorNumber = error;
    return error == 0 ? Status::Ok : Status::WriteFailed;
}

}  // namespace xfile
