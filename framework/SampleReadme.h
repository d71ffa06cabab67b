// Opens the readme next to the program (or in the installed samples) with the
// shell's "open" verb.
#pragma once
#include <windows.h>

int OpenSampleReadme(HWND owner, const char* sampleName);
