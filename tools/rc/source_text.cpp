#include "source_text.h"

#include <cctype>
#include <fstream>
#include <sstream>

namespace rc {
namespace {

std::string folderOf(const std::string& path) {
    auto slash = path.find_last_of('/');
    return slash == std::string::npos ? std::string(".") : path.substr(0, slash);
}

std::string trim(const std::string& s) {
    size_t a = s.find_first_not_of(" \t\r");
    if (a == std::string::npos) return "";
    size_t b = s.find_last_not_of(" \t\r");
    return s.substr(a, b - a + 1);
}

// Decodes one string literal starting at text[i] == '"'; i ends after the closing quote.
std::string readString(const std::string& text, size_t& i, const std::string& where) {
    std::string out;
    ++i;
    for (;;) {
        if (i >= text.size()) throw ScriptError(where + ": unterminated string");
        char c = text[i++];
        if (c == '"') {
            if (i < text.size() && text[i] == '"') {  // "" stands for one quote
                out += '"';
                ++i;
                continue;
            }
            return out;
        }
        if (c != '\\') {
            out += c;
            continue;
        }
        if (i >= text.size()) throw ScriptError(where + ": unterminated string");
        char e = text[i++];
        switch (e) {
        case 't': out += '\t'; break;
        case 'n': out += '\n'; break;
        case 'r': out += '\r'; break;
        case 'a': out += '\a'; break;
        case '\\': out += '\\'; break;
        case '"': out += '"'; break;
        case 'x': {
            int v = 0, n = 0;
            while (n < 2 && i < text.size() && std::isxdigit(static_cast<unsigned char>(text[i]))) {
                v = v * 16 + (std::isdigit(static_cast<unsigned char>(text[i])) ? text[i] - '0'
                                                                                  : std::tolower(text[i]) - 'a' + 10);
                ++i, ++n;
            }
            out += static_cast<char>(v);
            break;
        }
        default:
            if (e >= '0' && e <= '7') {
                int v = e - '0', n = 1;
                while (n < 3 && i < text.size() && text[i] >= '0' && text[i] <= '7') v = v * 8 + (text[i++] - '0'), ++n;
                out += static_cast<char>(v);
            } else {
                out += '\\';
                out += e;
            }
        }
    }
}

class Tokenizer {
public:
    explicit Tokenizer(std::map<std::string, std::string>& defines) : defines_(defines) {}

    void runFile(const std::string& path, int depth) {
        if (depth > 16) throw ScriptError(path + ": includes nested too deeply");
        std::ifstream in(path, std::ios::binary);
        if (!in) throw ScriptError("cannot open " + path);
        std::string line, pending;
        int lineNo = 0;
        std::vector<bool> active;  // one entry per open #if
        bool inComment = false;
        while (std::getline(in, line)) {
            ++lineNo;
            if (!line.empty() && line.back() == '\r') line.pop_back();
            std::string where = path + ":" + std::to_string(lineNo);
            line = stripComments(line, inComment);
            std::string t = trim(line);
            bool on = isActive(active);
            if (!t.empty() && t[0] == '#') {
                directive(t.substr(1), path, where, depth, active, on);
                continue;
            }
            if (on) tokenizeLine(line, where, tokens_);
        }
        if (!active.empty()) throw ScriptError(path + ": #if without #endif");
    }

    std::vector<Token> finish() {
        std::vector<Token> out;
        for (auto& t : tokens_) expand(t, out, 0);
        Token end;
        end.kind = TokenKind::End;
        end.where = tokens_.empty() ? std::string("end of script") : tokens_.back().where;
        out.push_back(end);
        return out;
    }

private:
    static bool isActive(const std::vector<bool>& active) {
        for (bool a : active)
            if (!a) return false;
        return true;
    }

    static std::string stripComments(const std::string& line, bool& inComment) {
        std::string out;
        bool inString = false;
        for (size_t i = 0; i < line.size(); ++i) {
            if (inComment) {
                if (line.compare(i, 2, "*/") == 0) inComment = false, ++i;
                continue;
            }
            char c = line[i];
            if (inString) {
                out += c;
                if (c == '"') inString = false;
                else if (c == '\\' && i + 1 < line.size()) out += line[++i];
                continue;
            }
            if (c == '"') inString = true;
            else if (line.compare(i, 2, "//") == 0) break;
            else if (line.compare(i, 2, "/*") == 0) {
                inComment = true;
                ++i;
                out += ' ';
                continue;
            }
            out += c;
        }
        return out;
    }

    void directive(const std::string& body, const std::string& path, const std::string& where, int depth,
                   std::vector<bool>& active, bool on) {
        std::istringstream in(body);
        std::string word;
        in >> word;
        std::string rest;
        std::getline(in, rest);
        rest = trim(rest);
        if (word == "ifdef" || word == "ifndef") {
            bool defined = defines_.count(rest) != 0;
            active.push_back(word == "ifdef" ? defined : !defined);
        } else if (word == "if") {
            active.push_back(rest != "0");
        } else if (word == "else") {
            if (active.empty()) throw ScriptError(where + ": #else without #if");
            active.back() = !active.back();
        } else if (word == "endif") {
            if (active.empty()) throw ScriptError(where + ": #endif without #if");
            active.pop_back();
        } else if (!on) {
            return;
        } else if (word == "define") {
            std::istringstream d(rest);
            std::string name;
            d >> name;
            std::string value;
            std::getline(d, value);
            if (name.find('(') != std::string::npos) return;  // function-like macros are not used by scripts
            defines_[name] = trim(value);
        } else if (word == "undef") {
            defines_.erase(rest);
        } else if (word == "include") {
            if (!rest.empty() && rest[0] == '"') {
                auto close = rest.find('"', 1);
                if (close == std::string::npos) throw ScriptError(where + ": bad #include");
                std::string name = rest.substr(1, close - 1);
                runFile(name[0] == '/' ? name : folderOf(path) + "/" + name, depth + 1);
            }
        } else if (word == "pragma" || word == "line" || word == "error") {
            if (word == "error") throw ScriptError(where + ": #error " + rest);
        } else {
            throw ScriptError(where + ": unknown directive #" + word);
        }
    }

    static void tokenizeLine(const std::string& text, const std::string& where, std::vector<Token>& out) {
        size_t i = 0;
        while (i < text.size()) {
            unsigned char c = static_cast<unsigned char>(text[i]);
            if (std::isspace(c)) {
                ++i;
                continue;
            }
            Token t;
            t.where = where;
            if (c == '"' || ((c == 'L' || c == 'l') && i + 1 < text.size() && text[i + 1] == '"')) {
                if (c != '"') ++i;
                t.kind = TokenKind::String;
                t.text = readString(text, i, where);
            } else if (std::isdigit(c)) {
                size_t start = i;
                while (i < text.size() && std::isalnum(static_cast<unsigned char>(text[i]))) ++i;
                std::string s = text.substr(start, i - start);
                while (!s.empty() && (s.back() == 'L' || s.back() == 'l' || s.back() == 'U' || s.back() == 'u')) {
                    if (s.back() == 'L' || s.back() == 'l') t.longNumber = true;
                    s.pop_back();
                }
                t.kind = TokenKind::Number;
                t.text = s;
                try {
                    size_t used = 0;
                    unsigned long v = std::stoul(s, &used, 0);
                    if (used != s.size()) throw ScriptError(where + ": bad number " + s);
                    t.value = static_cast<long>(v);
                } catch (const std::logic_error&) {
                    throw ScriptError(where + ": bad number " + s);
                }
            } else if (std::isalpha(c) || c == '_') {
                size_t start = i;
                while (i < text.size() && (std::isalnum(static_cast<unsigned char>(text[i])) || text[i] == '_')) ++i;
                t.kind = TokenKind::Identifier;
                t.text = text.substr(start, i - start);
            } else {
                t.kind = TokenKind::Punct;
                t.text = std::string(1, static_cast<char>(c));
                ++i;
            }
            out.push_back(t);
        }
    }

    void expand(const Token& t, std::vector<Token>& out, int depth) {
        auto it = t.kind == TokenKind::Identifier ? defines_.find(t.text) : defines_.end();
        if (it == defines_.end()) {
            out.push_back(t);
            return;
        }
        if (depth > 32) throw ScriptError(t.where + ": macro " + t.text + " expands without end");
        std::vector<Token> body;
        tokenizeLine(it->second, t.where, body);
        for (auto& b : body) expand(b, out, depth + 1);
    }

    std::map<std::string, std::string>& defines_;
    std::vector<Token> tokens_;
};

}  // namespace

std::vector<Token> tokenizeScript(const std::string& path, std::map<std::string, std::string>& defines) {
    Tokenizer tokenizer(defines);
    tokenizer.runFile(path, 0);
    return tokenizer.finish();
}

}  // namespace rc
