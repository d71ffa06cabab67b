#include "SubstringHelpers.h"

#include <cstring>
#include <string>

#include "Diagnostics.h"

bool ContainsSubstring(const char* first, const char* second) {
    TraceValueS(first, second);
    bool found = first && second && *second && std::strstr(first, second) != nullptr;
    LogLine(found ? "found" : "not found");
    return found;
}

char* ReplaceSubstring(const char* base, const char* old, const char* replacement) {
    if (!base || !old) return nullptr;
    if (!replacement) replacement = "";
    TraceValueS("base", base);
    TraceValueS("old", old);
    TraceValueS("replacement", replacement);
    const char* at = std::strstr(base, old);
    if (!at) return nullptr;
    std::string result(base, at);
    result += replacement;
    result += at + std::strlen(old);
    TraceValueS("base return", result.c_str());
    char* copy = new char[result.size() + 1];
    std::memcpy(copy, result.c_str(), result.size() + 1);
    return copy;
}
