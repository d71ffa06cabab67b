// The application benchmarks share one entry: each starts the program its own way.
#pragma once

// Defined by each benchmark program: creates the application and the files it needs.
bool startApplication();

// Moves into a new scratch folder (this name and a unique ending), removed at exit, and
// makes the display headless.
bool enterBenchFolder(const char* name);
