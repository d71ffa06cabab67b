#include "DebugTextFile.h"

#include <cstring>
#include <fstream>

#include "Diagnostics.h"

DebugTextFile chunkTraceFile;
DebugTextFile nameListFile;
DebugTextFile spareTextFile;

void DebugTextFile::BeginTrace() { openFailureShown = false; }

void DebugTextFile::TraceChunkName(uint32_t id) {
    std::ofstream trace("chunks.tst", std::ios::out | std::ios::app);
    if (!trace) {
        if (!openFailureShown) ShowErrorBox("cant open file");
        openFailureShown = true;
        return;
    }
    trace << ChunkName(id) << std::endl;
}

const char* DebugTextFile::SetFileName(const char* name) {
    if (name) {
        std::strncpy(fileName, name, sizeof fileName - 1);
        fileName[sizeof fileName - 1] = '\0';
    }
    return name;
}
