// Bounded copies and conversions between 8-bit (system code page) and wide
// text, GUID text, and a formatted debugger trace.
#pragma once
#include <windows.h>

HRESULT CopyStringChars(char* destination, const char* source, int sizeInChars);
HRESULT CopyStringBytes(char* destination, const char* source, int sizeInBytes);

HRESULT AnsiToWide(WCHAR* destination, const char* source, int sizeInWideChars);
HRESULT WideToAnsi(char* destination, const WCHAR* source, int sizeInBytes);
HRESULT TextToAnsi(char* destination, const char* source, int sizeInChars);
HRESULT TextToWide(WCHAR* destination, const char* source, int sizeInWideChars);
HRESULT WideToText(char* destination, const WCHAR* source, int sizeInChars);

HRESULT AnsiToWideBytes(WCHAR* destination, const char* source, int sizeInBytes);
HRESULT TextToWideBytes(WCHAR* destination, const char* source, int sizeInBytes);
HRESULT WideToAnsiBytes(char* destination, const WCHAR* source, int sizeInBytes);
HRESULT TextToAnsiBytes(char* destination, const char* source, int sizeInBytes);
HRESULT WideToTextBytes(char* destination, const WCHAR* source, int sizeInBytes);

HRESULT GuidFromText(const char* text, GUID* guid);
HRESULT GuidToText(const GUID* guid, char* destination, int sizeInChars);
HRESULT GuidToTextBytes(const GUID* guid, char* destination, int sizeInBytes);

void TraceFormatted(const char* format, ...);
