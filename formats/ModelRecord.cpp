#include "ModelRecord.h"

ModelRecord theModel;
ObjectRecord* currentObject = nullptr;
ObjectRecord* scratchObjectRecord = nullptr;
