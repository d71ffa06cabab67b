// assimp's bare first read of a file in a fresh process: Importer::ReadFile with no
// post-processing, timed from the importer's making to the scene in memory. Prints the
// milliseconds; exits 1 when assimp could not read the file.
#include <assimp/Importer.hpp>
#include <assimp/scene.h>

#include <chrono>
#include <cstdio>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s FILE\n", argv[0]);
        return 2;
    }
    const auto start = std::chrono::steady_clock::now();
    Assimp::Importer importer;
    const aiScene* scene = importer.ReadFile(argv[1], 0);
    const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    if (!scene || scene->mNumMeshes == 0) {
        std::fprintf(stderr, "assimp could not read %s: %s\n", argv[1], importer.GetErrorString());
        return 1;
    }
    std::printf("%.3f\n", ms);
    return 0;
}
