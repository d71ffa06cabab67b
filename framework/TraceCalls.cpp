// Trace points kept in the window code; they compile to nothing on purpose.
#include "Diagnostics.h"

void TraceValueF(const char*, float) {}
void TraceValueS(const char*, const char*) {}
void TraceValueB(const char*, bool) {}
void TraceMark() {}
