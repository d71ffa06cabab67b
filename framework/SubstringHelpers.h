// Two string helpers kept with the diagnostics; nothing in the program calls them.
#pragma once

// True when second is non-empty and occurs in first; logs "found" or "not found".
bool ContainsSubstring(const char* first, const char* second);

// A new array (the caller deletes it with delete[]) holding base with the first
// occurrence of old replaced; null when old does not occur in base.
char* ReplaceSubstring(const char* base, const char* old, const char* replacement);
