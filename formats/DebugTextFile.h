// Diagnostic text files: the 3DS reader's chunk-name trace ("chunks.tst") and
// the name-list files, whose writes are switched off.
#pragma once
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

class DebugTextFile {
public:
    // Starts a new trace run: "chunks.tst" stays open (buffered) until
    // EndTrace, and a trace file that cannot be opened is reported once per
    // run, not once per chunk id.
    void BeginTrace();
    void EndTrace();
    // Appends the name of a chunk id as one line to "chunks.tst".
    void TraceChunkName(uint32_t id);

    int Open() { return 0; }
    int Close() { return 0; }
    int WriteEntry(const char* text, int number, const char* name) { return 0; }
    int ReadEntry(char* buffer, int size) { return 0; }
    const char* SetFileName(const char* name);

    std::vector<std::unique_ptr<char[]>> entries;
    char fileName[260] = {};

    DebugTextFile() = default;
    DebugTextFile(const DebugTextFile&) = delete;
    DebugTextFile& operator=(const DebugTextFile&) = delete;
    ~DebugTextFile() { EndTrace(); }

private:
    std::FILE* openTrace();
    void flushTrace();

    bool openFailureShown = false;
    bool tracing = false;
    std::FILE* traceFile = nullptr;
    std::string pendingLines;
};

// The name of a 3DS chunk id as the trace writes it; "UNKNOWN CHUNK" for ids without one.
const char* ChunkName(uint32_t id);

extern DebugTextFile chunkTraceFile;
extern DebugTextFile nameListFile;
extern DebugTextFile spareTextFile;
