// Objects behind kernel handles: open files and file searches.
#pragma once
#include <string>
#include <vector>

#include "core/handles.h"
#include "windows.h"

namespace plat::kernel {

struct KernelObject {
    int fd = -1;
    std::string path;
    std::vector<std::string> findNames;
    size_t findNext = 0;
};

HandleTable<KernelObject>& kernelObjects();

}  // namespace plat::kernel
