// What both token readers share: skipping records and whole blocks.
#include "xfile_tokens.h"

namespace xfile {

bool TokenReader::skipBlock() {
    size_t depth = 1;
    while (depth > 0) {
        switch (peek()) {
        case TokenKind::End:
        case TokenKind::Invalid:
            return false;
        case TokenKind::OBrace:
            ++depth;
            break;
        case TokenKind::CBrace:
            --depth;
            break;
        default:
            break;
        }
        if (!skip()) return false;
    }
    return true;
}

bool TokenReader::readDwords(uint32_t* out, size_t n) {
    for (size_t i = 0; i < n; ++i)
        if (!readDword(out[i])) return false;
    return true;
}

bool TokenReader::readFloats(float* out, size_t n) {
    for (size_t i = 0; i < n; ++i)
        if (!readFloat(out[i])) return false;
    return true;
}

bool TokenReader::skipRecord(TokenKind kind) {
    std::string text;
    Guid guid;
    switch (kind) {
    case TokenKind::Name: return readName(text);
    case TokenKind::String: return readString(text);
    case TokenKind::Guid: return readGuid(guid);
    default: return false;
    }
}

}  // namespace xfile
