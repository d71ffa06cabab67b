// Tokens of the binary encoding: little-endian WORD tokens, some followed by a record.
// Integer and float lists are read in place, value by value, across list boundaries.
#include <cstring>

#include "xfile_binary_format.h"
#include "xfile_tokens.h"

namespace xfile {
namespace {

uint16_t le16(const uint8_t* p) { return uint16_t(p[0] | p[1] << 8); }
uint32_t le32(const uint8_t* p) { return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24; }

// Walks the token stream with p_. When a list is open, p_ has already moved past the whole list,
// and listPos_ and listCount_ describe its unread values, which lie behind p_. The read and skip
// methods therefore check the open list first and go back to p_ only once it is used up.
class BinaryTokenReader : public TokenReader {
public:
    // floatSize_ is the width of every value in a float list: 8 bytes when doubles are stored,
    // otherwise 4.
    BinaryTokenReader(const uint8_t* data, size_t size, bool doubleFloats)
        : p_(data), end_(data + size), floatSize_(doubleFloats ? 8 : 4) {}

    // Does not move p_. An open list takes precedence over the next token. With fewer than two
    // bytes left, the result is End only at the exact end; a single stray byte gives Invalid.
    // Words outside the listed tokens and the two ranges are Invalid.
    TokenKind peek() override {
        if (listCount_ > 0) return TokenKind::Value;
        if (size_t(end_ - p_) < 2) return p_ == end_ ? TokenKind::End : TokenKind::Invalid;
        switch (le16(p_)) {
        case TOKEN_NAME: return TokenKind::Name;
        case TOKEN_STRING: return TokenKind::String;
        case TOKEN_GUID: return TokenKind::Guid;
        case TOKEN_INTEGER:
        case TOKEN_INTEGER_LIST:
        case TOKEN_FLOAT_LIST: return TokenKind::Value;
        case TOKEN_OBRACE: return TokenKind::OBrace;
        case TOKEN_CBRACE: return TokenKind::CBrace;
        case TOKEN_COMMA: return TokenKind::Comma;
        case TOKEN_SEMICOLON: return TokenKind::Semicolon;
        case TOKEN_TEMPLATE: return TokenKind::Template;
        default: break;
        }
        uint16_t t = le16(p_);
        if ((t >= TOKEN_OPAREN && t <= TOKEN_DOT) || (t >= TOKEN_WORD && t <= TOKEN_ARRAY)) return TokenKind::Other;
        return TokenKind::Invalid;
    }

    // On an open list, all of its remaining values are dropped at once, not just one. A list token
    // that is not yet open is opened first, so its length is still checked against the data before
    // it is thrown away.
    bool skip() override {
        TokenKind k = peek();
        switch (k) {
        case TokenKind::End:
        case TokenKind::Invalid:
            return false;
        case TokenKind::Name:
        case TokenKind::String:
        case TokenKind::Guid:
            return skipRecord(k);
        case TokenKind::Value:
            if (listCount_ > 0) {
                listCount_ = 0;
                return true;
            }
            // An integer token is a 2-byte token word followed by its 4-byte DWORD: 6 bytes.
            if (le16(p_) == TOKEN_INTEGER) return take(6);
            // The comma expression sets listCount_ to 0 only after openList succeeds, so the whole
            // list is passed over.
            return openList() && (listCount_ = 0, true);
        default:
            p_ += 2;
            return true;
        }
    }

    bool readName(std::string& out) override {
        if (peek() != TokenKind::Name) return false;
        return readCounted(out);
    }

    bool readString(std::string& out) override {
        if (peek() != TokenKind::String) return false;
        if (!readCounted(out)) return false;
        // The terminator is a separator token; some writers store it as a DWORD.
        if (size_t(end_ - p_) >= 4) {
            uint16_t t = le16(p_);
            if ((t == TOKEN_SEMICOLON || t == TOKEN_COMMA) && le16(p_ + 2) == 0) p_ += 4;
        }
        return true;
    }

    bool readGuid(Guid& g) override {
        // 18 bytes is the 2-byte token word plus the 16-byte GUID (4 + 2 + 2 + 8).
        if (peek() != TokenKind::Guid || size_t(end_ - p_) < 18) return false;
        const uint8_t* q = p_ + 2;
        g.data1 = le32(q);
        g.data2 = le16(q + 4);
        g.data3 = le16(q + 6);
        std::memcpy(g.data4, q + 8, 8);
        p_ += 18;
        return true;
    }

    // Takes values from the open integer list. A float list makes it fail without consuming
    // anything. With no list open, it skips separators, then reads a single integer or opens an
    // integer list and loops. A list with count 0 leaves listCount_ at 0, so the loop moves on to
    // the next token and values run on across list boundaries.
    bool readDword(uint32_t& out) override {
        for (;;) {
            if (listCount_ > 0) {
                if (listIsFloat_) return false;
                out = le32(listPos_);
                listPos_ += 4;
                --listCount_;
                return true;
            }
            if (!atValue()) return false;
            uint16_t t = le16(p_);
            if (t == TOKEN_INTEGER) {
                if (size_t(end_ - p_) < 6) return false;
                out = le32(p_ + 2);
                p_ += 6;
                return true;
            }
            if (t != TOKEN_INTEGER_LIST || !openList()) return false;
        }
    }

    // Only float lists supply floats; a single integer token fails. Stored doubles are narrowed to
    // float.
    bool readFloat(float& out) override {
        for (;;) {
            if (listCount_ > 0) {
                if (!listIsFloat_) return false;
                if (floatSize_ == 8) {
                    double d;
                    std::memcpy(&d, listPos_, 8);
                    out = float(d);
                } else {
                    std::memcpy(&out, listPos_, 4);
                }
                listPos_ += floatSize_;
                --listCount_;
                return true;
            }
            if (!atValue() || le16(p_) != TOKEN_FLOAT_LIST || !openList()) return false;
        }
    }

    // Whole runs of the open list at once; a list may end and the next begin midway.
    bool readDwords(uint32_t* out, size_t n) override {
        // Example: n = 5 with 3 values left. The first 3 are copied with memcpy; readDword then
        // opens the next list and takes one value; the last pass copies the final value from that
        // list.
        while (n > 0) {
            if (listCount_ == 0 || listIsFloat_) {
                if (!readDword(*out)) return false;
                ++out, --n;
                continue;
            }
            size_t run = n < listCount_ ? n : listCount_;
            std::memcpy(out, listPos_, run * 4);
            listPos_ += run * 4, listCount_ -= run, out += run, n -= run;
        }
        return true;
    }

    bool readFloats(float* out, size_t n) override {
        while (n > 0) {
            // Bulk copying is done only for 4-byte floats. Double lists go through readFloat one
            // value at a time so that each is narrowed.
            if (listCount_ == 0 || !listIsFloat_ || floatSize_ != 4) {
                if (!readFloat(*out)) return false;
                ++out, --n;
                continue;
            }
            size_t run = n < listCount_ ? n : listCount_;
            std::memcpy(out, listPos_, run * 4);
            listPos_ += run * 4, listCount_ -= run, out += run, n -= run;
        }
        return true;
    }

    bool valuesPending() const override { return listCount_ > 0; }
    // Bytes after p_ plus the bytes of the open list's unread values. Example: 10 bytes after p_
    // and 3 pending doubles gives 10 + 24 = 34.
    size_t remaining() const override { return size_t(end_ - p_) + listCount_ * (listIsFloat_ ? floatSize_ : 4); }

private:
    // Skips separators; true when a value token follows.
    bool atValue() {
        for (;;) {
            TokenKind k = peek();
            if (k != TokenKind::Comma && k != TokenKind::Semicolon) return k == TokenKind::Value;
            p_ += 2;
        }
    }

    bool take(size_t n) {
        if (size_t(end_ - p_) < n) return false;
        p_ += n;
        return true;
    }

    // The record is the token word, a 4-byte length, then the bytes. The length is compared with
    // what is left minus 6, so 6 + n cannot wrap. Example: with 20 bytes left, n = 14 fits and n =
    // 15 fails.
    bool readCounted(std::string& out) {
        if (size_t(end_ - p_) < 6) return false;
        uint32_t n = le32(p_ + 2);
        if (n > size_t(end_ - p_) - 6) return false;
        out.assign(reinterpret_cast<const char*>(p_ + 6), n);
        p_ += 6 + size_t(n);
        return true;
    }

    // At an integer or float list token: make it the current list.
    bool openList() {
        // count and bytes are 64-bit, so count times 8 cannot wrap before it is compared with what
        // is left. On success p_ jumps past every value, and the values are then read through
        // listPos_.
        if (size_t(end_ - p_) < 6) return false;
        bool isFloat = le16(p_) == TOKEN_FLOAT_LIST;
        uint64_t count = le32(p_ + 2);
        uint64_t bytes = count * (isFloat ? floatSize_ : 4);
        if (bytes > uint64_t(end_ - p_) - 6) return false;
        listPos_ = p_ + 6;
        listCount_ = size_t(count);
        listIsFloat_ = isFloat;
        p_ += 6 + size_t(bytes);
        return true;
    }

    const uint8_t* p_;
    const uint8_t* end_;
    size_t floatSize_;
    const uint8_t* listPos_ = nullptr;
    size_t listCount_ = 0;
    bool listIsFloat_ = false;
};

}  // namespace

std::unique_ptr<TokenReader> makeBinaryTokenReader(const uint8_t* data, size_t size, bool doubleFloats) {
    return std::make_unique<BinaryTokenReader>(data, size, doubleFloats);
}

}  // namespace xfile
