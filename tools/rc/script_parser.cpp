#include "script_parser.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <iterator>
#include <map>

#include "source_text.h"

namespace rc {
namespace {

enum ResourceType : uint16_t {
    RtCursor = 1, RtBitmap = 2, RtIcon = 3, RtMenu = 4, RtDialog = 5, RtString = 6, RtAccelerator = 9,
    RtRcData = 10, RtGroupIcon = 14, RtDlgInit = 240,
};

constexpr uint32_t kWsChild = 0x40000000, kWsVisible = 0x10000000, kWsTabStop = 0x10000, kWsGroup = 0x20000;
constexpr uint32_t kWsBorder = 0x800000, kWsCaption = 0xC00000, kDsSetFont = 0x40;

std::string upper(std::string s) {
    for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

std::string folderOf(const std::string& path) {
    auto slash = path.find_last_of('/');
    return slash == std::string::npos ? std::string(".") : path.substr(0, slash);
}

std::vector<uint8_t> readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw ScriptError("cannot open " + path);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

// A control statement's class and styles. `kept` stays when the script gives a style
// (the control's kind, and the bits MinGW's windres keeps); `unlessGiven` is the rest
// of the default, which a given style replaces.
struct ControlKind {
    const char* keyword;
    uint16_t classAtom;
    uint32_t kept;
    uint32_t unlessGiven;
    bool hasText;
};
const ControlKind kControlKinds[] = {
    {"LTEXT", 0x82, 0x0, kWsGroup, true},
    {"RTEXT", 0x82, 0x2, kWsGroup, true},
    {"CTEXT", 0x82, 0x1, kWsGroup, true},
    {"PUSHBUTTON", 0x80, 0x0 | kWsTabStop, 0, true},
    {"DEFPUSHBUTTON", 0x80, 0x1 | kWsTabStop, 0, true},
    {"PUSHBOX", 0x80, 0xA, kWsTabStop, true},
    {"CHECKBOX", 0x80, 0x2 | kWsTabStop, 0, true},
    {"AUTOCHECKBOX", 0x80, 0x3 | kWsTabStop, 0, true},
    {"STATE3", 0x80, 0x5, kWsTabStop, true},
    {"AUTO3STATE", 0x80, 0x6, kWsTabStop, true},
    {"RADIOBUTTON", 0x80, 0x4, kWsTabStop, true},
    {"AUTORADIOBUTTON", 0x80, 0x9, kWsTabStop, true},
    {"GROUPBOX", 0x80, 0x7, 0, true},
    {"EDITTEXT", 0x81, kWsBorder | kWsTabStop, 0, false},
    {"COMBOBOX", 0x85, 0x0, 0x1 | kWsTabStop, false},  // CBS_SIMPLE only when no style is given
    {"LISTBOX", 0x83, 0x1 | kWsBorder, 0, false},
    {"SCROLLBAR", 0x84, 0x0, 0, false},
};

uint16_t predefinedClassAtom(const std::string& name) {
    static const std::map<std::string, uint16_t> atoms = {
        {"BUTTON", 0x80}, {"EDIT", 0x81}, {"STATIC", 0x82}, {"LISTBOX", 0x83}, {"SCROLLBAR", 0x84}, {"COMBOBOX", 0x85},
    };
    auto it = atoms.find(upper(name));
    return it == atoms.end() ? 0 : it->second;
}

class Parser {
public:
    Parser(std::vector<Token> tokens, std::string folder) : t_(std::move(tokens)), folder_(std::move(folder)) {}

    std::vector<Resource> run() {
        while (peek().kind != TokenKind::End) statement();
        return std::move(out_);
    }

private:
    const Token& peek(size_t ahead = 0) const { return t_[std::min(pos_ + ahead, t_.size() - 1)]; }
    const Token& next() {
        const Token& tok = t_[pos_];
        if (pos_ + 1 < t_.size()) ++pos_;
        return tok;
    }
    [[noreturn]] void fail(const std::string& what) const { throw ScriptError(peek().where + ": " + what); }
    bool isWord(const char* w, size_t ahead = 0) const {
        return peek(ahead).kind == TokenKind::Identifier && upper(peek(ahead).text) == w;
    }
    bool isPunct(const char* p) const { return peek().kind == TokenKind::Punct && peek().text == p; }
    bool accept(const char* p) {
        if (!isPunct(p)) return false;
        next();
        return true;
    }
    void expect(const char* p) {
        if (!accept(p)) fail(std::string("expected '") + p + "'");
    }
    bool acceptComma() { return accept(","); }
    bool atBegin() const { return isWord("BEGIN") || isPunct("{"); }
    bool atEnd() const { return isWord("END") || isPunct("}"); }
    void expectBegin() {
        if (!atBegin()) fail("expected BEGIN");
        next();
    }
    void expectEnd() {
        if (!atEnd()) fail("expected END");
        next();
    }
    std::string string() {
        if (peek().kind != TokenKind::String) fail("expected a string");
        return next().text;
    }

    // Numeric expressions: numbers, platform names, ( ), unary - and ~, binary | & + -.
    long primary() {
        if (accept("(")) {
            long v = expr();
            expect(")");
            return v;
        }
        if (accept("-")) return -primary();
        if (accept("~")) return ~primary();
        if (peek().kind == TokenKind::Number) return next().value;
        if (peek().kind == TokenKind::Identifier) {
            long v;
            if (builtinSymbol(peek().text, &v)) {
                next();
                return v;
            }
            fail("unknown name " + peek().text);
        }
        fail("expected a number");
    }
    long expr() {
        long v = primary();
        for (;;) {
            if (accept("|")) v |= primary();
            else if (accept("&")) v &= primary();
            else if (accept("+")) v += primary();
            else if (accept("-")) v -= primary();
            else return v;
        }
    }
    bool startsExpr() const {
        const Token& k = peek();
        return k.kind == TokenKind::Number || (k.kind == TokenKind::Identifier && !isWord("NOT")) ||
               (k.kind == TokenKind::Punct && (k.text == "(" || k.text == "-" || k.text == "~"));
    }
    // A style: bits added to `base`, "NOT x" taking bits away.
    uint32_t style(uint32_t base) {
        uint32_t v = base;
        do {
            if (isWord("NOT")) {
                next();
                v &= ~static_cast<uint32_t>(primary());
            } else {
                v |= static_cast<uint32_t>(primary());
            }
        } while (accept("|") || accept("+"));
        return v;
    }

    ResourceKey nameOrId() {
        ResourceKey k;
        if (peek().kind == TokenKind::String) {
            k.text = upper(next().text);
        } else if (peek().kind == TokenKind::Identifier) {
            long v;
            if (builtinSymbol(peek().text, &v)) k.id = static_cast<uint16_t>(v), next();
            else k.text = upper(next().text);
        } else {
            k.id = static_cast<uint16_t>(expr());
        }
        return k;
    }

    void skipMemoryOptions() {
        static const char* options[] = {"PRELOAD", "LOADONCALL", "FIXED", "MOVEABLE", "DISCARDABLE", "PURE", "IMPURE",
                                        "SHARED", "NONSHARED"};
        for (bool again = true; again;) {
            again = false;
            for (const char* o : options)
                if (isWord(o)) next(), again = true;
        }
    }
    // LANGUAGE, VERSION and CHARACTERISTICS lines inside a resource head.
    bool optionalStatement() {
        if (isWord("LANGUAGE")) {
            next();
            expr();
            expect(",");
            expr();
            return true;
        }
        if (isWord("VERSION") || isWord("CHARACTERISTICS")) {
            next();
            expr();
            return true;
        }
        return false;
    }

    void add(ResourceKey type, ResourceKey name, std::vector<uint8_t> data) {
        Resource r;
        r.type = std::move(type);
        r.name = std::move(name);
        r.data = std::move(data);
        out_.push_back(std::move(r));
    }
    static ResourceKey typeKey(uint16_t id) {
        ResourceKey k;
        k.id = id;
        return k;
    }

    void statement() {
        if (isWord("LANGUAGE")) {
            optionalStatement();
            return;
        }
        if (isWord("STRINGTABLE")) {
            stringTable();
            return;
        }
        ResourceKey name = nameOrId();
        if (peek().kind != TokenKind::Identifier && peek().kind != TokenKind::Number && peek().kind != TokenKind::String)
            fail("expected a resource type");
        std::string type = peek().kind == TokenKind::Identifier ? upper(peek().text) : std::string();
        if (type == "MENU") next(), add(typeKey(RtMenu), name, menu(false));
        else if (type == "MENUEX") next(), add(typeKey(RtMenu), name, menu(true));
        else if (type == "ACCELERATORS") next(), add(typeKey(RtAccelerator), name, accelerators());
        else if (type == "DIALOG") next(), add(typeKey(RtDialog), name, dialog(false));
        else if (type == "DIALOGEX") next(), add(typeKey(RtDialog), name, dialog(true));
        else if (type == "BITMAP") {
            next();
            std::string where = peek().where;
            std::vector<uint8_t> file = fileOperand();
            try {
                add(typeKey(RtBitmap), name, bitmapResource(file));
            } catch (const ScriptError& e) {
                throw ScriptError(where + ": " + e.what());
            }
        }
        else if (type == "ICON") {
            next();
            std::string where = peek().where;
            try {
                iconResources(fileOperand(), name, nextIconId_, out_);
            } catch (const ScriptError& e) {
                throw ScriptError(std::string(e.what()).find(where) == 0 ? e.what() : where + ": " + e.what());
            }
        } else {
            ResourceKey typeId;
            if (type == "RCDATA") next(), typeId.id = RtRcData;
            else if (type == "DLGINIT") next(), typeId.id = RtDlgInit;
            else typeId = nameOrId();
            add(typeId, name, rawData());
        }
    }

    std::vector<uint8_t> fileOperand() {
        skipMemoryOptions();
        std::string where = peek().where;
        std::string file = string();
        try {
            return readFile(!file.empty() && file[0] == '/' ? file : folder_ + "/" + file);
        } catch (const ScriptError& e) {
            throw ScriptError(where + ": " + e.what());
        }
    }

    // A raw data block (numbers as 16-bit words, or 32-bit with an L suffix; strings
    // as their bytes without terminator), or a file named instead of the block.
    std::vector<uint8_t> rawData() {
        skipMemoryOptions();
        while (optionalStatement()) {
        }
        if (peek().kind == TokenKind::String) return fileOperand();
        std::vector<uint8_t> data;
        expectBegin();
        while (!atEnd()) {
            if (peek().kind == TokenKind::String) {
                for (char c : next().text) data.push_back(static_cast<uint8_t>(c));
            } else {
                bool isLong = peek().kind == TokenKind::Number && peek().longNumber;
                uint32_t v = static_cast<uint32_t>(expr());
                for (int i = 0; i < (isLong ? 4 : 2); ++i) data.push_back(static_cast<uint8_t>(v >> (8 * i)));
            }
            acceptComma();
        }
        expectEnd();
        return data;
    }

    void stringTable() {
        next();
        skipMemoryOptions();
        while (optionalStatement()) {
        }
        expectBegin();
        while (!atEnd()) {
            uint16_t id = static_cast<uint16_t>(expr());
            acceptComma();
            strings_[id] = string();
        }
        expectEnd();
        flushStrings();
    }
    // String tables go in blocks of 16, each string as a length-prefixed UTF-16 text.
    void flushStrings() {
        std::map<uint16_t, std::vector<uint8_t>> blocks;
        std::map<uint16_t, bool> seen;
        for (auto& [id, text] : strings_) seen[id / 16] = true;
        for (auto& [block, unused] : seen) {
            std::vector<uint8_t> data;
            for (int i = 0; i < 16; ++i) {
                auto it = strings_.find(static_cast<uint16_t>(block * 16 + i));
                std::string s = it == strings_.end() ? std::string() : it->second;
                data.push_back(static_cast<uint8_t>(s.size()));
                data.push_back(static_cast<uint8_t>(s.size() >> 8));
                for (unsigned char c : s) data.push_back(c), data.push_back(0);
            }
            ResourceKey name;
            name.id = static_cast<uint16_t>(block + 1);
            out_.erase(std::remove_if(out_.begin(), out_.end(),
                                      [&](const Resource& r) { return r.type.id == RtString && r.name.id == name.id; }),
                       out_.end());
            add(typeKey(RtString), name, data);
        }
    }

    std::vector<uint8_t> menu(bool extended) {
        skipMemoryOptions();
        while (optionalStatement()) {
        }
        auto items = menuItems(extended);
        return extended ? menuExTemplate(items) : menuTemplate(items);
    }

    std::vector<MenuItemDef> menuItems(bool extended) {
        std::vector<MenuItemDef> items;
        expectBegin();
        while (!atEnd()) {
            MenuItemDef item;
            if (isWord("POPUP")) {
                next();
                item.popup = true;
                item.text = string();
                if (extended) menuExNumbers(item, true);
                else menuOptions(item);
                item.children = menuItems(extended);
            } else if (isWord("MENUITEM")) {
                next();
                if (isWord("SEPARATOR")) {
                    next();
                    item.separator = true;
                    item.options = extended ? 0x800 : 0;  // MFT_SEPARATOR in a MENUEX
                } else {
                    item.text = string();
                    if (extended) {
                        menuExNumbers(item, false);
                        if (item.text.empty() && item.options == 0 && item.id == 0) item.options = 0x800;
                    } else {
                        acceptComma();
                        item.id = static_cast<uint32_t>(expr());
                        menuOptions(item);
                    }
                }
            } else {
                fail("expected MENUITEM or POPUP");
            }
            items.push_back(std::move(item));
        }
        expectEnd();
        return items;
    }
    void menuOptions(MenuItemDef& item) {
        static const std::pair<const char*, uint32_t> options[] = {
            {"GRAYED", 0x1}, {"INACTIVE", 0x2}, {"CHECKED", 0x8}, {"MENUBARBREAK", 0x20}, {"MENUBREAK", 0x40},
            {"HELP", 0x4000},
        };
        for (;;) {
            acceptComma();
            bool found = false;
            for (auto& [word, bit] : options)
                if (isWord(word)) next(), item.options |= bit, found = true;
            if (!found) return;
        }
    }
    // MENUEX: "text" [, id [, type [, state [, helpId]]]] (helpId for popups only)
    void menuExNumbers(MenuItemDef& item, bool popup) {
        uint32_t* fields[] = {&item.id, &item.options, &item.state, &item.helpId};
        int count = popup ? 4 : 3;
        for (int i = 0; i < count; ++i) {
            if (!acceptComma()) return;
            if (!startsExpr()) continue;
            *fields[i] = static_cast<uint32_t>(expr());
        }
    }

    std::vector<uint8_t> accelerators() {
        skipMemoryOptions();
        while (optionalStatement()) {
        }
        std::vector<AccelDef> entries;
        expectBegin();
        while (!atEnd()) {
            AccelDef a;
            bool fromString = peek().kind == TokenKind::String;
            bool control = false;
            if (fromString) {
                std::string s = next().text;
                if (s.size() == 2 && s[0] == '^') {
                    a.key = static_cast<uint16_t>(std::toupper(static_cast<unsigned char>(s[1])) - '@');
                    control = true;
                } else if (s.size() == 1) {
                    a.key = static_cast<unsigned char>(s[0]);
                } else {
                    fail("an accelerator key is one character");
                }
            } else {
                a.key = static_cast<uint16_t>(expr());
            }
            expect(",");
            a.id = static_cast<uint16_t>(expr());
            bool virtKey = false;
            while (acceptComma()) {
                std::string w = upper(next().text);
                if (w == "VIRTKEY") virtKey = true;
                else if (w == "ASCII") virtKey = false;
                else if (w == "NOINVERT") a.flags |= 0x02;
                else if (w == "SHIFT") a.flags |= 0x04;
                else if (w == "CONTROL") a.flags |= 0x08;
                else if (w == "ALT") a.flags |= 0x10;
                else fail("unknown accelerator option " + w);
            }
            if (virtKey) {
                a.flags |= 0x01;
                if (control) fail("a ^ key cannot be VIRTKEY");
                if (fromString) a.key = static_cast<uint16_t>(std::toupper(a.key));
            } else if (!fromString) {
                fail("an ASCII accelerator needs a character");
            }
            entries.push_back(a);
        }
        expectEnd();
        return acceleratorTable(entries);
    }

    int16_t coordinate() { return static_cast<int16_t>(expr()); }

    std::vector<uint8_t> dialog(bool extended) {
        DialogDef d;
        d.extended = extended;
        skipMemoryOptions();
        d.x = coordinate(), expect(",");
        d.y = coordinate(), expect(",");
        d.cx = coordinate(), expect(",");
        d.cy = coordinate();
        if (extended && acceptComma()) d.helpId = static_cast<uint32_t>(expr());
        bool styleGiven = false, captionGiven = false;
        d.style = 0x80880000;  // WS_POPUP | WS_BORDER | WS_SYSMENU
        for (;;) {
            if (optionalStatement()) continue;
            if (isWord("STYLE")) {
                next();
                d.style = style(0);
                styleGiven = true;
            } else if (isWord("EXSTYLE")) {
                next();
                d.exStyle = style(0);
            } else if (isWord("CAPTION")) {
                next();
                d.caption = string();
                captionGiven = true;
            } else if (isWord("FONT")) {
                next();
                d.hasFont = true;
                d.pointSize = static_cast<uint16_t>(expr());
                expect(",");
                d.face = string();
                if (extended && acceptComma()) {
                    if (startsExpr()) d.weight = static_cast<uint16_t>(expr());
                    if (acceptComma()) {
                        if (startsExpr()) d.italic = static_cast<uint8_t>(expr());
                        if (acceptComma()) d.charset = static_cast<uint8_t>(expr());
                    }
                }
            } else if (isWord("MENU")) {
                next();
                d.menu = nameOrId();
            } else if (isWord("CLASS")) {
                next();
                d.className = nameOrId();
            } else {
                break;
            }
        }
        (void)styleGiven;
        if (captionGiven) d.style |= kWsCaption;
        if (d.hasFont) d.style |= kDsSetFont;
        expectBegin();
        while (!atEnd()) d.controls.push_back(control(extended));
        expectEnd();
        return dialogTemplate(d);
    }

    ResourceKey controlText() {
        ResourceKey k;
        if (peek().kind == TokenKind::String) k.text = next().text;
        else k.id = static_cast<uint16_t>(expr());
        return k;
    }

    DialogControlDef control(bool extended) {
        DialogControlDef c;
        if (peek().kind != TokenKind::Identifier) fail("expected a control statement");
        std::string word = upper(next().text);
        auto positionAndSize = [&](bool sizeOptional) {
            c.x = coordinate(), expect(",");
            c.y = coordinate();
            if (sizeOptional && !isPunct(",")) return;
            if (sizeOptional) {
                expect(",");
                c.cx = coordinate(), expect(",");
                c.cy = coordinate();
                return;
            }
            expect(",");
            c.cx = coordinate(), expect(",");
            c.cy = coordinate();
        };
        auto tail = [&](uint32_t kept, uint32_t unlessGiven) {
            c.style = kept | unlessGiven;
            if (acceptComma()) c.style = style(kept);
            if (acceptComma()) c.exStyle = static_cast<uint32_t>(expr());
            if (extended && acceptComma()) c.helpId = static_cast<uint32_t>(expr());
        };
        if (word == "CONTROL") {
            c.text = controlText();
            expect(",");
            c.id = static_cast<uint32_t>(expr());
            expect(",");
            if (peek().kind == TokenKind::String) {
                std::string cls = next().text;
                c.className.id = predefinedClassAtom(cls);
                if (!c.className.id) c.className.text = cls;
            } else {
                c.className.id = static_cast<uint16_t>(expr());
            }
            expect(",");
            c.style = style(kWsChild | kWsVisible);
            expect(",");
            positionAndSize(false);
            if (acceptComma()) c.exStyle = static_cast<uint32_t>(expr());
            if (extended && acceptComma()) c.helpId = static_cast<uint32_t>(expr());
            return c;
        }
        if (word == "ICON") {
            c.text = controlText();
            expect(",");
            c.id = static_cast<uint32_t>(expr());
            expect(",");
            if (!c.text.text.empty()) c.text.text = upper(c.text.text);  // an icon's resource name
            c.className.id = 0x82;
            positionAndSize(true);
            c.cx = c.cy = 0;  // the icon sizes the control
            tail(kWsChild | kWsVisible | 0x3, 0);  // SS_ICON
            return c;
        }
        for (const ControlKind& kind : kControlKinds) {
            if (word != kind.keyword) continue;
            if (kind.hasText) {
                c.text = controlText();
                expect(",");
            }
            c.id = static_cast<uint32_t>(expr());
            expect(",");
            c.className.id = kind.classAtom;
            positionAndSize(false);
            tail(kWsChild | kWsVisible | kind.kept, kind.unlessGiven);
            return c;
        }
        fail("unknown control statement " + word);
    }

    std::vector<Token> t_;
    size_t pos_ = 0;
    std::string folder_;
    std::vector<Resource> out_;
    std::map<uint16_t, std::string> strings_;
    uint16_t nextIconId_ = 1;
};

}  // namespace

std::vector<Resource> compileScript(const std::string& path) {
    std::map<std::string, std::string> defines;
    Parser parser(tokenizeScript(path, defines), folderOf(path));
    return parser.run();
}

}  // namespace rc
