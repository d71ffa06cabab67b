// Tokens of the text encoding: words, quoted strings, <GUID>s, punctuation and comments.
#include <charconv>
#include <cstring>

#include "xfile_numbers.h"
#include "xfile_tokens.h"

namespace xfile {

namespace {

bool isSpace(uint8_t c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v' || c == 0; }
struct DelimiterTable {
    bool is[256] = {};
    DelimiterTable() {
        for (const char* c = " \t\r\n\f\v{}()[]<>;,\"#"; *c; ++c) is[uint8_t(*c)] = true;
        is[0] = true;
    }
};
const DelimiterTable kDelimiters;
bool isDelimiter(uint8_t c) { return kDelimiters.is[c]; }

int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

bool parseHex(const char* s, size_t digits, uint64_t& out) {
    out = 0;
    for (size_t i = 0; i < digits; ++i) {
        int v = hexValue(s[i]);
        if (v < 0) return false;
        out = out << 4 | uint64_t(v);
    }
    return true;
}

// "3D82AB44-62DA-11CF-AB39-0020AF71E433"
bool parseGuidText(const std::string& s, Guid& g) {
    if (s.size() != 36 || s[8] != '-' || s[13] != '-' || s[18] != '-' || s[23] != '-') return false;
    uint64_t v;
    if (!parseHex(&s[0], 8, v)) return false;
    g.data1 = uint32_t(v);
    if (!parseHex(&s[9], 4, v)) return false;
    g.data2 = uint16_t(v);
    if (!parseHex(&s[14], 4, v)) return false;
    g.data3 = uint16_t(v);
    for (int i = 0; i < 2; ++i) {
        if (!parseHex(&s[19 + 2 * i], 2, v)) return false;
        g.data4[i] = uint8_t(v);
    }
    for (int i = 0; i < 6; ++i) {
        if (!parseHex(&s[24 + 2 * i], 2, v)) return false;
        g.data4[2 + i] = uint8_t(v);
    }
    return true;
}

class TextTokenReader : public TokenReader {
public:
    TextTokenReader(const uint8_t* data, size_t size, bool doubleFloats)
        : p_(data), end_(data + size), double_(doubleFloats) {}

    TokenKind peek() override {
        skipSpaceAndComments();
        if (p_ >= end_) return TokenKind::End;
        switch (*p_) {
        case '{': return TokenKind::OBrace;
        case '}': return TokenKind::CBrace;
        case ',': return TokenKind::Comma;
        case ';': return TokenKind::Semicolon;
        case '"': return TokenKind::String;
        case '<': return TokenKind::Guid;
        case '(': case ')': case '[': case ']': case '>': return TokenKind::Other;
        default: break;
        }
        const uint8_t* w = p_;
        size_t n = wordLength();
        if (n == 8 && std::memcmp(w, "template", 8) == 0) return TokenKind::Template;
        uint8_t c = *w;
        if ((c >= '0' && c <= '9') || c == '-' || c == '+' || c == '.') {
            // "..." in template restrictions is punctuation, not a number
            if (c == '.' && n >= 2 && w[1] == '.') return TokenKind::Other;
            return TokenKind::Value;
        }
        return TokenKind::Name;
    }

    bool skip() override {
        TokenKind k = peek();
        switch (k) {
        case TokenKind::End:
        case TokenKind::Invalid:
            return false;
        case TokenKind::String:
        case TokenKind::Guid:
            return skipRecord(k);
        case TokenKind::Name:
        case TokenKind::Value:
        case TokenKind::Template:
            p_ += wordLength();
            return true;
        case TokenKind::Other:
            p_ += (*p_ == '.') ? wordLength() : 1;
            return true;
        default:
            ++p_;
            return true;
        }
    }

    bool readName(std::string& out) override {
        TokenKind k = peek();
        if (k != TokenKind::Name && k != TokenKind::Value) return false;
        size_t n = wordLength();
        out.assign(reinterpret_cast<const char*>(p_), n);
        p_ += n;
        return true;
    }

    bool readString(std::string& out) override {
        if (peek() != TokenKind::String) return false;
        const uint8_t* q = p_ + 1;
        const void* close = std::memchr(q, '"', size_t(end_ - q));
        if (!close) return false;
        const uint8_t* c = static_cast<const uint8_t*>(close);
        out.assign(reinterpret_cast<const char*>(q), size_t(c - q));
        p_ = c + 1;
        return true;
    }

    bool readGuid(Guid& out) override {
        if (peek() != TokenKind::Guid) return false;
        const uint8_t* q = p_ + 1;
        const void* close = std::memchr(q, '>', size_t(end_ - q));
        if (!close) return false;
        const uint8_t* c = static_cast<const uint8_t*>(close);
        std::string inner;
        for (const uint8_t* r = q; r < c; ++r)
            if (!isSpace(*r)) inner.push_back(char(*r));
        if (!parseGuidText(inner, out)) return false;
        p_ = c + 1;
        return true;
    }

    bool readDword(uint32_t& out) override {
        if (!atNumber()) return false;
        const char* s = reinterpret_cast<const char*>(p_);
        const char* plainEnd = parsePlainDword(s, reinterpret_cast<const char*>(end_), out);
        if (plainEnd && endsWord(plainEnd)) {
            p_ = reinterpret_cast<const uint8_t*>(plainEnd);
            return true;
        }
        size_t n = wordLength();
        if (*s == '+') ++s, --n;
        uint32_t v = 0;
        auto r = std::from_chars(s, s + n, v);
        if (r.ec != std::errc() || r.ptr != s + n) return false;
        p_ = reinterpret_cast<const uint8_t*>(s + n);
        out = v;
        return true;
    }

    bool readFloat(float& out) override {
        if (!atNumber(true)) return false;  // a float may also be "inf" or "nan"

        size_t n = wordLength();
        const char* s = reinterpret_cast<const char*>(p_);
        const char* e = s + n;
        if (*s == '+') ++s;
        // A float-sized file value is parsed as a float (one rounding); a value beyond
        // float range, or a 64-bit file's value, goes through double.
        if (!double_) {
            float f = 0;
            auto r = std::from_chars(s, e, f);
            if (r.ptr != e) return false;
            if (r.ec == std::errc()) {
                out = f;
                p_ = reinterpret_cast<const uint8_t*>(e);
                return true;
            }
            if (r.ec != std::errc::result_out_of_range) return false;
        }
        double d = 0;
        auto r = std::from_chars(s, e, d);
        if (r.ec != std::errc() || r.ptr != e) return false;
        out = float(d);
        p_ = reinterpret_cast<const uint8_t*>(e);
        return true;
    }

    // Runs of numbers (vertex and face lists) are read here without a call per number; a number
    // in any other spelling than plain digits goes through readDword / readFloat.
    bool readDwords(uint32_t* out, size_t n) override {
        for (size_t i = 0; i < n; ++i)
            if (!readPlainDword(out[i]) && !readDword(out[i])) return false;
        return true;
    }

    bool readFloats(float* out, size_t n) override {
        for (size_t i = 0; i < n; ++i)
            if (!readPlainFloat(out[i]) && !readFloat(out[i])) return false;
        return true;
    }

    bool valuesPending() const override { return false; }
    size_t remaining() const override { return size_t(end_ - p_); }

private:
    // Skips spaces and separators; false at a comment or the end, which the slow path handles.
    bool skipToPlainValue() {
        while (p_ < end_ && (isSpace(*p_) || *p_ == ',' || *p_ == ';')) ++p_;
        return p_ < end_ && *p_ != '#' && *p_ != '/';
    }

    bool endsWord(const char* at) const {
        return at == reinterpret_cast<const char*>(end_) || isDelimiter(uint8_t(*at));
    }

    // Digits alone, ending the word, within 32 bits; otherwise nothing is consumed but separators.
    bool readPlainDword(uint32_t& out) {
        if (!skipToPlainValue()) return false;
        const char* s = reinterpret_cast<const char*>(p_);
        const char* e = parsePlainDword(s, reinterpret_cast<const char*>(end_), out);
        if (!e || !endsWord(e)) return false;
        p_ = reinterpret_cast<const uint8_t*>(e);
        return true;
    }

    // A float-sized value starting with a digit, a point or a minus sign and a digit; anything
    // else (a sign before "inf" or "nan", "...", a value beyond float range) is left to readFloat.
    bool readPlainFloat(float& out) {
        if (double_ || !skipToPlainValue()) return false;
        const char* s = reinterpret_cast<const char*>(p_);
        const char* end = reinterpret_cast<const char*>(end_);
        const char* e = parsePlainFloat(s, end, out);
        if (e) {
            if (!endsWord(e)) return false;
            p_ = reinterpret_cast<const uint8_t*>(e);
            return true;
        }
        const uint8_t* digit = *p_ == '-' ? p_ + 1 : p_;
        if (digit >= end_ || !((*digit >= '0' && *digit <= '9') || *digit == '.')) return false;
        if (*digit == '.' && (digit + 1 >= end_ || digit[1] < '0' || digit[1] > '9')) return false;
        float f = 0;
        auto r = std::from_chars(s, end, f);
        if (r.ec != std::errc() || !endsWord(r.ptr)) return false;
        p_ = reinterpret_cast<const uint8_t*>(r.ptr);
        out = f;
        return true;
    }

    // Skips the separators before a value; true when a number's word follows.
    bool atNumber(bool orName = false) {
        for (;;) {
            skipSpaceAndComments();
            if (p_ >= end_) return false;
            if (*p_ != ',' && *p_ != ';') break;
            ++p_;
        }
        uint8_t c = *p_;
        if ((c >= '0' && c <= '9') || c == '-' || c == '+' || c == '.') return c != '.' || p_ + 1 >= end_ || p_[1] != '.';
        return orName && peek() == TokenKind::Name;
    }

    void skipSpaceAndComments() {
        for (;;) {
            while (p_ < end_ && isSpace(*p_)) ++p_;
            if (p_ >= end_) return;
            bool comment = *p_ == '#' || (*p_ == '/' && p_ + 1 < end_ && p_[1] == '/');
            if (!comment) return;
            while (p_ < end_ && *p_ != '\n') ++p_;
        }
    }

    size_t wordLength() const {
        const uint8_t* q = p_;
        while (q < end_ && !isDelimiter(*q)) ++q;
        // a lone delimiter that starts no word still counts as one character
        return q == p_ ? 1 : size_t(q - p_);
    }

    const uint8_t* p_;
    const uint8_t* end_;
    bool double_;
};

}  // namespace

std::unique_ptr<TokenReader> makeTextTokenReader(const uint8_t* data, size_t size, bool doubleFloats) {
    return std::make_unique<TextTokenReader>(data, size, doubleFloats);
}

}  // namespace xfile
