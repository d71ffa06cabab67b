// The container of the object records of the command that is running.
#pragma once
#include <cstdint>
#include <vector>

#include "MaterialRecord.h"
#include "ObjectRecord.h"

struct ModelRecord {
    int32_t objectCount = 0;
    int32_t materialCount = 0;
    std::vector<MaterialRecord> materials;
    std::vector<ObjectRecord> objects;  // empty between commands
};

extern ModelRecord theModel;
// Points at theModel.objects.front() whenever it is set.
extern ObjectRecord* currentObject;
// The heap record the mapping and the save conversion work through.
extern ObjectRecord* scratchObjectRecord;
