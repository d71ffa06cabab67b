// Feeds arbitrary bytes to the .3ds reader and checks that the record it leaves
// is consistent: faces index existing vertices of the joined objects, coordinates cover every vertex,
// at most ten materials, every text terminated.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "Diagnostics.h"
#include "FuzzChecks.h"
#include "Model3dsFile.h"
#include "ModelRecord.h"

// No windows here: a box would only be shown when "chunks.tst" cannot be written.
void ShowErrorBox(const char*) {}

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, size_t size) {
    std::remove("chunks.tst");  // the reader's trace in the working folder; one input's worth at a time
    theModel.objects.assign(1, ObjectRecord());
    currentObject = &theModel.objects.front();
    Model3dsFile reader;
    reader.loadBytes(data, size);

    const ObjectRecord& record = theModel.objects.front();
    // The objects are joined, so the counts may pass 16 bits; the open refuses such models.
    check(record.vertexCount >= 0);
    check(record.faceCount >= 0);
    check(record.materialCount >= 0 && record.materialCount <= kMaxMaterials);
    for (int i = 0; i < 3 * record.faceCount; ++i) check(record.faces[i] < static_cast<uint32_t>(record.vertexCount));
    if (record.uvs) check(record.uvCount >= record.vertexCount);
    for (int m = 0; m < record.materialCount; ++m) {
        check(terminated(record.materials[m].name, sizeof record.materials[m].name));
        check(terminated(record.materials[m].textureFile, sizeof record.materials[m].textureFile));
    }
    check(terminated(reader.name, sizeof reader.name));

    freeObjectArrays(theModel.objects.front());
    theModel.objects.clear();
    currentObject = nullptr;
    return 0;
}
