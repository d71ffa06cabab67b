#include "TextHolder.h"

#include <cstring>

void TextHolder::set(const char* text) {
    if (!buffer) buffer = new char[kCapacity];
    if (!text) text = "";
    std::strncpy(buffer, text, kCapacity - 1);
    buffer[kCapacity - 1] = '\0';
}

void TextHolder::clear() {
    delete[] buffer;
    buffer = nullptr;
}
