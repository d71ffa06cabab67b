// Mesh files read back by a reader that is not the program's: assimp, when it
// is installed (libassimp-dev).
#pragma once
#include <array>
#include <map>
#include <string>

bool assimpAvailable();

struct ReadBack {
    bool read = false;
    std::string error;
    // Texture coordinate (u, v as assimp gives them) at each vertex position.
    std::map<std::array<float, 3>, std::array<float, 2>> uvAt;
};
ReadBack readWithAssimp(const std::string& path);
