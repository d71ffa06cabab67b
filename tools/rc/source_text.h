// Reading a resource script: the preprocessor's directives (#include, #define,
// #ifdef and friends) and the tokens of what is left.
#pragma once
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

namespace rc {

struct ScriptError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

enum class TokenKind { Identifier, Number, String, Punct, End };

struct Token {
    TokenKind kind = TokenKind::End;
    std::string text;  // identifier, punctuation, or the decoded string
    long value = 0;    // numbers
    bool longNumber = false;  // written with an L suffix: a 32-bit value in raw data
    std::string where;  // "file:line" for messages
};

// Runs the directives of `path` (following #include "..." relative to the including
// file; #include <...> is skipped, the platform's names come from builtinSymbol) and
// returns the tokens of the script with object-like macros expanded.
std::vector<Token> tokenizeScript(const std::string& path, std::map<std::string, std::string>& defines);

// The documented values of the platform names a resource script uses.
bool builtinSymbol(const std::string& name, long* value);

}  // namespace rc
