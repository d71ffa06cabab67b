#include "Diagnostics.h"

#include <fstream>

void LogLine(const char* text) {
    // Opened and closed per line so every line is on disk when the call returns.
    std::ofstream log("file.tst", std::ios::out | std::ios::app);
    if (!log) ShowErrorBox("cant open file");
    log << (text ? text : "") << std::endl;
}
