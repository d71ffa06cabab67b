// Diagnostics every part of the program reports through: the log file, the
// error box and the trace calls (which are deliberately empty).
#pragma once

// Appends the text and a line end to "file.tst" in the working folder.
void LogLine(const char* text);

// Modal box captioned "Error" with the stop icon and one OK button. Neither box
// is shown once the person chose to close during a load (InputGate::boxesGiveWay).
void ShowErrorBox(const char* text);
// Modal box captioned "Warning" with one OK button.
void ShowWarningBox(const char* text);

void TraceValueF(const char* label, float value);
void TraceValueS(const char* label, const char* value);
void TraceValueB(const char* label, bool value);
void TraceMark();
