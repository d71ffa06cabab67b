#include "Diagnostics.h"

#include <cstdio>

#include "StreamFiles.h"

void LogLine(const char* text) {
    // Opened and closed per line so every line is on disk when the call returns.
    // A symbolic link of the log's name is not followed: it counts as a log that cannot be opened.
    std::FILE* log = OpenLogForAppending("file.tst");
    if (!log) {
        ShowErrorBox("cant open file");
        return;
    }
    std::fputs(text ? text : "", log);
    std::fputc('\n', log);
    std::fclose(log);
}
