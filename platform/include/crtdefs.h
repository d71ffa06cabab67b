// C runtime names of the platform's library that the C library here lacks.
#pragma once
#include <stdarg.h>
#include <stddef.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <strings.h>

#define _MAX_PATH 260
#define _MAX_DRIVE 3
#define _MAX_DIR 256
#define _MAX_FNAME 256
#define _MAX_EXT 256
#ifndef _countof
#define _countof(a) (sizeof(a) / sizeof((a)[0]))
#endif

#ifdef __cplusplus
extern "C" {
#endif

// Floating point to digits: at most `digits` significant digits, no sign, no point;
// the decimal point's position goes to *decimalPoint and the sign to *sign.
char* _ecvt(double value, int digits, int* decimalPoint, int* sign);
char* _fcvt(double value, int digits, int* decimalPoint, int* sign);
char* _gcvt(double value, int digits, char* buffer);
char* _itoa(int value, char* buffer, int radix);
char* _ltoa(long value, char* buffer, int radix);
char* _ultoa(unsigned long value, char* buffer, int radix);
// Like vsnprintf, but returns -1 when the text was cut, and then leaves it unterminated.
int _vsnprintf(char* buffer, size_t count, const char* format, va_list args);
int _snprintf(char* buffer, size_t count, const char* format, ...);
int _stricmp(const char* a, const char* b);
int _strnicmp(const char* a, const char* b, size_t count);
int _strcmpi(const char* a, const char* b);
int stricmp(const char* a, const char* b);
int strnicmp(const char* a, const char* b, size_t count);
char* _strdup(const char* text);
char* _strlwr(char* text);
char* _strupr(char* text);
char* _strrev(char* text);
void _splitpath(const char* path, char* drive, char* dir, char* fname, char* ext);
void _makepath(char* path, const char* drive, const char* dir, const char* fname, const char* ext);
char* _fullpath(char* absolutePath, const char* relativePath, size_t maxLength);
char* _getcwd(char* buffer, int size);
int _chdir(const char* path);
int _access(const char* path, int mode);
int _unlink(const char* path);

#ifdef __cplusplus
}
#endif
