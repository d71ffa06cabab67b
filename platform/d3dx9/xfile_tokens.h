// Token readers over the body of an X file (what follows the 16-byte header): one for
// the text encoding, one for the binary. The parser sees both through one interface.
#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace xfile {

enum class TokenKind {
    End,
    Invalid,
    Name,  // an identifier (text: any bare word that is not a number)
    String,
    Guid,
    Value,  // a number (text) or an integer / float list (binary)
    OBrace,
    CBrace,
    Comma,
    Semicolon,
    Template,
    Other,  // punctuation and keywords that only appear inside template declarations
};

struct Guid {
    uint32_t data1 = 0;
    uint16_t data2 = 0;
    uint16_t data3 = 0;
    uint8_t data4[8] = {};
};

class TokenReader {
public:
    virtual ~TokenReader() = default;

    virtual TokenKind peek() = 0;
    // Consumes one token of any kind (a whole list for a binary value list).
    virtual bool skip() = 0;
    // A name, or in text any bare word (object names may start with a digit).
    virtual bool readName(std::string& out) = 0;
    virtual bool readString(std::string& out) = 0;
    virtual bool readGuid(Guid& out) = 0;
    // Numbers, skipping the separators before them.
    virtual bool readDword(uint32_t& out) = 0;
    virtual bool readFloat(float& out) = 0;
    // n numbers in a row, as readDword / readFloat would read them one by one.
    virtual bool readDwords(uint32_t* out, size_t n);
    virtual bool readFloats(float* out, size_t n);
    // True when a binary list still holds values of the current object.
    virtual bool valuesPending() const = 0;
    // Bytes left to read: the bound that every count from the file is checked against.
    virtual size_t remaining() const = 0;

    bool accept(TokenKind kind) { return peek() == kind && skip(); }
    void skipSeparators() {
        while (peek() == TokenKind::Comma || peek() == TokenKind::Semicolon) skip();
    }
    // After an opening brace: skip to the matching closing brace.
    bool skipBlock();

protected:
    // Skips a string, GUID or name token by reading it.
    bool skipRecord(TokenKind kind);
};

std::unique_ptr<TokenReader> makeTextTokenReader(const uint8_t* data, size_t size, bool doubleFloats);
std::unique_ptr<TokenReader> makeBinaryTokenReader(const uint8_t* data, size_t size, bool doubleFloats);

}  // namespace xfile
