// Plain decimal numbers as text X files spell them ("0.25", "-1.000000", "3", "1.5e-3"),
// parsed with the exact result the C library gives, without its per-call cost. A form
// these do not settle exactly (too many digits, an exponent far out, a value near the ends
// of float range, an exact tie between two floats) is refused, and the caller parses it
// the general way.
#pragma once
#include <cstdint>
#include <cstring>

namespace xfile {

// Digits alone within 32 bits: the end of the digits, or nullptr when there are none or
// the value does not fit.
inline const char* parsePlainDword(const char* p, const char* end, uint32_t& out) {
    const char* start = p;
    uint64_t v = 0;
    while (p < end && uint8_t(*p - '0') <= 9) {
        v = v * 10 + uint8_t(*p - '0');
        if (v > 0xFFFFFFFFu) return nullptr;
        ++p;
    }
    if (p == start) return nullptr;
    out = uint32_t(v);
    return p;
}

// [-]digits[.digits][e[+|-]digits] or [-].digits...: the end of the number, or nullptr
// when it is not settled here.
inline const char* parsePlainFloat(const char* p, const char* end, float& out) {
    // Powers of ten that a double holds exactly.
    static constexpr double kPowers[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                         1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
    bool negative = p < end && *p == '-';
    if (negative) ++p;
    uint64_t mantissa = 0;
    int digits = 0;    // digits in mantissa, leading zeros left out
    int exponent = 0;  // of ten, applied to mantissa
    bool anyDigit = false;
    for (; p < end && uint8_t(*p - '0') <= 9; ++p, anyDigit = true) {
        if (mantissa == 0 && *p == '0') continue;
        if (++digits > 19) return nullptr;
        mantissa = mantissa * 10 + uint8_t(*p - '0');
    }
    if (p < end && *p == '.') {
        for (++p; p < end && uint8_t(*p - '0') <= 9; ++p, anyDigit = true) {
            --exponent;
            if (mantissa == 0 && *p == '0') continue;
            if (++digits > 19) return nullptr;
            mantissa = mantissa * 10 + uint8_t(*p - '0');
        }
    }
    if (!anyDigit) return nullptr;
    if (p < end && (*p == 'e' || *p == 'E')) {
        ++p;
        bool negativeExponent = p < end && *p == '-';
        if (p < end && (*p == '-' || *p == '+')) ++p;
        const char* first = p;
        int e = 0;
        for (; p < end && uint8_t(*p - '0') <= 9; ++p)
            if (e < 100000) e = e * 10 + (*p - '0');
        if (p == first) return nullptr;
        exponent += negativeExponent ? -e : e;
    }
    if (mantissa == 0) {
        out = negative ? -0.0f : 0.0f;
        return p;
    }
    if (mantissa > (uint64_t(1) << 53) || exponent < -22 || exponent > 22) return nullptr;
    // Both operands exact: one correctly rounded double operation.
    double d = double(mantissa);
    d = exponent < 0 ? d / kPowers[-exponent] : d * kPowers[exponent];
    // The float range's ends (overflow, subnormals) go the general way.
    if (!(d >= 1.1754943508222875e-38 && d <= 3.4028234663852886e+38)) return nullptr;
    // Rounding to the nearest double cannot carry a value across a midpoint between two
    // floats, only onto one: there the second rounding may go the wrong way.
    uint64_t bits;
    std::memcpy(&bits, &d, sizeof bits);
    if ((bits & 0x1FFFFFFFu) == 0x10000000u) return nullptr;
    float f = float(d);
    out = negative ? -f : f;
    return p;
}

}  // namespace xfile
