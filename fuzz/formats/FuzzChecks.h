// What the fuzz targets assert about the records a reader leaves.
#pragma once
#include <cstddef>
#include <cstring>

inline void check(bool condition) {
    if (!condition) __builtin_trap();
}

inline bool terminated(const char* text, size_t size) { return std::memchr(text, 0, size) != nullptr; }
