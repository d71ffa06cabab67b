// Draws the toolbar bitmap and the program icon into the given folder:
//   resource_art <folder>   writes toolbar.bmp and murrelin.ico
#include <cstdio>
#include <string>

#include "indexed_image.h"

static bool writeFile(const std::string& path, const std::vector<uint8_t>& bytes) {
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    return std::fclose(f) == 0 && ok;
}

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: resource_art <folder>\n");
        return 2;
    }
    std::string folder = argv[1];
    bool ok = writeFile(folder + "/toolbar.bmp", art::bmpFile(art::toolbarStrip())) &&
              writeFile(folder + "/murrelin.ico", art::icoFile({art::programIcon(32), art::programIcon(16)}));
    if (!ok) std::fprintf(stderr, "resource_art: cannot write into %s\n", folder.c_str());
    return ok ? 0 : 1;
}
