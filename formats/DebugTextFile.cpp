#include "DebugTextFile.h"

#include <cstring>

#include "Diagnostics.h"
#include "StreamFiles.h"

DebugTextFile chunkTraceFile;
DebugTextFile nameListFile;
DebugTextFile spareTextFile;

namespace {

const size_t kTraceBufferSize = 1 << 16;

}  // namespace

void DebugTextFile::BeginTrace() {
    EndTrace();
    openFailureShown = false;
    tracing = true;
}

void DebugTextFile::EndTrace() {
    tracing = false;
    if (traceFile) {
        flushTrace();
        std::fclose(traceFile);
    }
    traceFile = nullptr;
    pendingLines.clear();
}

std::FILE* DebugTextFile::openTrace() {
    if (traceFile) return traceFile;
    if (tracing && openFailureShown) return nullptr;
    std::FILE* trace = OpenLogForAppending("chunks.tst");
    if (!trace) {
        if (!openFailureShown) ShowErrorBox("cant open file");
        openFailureShown = true;
        return nullptr;
    }
    return trace;
}

void DebugTextFile::flushTrace() {
    if (traceFile && !pendingLines.empty()) std::fwrite(pendingLines.data(), 1, pendingLines.size(), traceFile);
    pendingLines.clear();
}

void DebugTextFile::TraceChunkName(uint32_t id) {
    std::FILE* trace = openTrace();
    if (!trace) return;
    if (!tracing) {
        std::fputs(ChunkName(id), trace);
        std::fputc('\n', trace);
        std::fclose(trace);
        return;
    }
    // Within a run the file stays open and the lines are gathered: opening
    // the file per id, or a call per line, made big files crawl.
    traceFile = trace;
    pendingLines.append(ChunkName(id));
    pendingLines.push_back('\n');
    if (pendingLines.size() >= kTraceBufferSize) flushTrace();
}

const char* DebugTextFile::SetFileName(const char* name) {
    if (name) {
        std::strncpy(fileName, name, sizeof fileName - 1);
        fileName[sizeof fileName - 1] = '\0';
    }
    return name;
}
