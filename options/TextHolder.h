// Keeps one text (a file name or path) in a 1024-byte buffer made on first use.
#pragma once

class TextHolder {
public:
    TextHolder() : buffer(nullptr) {}
    TextHolder(const TextHolder&) = delete;
    TextHolder& operator=(const TextHolder&) = delete;

    // Stores at most 1023 characters of the text; longer texts are cut there.
    void set(const char* text);
    void clear();
    char* get() const { return buffer; }

    static const int kCapacity = 1024;

private:
    char* buffer;
};
