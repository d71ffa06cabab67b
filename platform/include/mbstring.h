// Multibyte string functions of the platform's C runtime; text here is single-byte.
#pragma once
#include <stddef.h>

#ifdef __cplusplus
extern "C" {
#endif

unsigned char* _mbsncat(unsigned char* destination, const unsigned char* source, size_t count);
unsigned char* _mbsncpy(unsigned char* destination, const unsigned char* source, size_t count);
unsigned char* _mbscpy(unsigned char* destination, const unsigned char* source);
unsigned char* _mbscat(unsigned char* destination, const unsigned char* source);
size_t _mbslen(const unsigned char* text);
size_t _mbstrlen(const char* text);
int _mbscmp(const unsigned char* a, const unsigned char* b);
int _mbsicmp(const unsigned char* a, const unsigned char* b);
unsigned char* _mbschr(const unsigned char* text, unsigned int c);
unsigned char* _mbsrchr(const unsigned char* text, unsigned int c);
unsigned char* _mbsstr(const unsigned char* text, const unsigned char* part);

#ifdef __cplusplus
}
#endif
