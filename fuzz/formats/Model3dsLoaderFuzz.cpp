// Feeds arbitrary bytes to the stand-alone .3ds loader and checks the model it
// fills: every text terminated, every normal finite, the stream closed.
#include <cmath>
#include <cstdio>
#include <cstring>

#include "Diagnostics.h"
#include "FuzzChecks.h"
#include "Model3dsLoader.h"

// No windows here: the boxes are dropped.
void ShowErrorBox(const char*) {}
void ShowWarningBox(const char*) {}

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, size_t size) {
    if (size == 0) return 0;  // fmemopen wants a buffer
    std::FILE* stream = fmemopen(const_cast<unsigned char*>(data), size, "rb");
    if (!stream) return 0;
    ModelRecord model;
    Model3dsLoader loader;
    loader.loadStream(&model, stream, "fuzz.3ds");
    check(loader.file == nullptr);
    check(model.objectCount == static_cast<int>(model.objects.size()));
    check(model.materialCount == static_cast<int>(model.materials.size()));
    for (const MaterialRecord& m : model.materials)
        check(terminated(m.name, sizeof m.name) && terminated(m.textureFile, sizeof m.textureFile));
    for (ObjectRecord& o : model.objects) {
        check(terminated(o.name, sizeof o.name));
        check(o.vertexCount >= 0 && o.vertexCount <= 0xFFFF);
        for (int i = 0; o.normals && i < 3 * o.vertexCount; ++i) check(std::isfinite(o.normals[i]));
        freeObjectArrays(o);
    }
    return 0;
}
