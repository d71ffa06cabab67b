// C runtime names of the platform's library, in terms of the C library here.
#include <strings.h>
#include <unistd.h>

#include <cctype>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "crtdefs.h"
#include "kernel/path.h"
#include "mbstring.h"

namespace {

// Digits of `value` rounded to `digits` significant digits (ecvt) or to
// `digits` places after the point (fcvt); the buffer is shared per thread as the platform's is.
char* convert(double value, int digits, int* decimalPoint, int* sign, bool afterPoint) {
    thread_local char buffer[400];
    *sign = std::signbit(value) ? 1 : 0;
    value = std::fabs(value);
    if (!std::isfinite(value)) {
        snprintf(buffer, sizeof(buffer), "%s", std::isnan(value) ? "nan" : "inf");
        *decimalPoint = 1;
        return buffer;
    }
    if (digits > 340) digits = 340;
    if (value == 0.0) {
        int n = digits > 0 ? digits : 0;
        memset(buffer, '0', static_cast<size_t>(n));
        buffer[n] = 0;
        *decimalPoint = afterPoint ? 0 : 1;
        return buffer;
    }
    char text[420];
    snprintf(text, sizeof(text), "%.0e", value);
    int exponent = atoi(strchr(text, 'e') + 1);
    int significant = afterPoint ? digits + exponent + 1 : digits;
    if (significant <= 0) {
        // Nothing left before the requested place: the number rounds to an empty digit string.
        buffer[0] = 0;
        *decimalPoint = afterPoint ? -digits : exponent + 1;
        if (afterPoint && significant == 0 && value * std::pow(10.0, digits) >= 0.5) {
            snprintf(buffer, sizeof(buffer), "1");
            *decimalPoint = -digits + 1;
        }
        return buffer;
    }
    if (significant > 340) significant = 340;
    snprintf(text, sizeof(text), "%.*e", significant - 1, value);
    char* e = strchr(text, 'e');
    exponent = atoi(e + 1);
    int n = 0;
    for (char* p = text; p < e; ++p)
        if (std::isdigit(static_cast<unsigned char>(*p))) buffer[n++] = *p;
    buffer[n] = 0;
    *decimalPoint = exponent + 1;
    return buffer;
}

char* toText(unsigned long long value, bool negative, char* buffer, int radix) {
    if (!buffer) return nullptr;
    if (radix < 2 || radix > 36) {
        buffer[0] = 0;
        return buffer;
    }
    char digits[72];
    int n = 0;
    do {
        int d = static_cast<int>(value % static_cast<unsigned>(radix));
        digits[n++] = static_cast<char>(d < 10 ? '0' + d : 'a' + d - 10);
        value /= static_cast<unsigned>(radix);
    } while (value);
    char* out = buffer;
    if (negative) *out++ = '-';
    while (n) *out++ = digits[--n];
    *out = 0;
    return buffer;
}

}  // namespace

char* _ecvt(double value, int digits, int* decimalPoint, int* sign) {
    return convert(value, digits, decimalPoint, sign, false);
}

char* _fcvt(double value, int digits, int* decimalPoint, int* sign) {
    return convert(value, digits, decimalPoint, sign, true);
}

char* _gcvt(double value, int digits, char* buffer) {
    if (!buffer) return nullptr;
    sprintf(buffer, "%.*g", digits, value);
    return buffer;
}

char* _itoa(int value, char* buffer, int radix) {
    bool negative = radix == 10 && value < 0;
    unsigned long long magnitude = negative ? static_cast<unsigned long long>(-(static_cast<long long>(value)))
                                            : static_cast<unsigned long long>(static_cast<unsigned int>(value));
    return toText(magnitude, negative, buffer, radix);
}

char* _ltoa(long value, char* buffer, int radix) { return _itoa(static_cast<int>(value), buffer, radix); }

char* _ultoa(unsigned long value, char* buffer, int radix) {
    return toText(static_cast<uint32_t>(value), false, buffer, radix);
}

int _vsnprintf(char* buffer, size_t count, const char* format, va_list args) {
    va_list copy;
    va_copy(copy, args);
    int needed = vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    if (needed < 0) return -1;
    std::string text(static_cast<size_t>(needed) + 1, '\0');
    vsnprintf(text.data(), text.size(), format, args);
    size_t n = static_cast<size_t>(needed);
    if (n < count) {
        memcpy(buffer, text.c_str(), n + 1);
        return needed;
    }
    if (count) memcpy(buffer, text.data(), count);
    return n == count ? needed : -1;
}

int _snprintf(char* buffer, size_t count, const char* format, ...) {
    va_list args;
    va_start(args, format);
    int n = _vsnprintf(buffer, count, format, args);
    va_end(args);
    return n;
}

int _stricmp(const char* a, const char* b) { return strcasecmp(a, b); }
int _strnicmp(const char* a, const char* b, size_t count) { return strncasecmp(a, b, count); }
int _strcmpi(const char* a, const char* b) { return strcasecmp(a, b); }
int stricmp(const char* a, const char* b) { return strcasecmp(a, b); }
int strnicmp(const char* a, const char* b, size_t count) { return strncasecmp(a, b, count); }
char* _strdup(const char* text) { return text ? strdup(text) : nullptr; }

char* _strlwr(char* text) {
    for (char* p = text; p && *p; ++p) *p = static_cast<char>(tolower(static_cast<unsigned char>(*p)));
    return text;
}

char* _strupr(char* text) {
    for (char* p = text; p && *p; ++p) *p = static_cast<char>(toupper(static_cast<unsigned char>(*p)));
    return text;
}

char* _strrev(char* text) {
    if (!text) return text;
    for (size_t i = 0, j = strlen(text); i + 1 < j; ++i, --j) std::swap(text[i], text[j - 1]);
    return text;
}

void _splitpath(const char* path, char* drive, char* dir, char* fname, char* ext) {
    std::string p = path ? path : "";
    std::string d;
    if (p.size() >= 2 && p[1] == ':') {
        d = p.substr(0, 2);
        p.erase(0, 2);
    }
    size_t slash = p.find_last_of("/\\");
    std::string folder = slash == std::string::npos ? "" : p.substr(0, slash + 1);
    std::string name = slash == std::string::npos ? p : p.substr(slash + 1);
    size_t dot = name.find_last_of('.');
    std::string extension = dot == std::string::npos ? "" : name.substr(dot);
    if (dot != std::string::npos) name.erase(dot);
    if (drive) snprintf(drive, _MAX_DRIVE, "%s", d.c_str());
    if (dir) snprintf(dir, _MAX_DIR, "%s", folder.c_str());
    if (fname) snprintf(fname, _MAX_FNAME, "%s", name.c_str());
    if (ext) snprintf(ext, _MAX_EXT, "%s", extension.c_str());
}

void _makepath(char* path, const char* drive, const char* dir, const char* fname, const char* ext) {
    if (!path) return;
    std::string p;
    if (drive && *drive) p += std::string(1, drive[0]) + ":";
    if (dir && *dir) {
        p += dir;
        if (p.back() != '/' && p.back() != '\\') p += '\\';
    }
    if (fname) p += fname;
    if (ext && *ext) p += (ext[0] == '.' ? "" : ".") + std::string(ext);
    snprintf(path, _MAX_PATH, "%s", p.c_str());
}

char* _fullpath(char* absolutePath, const char* relativePath, size_t maxLength) {
    std::string full = plat::kernel::absolutePath(relativePath ? relativePath : ".");
    if (full.empty()) return nullptr;
    if (!absolutePath) return strdup(full.c_str());
    if (full.size() >= maxLength) return nullptr;
    memcpy(absolutePath, full.c_str(), full.size() + 1);
    return absolutePath;
}

char* _getcwd(char* buffer, int size) { return getcwd(buffer, static_cast<size_t>(size)); }
int _chdir(const char* path) { return chdir(plat::kernel::hostPath(path).c_str()); }
int _access(const char* path, int mode) { return access(plat::kernel::hostPath(path).c_str(), mode & 06); }
int _unlink(const char* path) { return unlink(plat::kernel::hostPath(path).c_str()); }

unsigned char* _mbsncat(unsigned char* destination, const unsigned char* source, size_t count) {
    return reinterpret_cast<unsigned char*>(
        strncat(reinterpret_cast<char*>(destination), reinterpret_cast<const char*>(source), count));
}
unsigned char* _mbsncpy(unsigned char* destination, const unsigned char* source, size_t count) {
    return reinterpret_cast<unsigned char*>(
        strncpy(reinterpret_cast<char*>(destination), reinterpret_cast<const char*>(source), count));
}
unsigned char* _mbscpy(unsigned char* destination, const unsigned char* source) {
    return reinterpret_cast<unsigned char*>(strcpy(reinterpret_cast<char*>(destination), reinterpret_cast<const char*>(source)));
}
unsigned char* _mbscat(unsigned char* destination, const unsigned char* source) {
    return reinterpret_cast<unsigned char*>(strcat(reinterpret_cast<char*>(destination), reinterpret_cast<const char*>(source)));
}
size_t _mbslen(const unsigned char* text) { return strlen(reinterpret_cast<const char*>(text)); }
size_t _mbstrlen(const char* text) { return strlen(text); }
int _mbscmp(const unsigned char* a, const unsigned char* b) {
    return strcmp(reinterpret_cast<const char*>(a), reinterpret_cast<const char*>(b));
}
int _mbsicmp(const unsigned char* a, const unsigned char* b) {
    return strcasecmp(reinterpret_cast<const char*>(a), reinterpret_cast<const char*>(b));
}
unsigned char* _mbschr(const unsigned char* text, unsigned int c) {
    return reinterpret_cast<unsigned char*>(const_cast<char*>(strchr(reinterpret_cast<const char*>(text), static_cast<int>(c))));
}
unsigned char* _mbsrchr(const unsigned char* text, unsigned int c) {
    return reinterpret_cast<unsigned char*>(const_cast<char*>(strrchr(reinterpret_cast<const char*>(text), static_cast<int>(c))));
}
unsigned char* _mbsstr(const unsigned char* text, const unsigned char* part) {
    return reinterpret_cast<unsigned char*>(
        const_cast<char*>(strstr(reinterpret_cast<const char*>(text), reinterpret_cast<const char*>(part))));
}
