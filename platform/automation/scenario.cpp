// Scenario files: one command a line, turned into a script (docs/scenarios.md).
#include <strings.h>

#include <cctype>
#include <climits>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>

#include "automation/automation.h"
#include "user/frame_buttons.h"
#include "user/size_move.h"

namespace plat::automation {

namespace {

using Args = std::vector<std::string>;
using Clock = std::chrono::steady_clock;

std::map<std::string, HWND>& boundWindows() {
    static std::map<std::string, HWND> names;
    return names;
}

std::map<std::string, CommandFactory>& commands() {
    static std::map<std::string, CommandFactory> table;
    return table;
}

// Splits a line into words: "quoted text" is one word (quotes removed),
// [ ... ] is one word (kept whole), key="a b" is one word key=a b.
bool tokenize(const std::string& line, Args* words, std::string* error) {
    size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && std::isspace(static_cast<unsigned char>(line[i]))) ++i;
        if (i >= line.size() || line[i] == '#') break;
        std::string word;
        if (line[i] == '[') {
            size_t depth = 0;
            bool quoted = false;
            for (; i < line.size(); ++i) {
                char c = line[i];
                word += c;
                if (c == '"') quoted = !quoted;
                if (!quoted && c == '[') ++depth;
                if (!quoted && c == ']' && --depth == 0) {
                    ++i;
                    break;
                }
            }
            if (depth != 0) {
                *error = "unclosed [";
                return false;
            }
        } else {
            bool quoted = false;
            for (; i < line.size(); ++i) {
                char c = line[i];
                if (c == '"') {
                    quoted = !quoted;
                    continue;
                }
                if (c == '\\' && quoted && i + 1 < line.size()) {
                    char n = line[++i];
                    word += n == 'n' ? '\n' : n == 't' ? '\t' : n;
                    continue;
                }
                if (!quoted && std::isspace(static_cast<unsigned char>(c))) break;
                word += c;
            }
            if (quoted) {
                *error = "unclosed quote";
                return false;
            }
        }
        words->push_back(word);
    }
    return true;
}

// key=value options after the positional words.
struct Options {
    Args positional;
    std::map<std::string, std::string> named;
    std::string get(const std::string& key, const std::string& fallback = "") const {
        auto it = named.find(key);
        return it == named.end() ? fallback : it->second;
    }
    bool has(const std::string& key) const { return named.count(key) > 0; }
};

Options splitOptions(const Args& args) {
    Options o;
    for (const auto& a : args) {
        size_t eq = a.find('=');
        if (a[0] != '[' && eq != std::string::npos && eq > 0)
            o.named[a.substr(0, eq)] = a.substr(eq + 1);
        else
            o.positional.push_back(a);
    }
    return o;
}

// The ranges the steps' numbers are carried in: a mouse message holds each
// coordinate in 16 bits, a window size goes out in the 16-bit words of WM_SIZE,
// a wheel message holds its turn in 16 bits, a drag or resize moves no more
// often than there are places to move to, and a step's time is an int of
// milliseconds with room for the step's own timeout on top.
constexpr int kMinCoordinate = -32768;
constexpr int kMaxCoordinate = 32767;
constexpr int kMaxSize = 32767;
constexpr int kMaxNotches = 32767 / WHEEL_DELTA;
constexpr int kMaxMoves = 32767;
constexpr int kMaxMilliseconds = 24 * 60 * 60 * 1000;
// The parent sees only the low eight bits of a process's exit status.
constexpr int kMaxExitCode = 255;

int digitValue(char c, int base) {
    if (c >= '0' && c <= '9') return c - '0';
    if (base == 16 && c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (base == 16 && c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// The one way the script writes a number: decimal digits with an optional minus
// sign (a leading zero changes nothing: 010 is ten), or 0x and hexadecimal digits,
// as identifiers and virtual keys are often given. Anything else, or a number an
// int cannot hold, is not one.
bool parseInt(const std::string& text, int* out) {
    size_t at = 0;
    int base = 10;
    const bool negative = !text.empty() && text[0] == '-';
    if (negative) {
        at = 1;
    } else if (text.size() > 1 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
        at = 2;
        base = 16;
    }
    if (at >= text.size()) return false;
    long long value = 0;
    for (; at < text.size(); ++at) {
        const int digit = digitValue(text[at], base);
        if (digit < 0) return false;
        value = value * base + digit;
        if (value > static_cast<long long>(INT_MAX) + 1) return false;
    }
    if (negative) value = -value;
    if (value > INT_MAX) return false;
    *out = static_cast<int>(value);
    return true;
}

bool parseIntIn(const std::string& text, int lowest, int highest, int* out) {
    int v;
    if (!parseInt(text, &v) || v < lowest || v > highest) return false;
    *out = v;
    return true;
}

std::string range(int lowest, int highest) { return std::to_string(lowest) + " to " + std::to_string(highest); }

// A key=number option in its range; `out` keeps its value when the option is absent.
bool namedNumber(const Options& o, const char* key, int lowest, int highest, int* out, std::string* error) {
    if (!o.has(key)) return true;
    if (parseIntIn(o.get(key), lowest, highest, out)) return true;
    *error = std::string("bad ") + key + " '" + o.get(key) + "': " + range(lowest, highest);
    return false;
}

bool parseModifiers(const std::string& text, unsigned* out, std::string* error) {
    *out = 0;
    std::stringstream parts(text);
    std::string part;
    while (std::getline(parts, part, '+')) {
        if (part.empty()) continue;
        if (strcasecmp(part.c_str(), "ctrl") == 0 || strcasecmp(part.c_str(), "control") == 0) *out |= kControl;
        else if (strcasecmp(part.c_str(), "shift") == 0) *out |= kShift;
        else if (strcasecmp(part.c_str(), "alt") == 0) *out |= kAlt;
        else {
            *error = "unknown modifier '" + part + "'";
            return false;
        }
    }
    return true;
}

bool parseButton(const std::string& text, MouseButton* out, std::string* error) {
    if (text.empty() || text == "left") *out = MouseButton::Left;
    else if (text == "right") *out = MouseButton::Right;
    else if (text == "middle") *out = MouseButton::Middle;
    else {
        *error = "unknown button '" + text + "'";
        return false;
    }
    return true;
}

// "escape", "f2", "ctrl+o", "alt+x", "enter", "vk=0x70".
bool parseKey(const std::string& spec, UINT* vk, unsigned* modifiers, std::string* error) {
    std::string key = spec;
    size_t plus = spec.find_last_of('+');
    *modifiers = 0;
    if (plus != std::string::npos && plus + 1 < spec.size()) {
        if (!parseModifiers(spec.substr(0, plus), modifiers, error)) return false;
        key = spec.substr(plus + 1);
    }
    static const std::map<std::string, UINT> names = {
        {"escape", VK_ESCAPE}, {"esc", VK_ESCAPE},     {"enter", VK_RETURN},  {"return", VK_RETURN},
        {"space", VK_SPACE},   {"tab", VK_TAB},        {"backspace", VK_BACK}, {"delete", VK_DELETE},
        {"insert", VK_INSERT}, {"home", VK_HOME},      {"end", VK_END},       {"pageup", VK_PRIOR},
        {"pagedown", VK_NEXT}, {"left", VK_LEFT},      {"right", VK_RIGHT},   {"up", VK_UP},
        {"down", VK_DOWN},     {"shift", VK_SHIFT},    {"ctrl", VK_CONTROL},  {"control", VK_CONTROL},
        {"alt", VK_MENU}};
    std::string lower;
    for (char c : key) lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (auto it = names.find(lower); it != names.end()) {
        *vk = it->second;
        return true;
    }
    if (lower.size() == 1 && std::isalnum(static_cast<unsigned char>(lower[0]))) {
        *vk = static_cast<UINT>(std::toupper(static_cast<unsigned char>(lower[0])));
        return true;
    }
    int n;
    if (lower[0] == 'f' && parseInt(lower.substr(1), &n) && n >= 1 && n <= 12) {
        *vk = static_cast<UINT>(VK_F1 + n - 1);
        return true;
    }
    if (lower.rfind("vk=", 0) == 0 && parseInt(lower.substr(3), &n) && n > 0 && n < 256) {
        *vk = static_cast<UINT>(n);
        return true;
    }
    *error = "unknown key '" + spec + "'";
    return false;
}

bool isSelector(const std::string& word) { return !word.empty() && word[0] == '['; }

// A selector as written: `within` is the word of in=, found when the step runs.
struct Selector {
    WindowQuery query;
    std::string within;
};

// Reads "[class=... text=... contains=... id=... in=... hidden=1]" without looking
// for any window, so that a selector that can never match is refused with the file.
bool parseSelector(const std::string& word, Selector* s, std::string* error) {
    if (word.size() < 2 || word.back() != ']') {
        *error = "unclosed [ in '" + word + "'";
        return false;
    }
    Args inner;
    if (!tokenize(word.substr(1, word.size() - 2), &inner, error)) return false;
    WindowQuery& q = s->query;
    for (const auto& part : inner) {
        size_t eq = part.find('=');
        if (eq == std::string::npos) {
            *error = "selector part '" + part + "' is not key=value";
            return false;
        }
        std::string key = part.substr(0, eq), value = part.substr(eq + 1);
        if (key == "class") q.className = value;
        else if (key == "text") q.text = value;
        else if (key == "contains") q.text = value, q.textContains = true;
        else if (key == "id") {
            if (!parseIntIn(value, 0, INT_MAX, &q.id)) {
                *error = "bad id '" + value + "': " + range(0, INT_MAX);
                return false;
            }
        } else if (key == "in") {
            if (!checkWindowWord(value, error)) return false;
            s->within = value;
        } else if (key == "hidden") {
            int hidden;
            if (!parseIntIn(value, 0, 1, &hidden)) {
                *error = "bad hidden '" + value + "': 0 or 1";
                return false;
            }
            q.visibleOnly = hidden == 0;
        } else {
            *error = "unknown selector key '" + key + "'";
            return false;
        }
    }
    return true;
}

Step makeStep(int line, const std::string& text, std::function<StepResult(std::string*)> run, int timeoutMs = 10000) {
    return Step{"line " + std::to_string(line) + " (" + text + ")", std::move(run), timeoutMs};
}

bool needPositional(const Options& o, size_t count, const char* usage, std::string* error) {
    if (o.positional.size() >= count) return true;
    *error = std::string("usage: ") + usage;
    return false;
}

// The same, the first of them naming a window.
bool needWindow(const Options& o, size_t count, const char* usage, std::string* error) {
    return needPositional(o, count, usage, error) && checkWindowWord(o.positional[0], error);
}

// Two numbers of the positional words from `at` on, each in its range.
bool pair(const Options& o, size_t at, int lowest, int highest, const char* what, POINT* p, std::string* error) {
    int x, y;
    if (!parseIntIn(o.positional[at], lowest, highest, &x) || !parseIntIn(o.positional[at + 1], lowest, highest, &y)) {
        *error = std::string("bad ") + what + " '" + o.positional[at] + " " + o.positional[at + 1] + "': each " +
                 range(lowest, highest);
        return false;
    }
    *p = POINT{x, y};
    return true;
}

bool point(const Options& o, size_t at, POINT* p, std::string* error) {
    return pair(o, at, kMinCoordinate, kMaxCoordinate, "position", p, error);
}

// The place `done` of `count` moves along the way from `from` to `to`.
LONG along(LONG from, LONG to, int done, int count) {
    return static_cast<LONG>(from + (static_cast<long long>(to) - from) * done / count);
}

// Runs `act` on the window a word names, waiting for it to exist.
std::function<StepResult(std::string*)> onWindow(const std::string& word, std::function<StepResult(HWND, std::string*)> act) {
    return [word, act](std::string* error) {
        HWND hwnd = resolveWindow(word, error);
        return hwnd ? act(hwnd, error) : StepResult::Again;
    };
}

// The same for input: a window a person cannot reach fails the step.
std::function<StepResult(std::string*)> onReachableWindow(const std::string& word,
                                                          std::function<StepResult(HWND, std::string*)> act) {
    return onWindow(word, [act](HWND hwnd, std::string* error) {
        return userCanReach(hwnd, error) ? act(hwnd, error) : StepResult::Failed;
    });
}

// Keys go to the focus window; one a person cannot reach fails the step.
StepResult toKeyboard(std::string* error, const std::function<void()>& strike) {
    HWND target = keyboardTarget();
    if (target && !userCanReach(target, error)) return StepResult::Failed;
    strike();
    return StepResult::Done;
}

// ---- the built-in commands: each turns its words into a step.
using Builder = bool (*)(const Options&, int line, const std::string& text, Step*, std::string*);

bool buildWaitWindow(const Options& o, int line, const std::string& text, Step* step, std::string* error) {
    if (!needWindow(o, 1, "wait-window <window> [as=name] [timeout=ms]", error)) return false;
    std::string word = o.positional[0], name = o.get("as");
    int timeout = 10000;
    if (!namedNumber(o, "timeout", 0, kMaxMilliseconds, &timeout, error)) return false;
    *step = makeStep(line, text, onWindow(word, [name](HWND hwnd, std::string*) {
        if (!name.empty()) boundWindows()[name] = hwnd;
        return StepResult::Done;
    }), timeout);
    return true;
}

bool buildExpectWindow(const Options& o, int line, const std::string& text, Step* step, std::string* error) {
    if (!needWindow(o, 1, "expect-window <window> [width= height= client-width= client-height= text=]", error))
        return false;
    std::map<std::string, int> wanted;
    for (const char* key : {"width", "height", "client-width", "client-height", "x", "y"}) {
        int v;
        if (o.has(key)) {
            if (!parseInt(o.get(key), &v)) return (*error = std::string("bad ") + key + " '" + o.get(key) + "'"), false;
            wanted[key] = v;
        }
    }
    bool checkText = o.has("text");
    std::string wantText = o.get("text");
    *step = makeStep(line, text, onWindow(o.positional[0], [wanted, checkText, wantText](HWND hwnd, std::string* error) {
        RECT r, c;
        GetWindowRect(hwnd, &r);
        GetClientRect(hwnd, &c);
        std::map<std::string, int> got = {{"width", r.right - r.left}, {"height", r.bottom - r.top},
                                          {"client-width", c.right},   {"client-height", c.bottom},
                                          {"x", r.left},               {"y", r.top}};
        for (const auto& [key, value] : wanted)
            if (got[key] != value) {
                *error = key + " is " + std::to_string(got[key]) + ", expected " + std::to_string(value);
                return StepResult::Failed;
            }
        if (checkText && windowText(hwnd) != wantText) {
            *error = "text is \"" + windowText(hwnd) + "\", expected \"" + wantText + "\"";
            return StepResult::Failed;
        }
        return StepResult::Done;
    }));
    return true;
}

enum class MouseAction { Click, DoubleClick, Press, Release, Move };

bool buildMouse(const Options& o, int line, const std::string& text, Step* step, std::string* error, MouseAction action) {
    if (!needWindow(o, 3, "click <window> x y [button=left|right|middle] [mods=ctrl+shift+alt]", error)) return false;
    POINT p;
    MouseButton button;
    unsigned mods;
    if (!point(o, 1, &p, error) || !parseButton(o.get("button"), &button, error) ||
        !parseModifiers(o.get("mods"), &mods, error))
        return false;
    *step = makeStep(line, text, onReachableWindow(o.positional[0], [=](HWND hwnd, std::string*) {
        switch (action) {
        case MouseAction::Click: click(hwnd, p, button, mods); break;
        case MouseAction::DoubleClick: doubleClick(hwnd, p, button, mods); break;
        case MouseAction::Press: press(hwnd, p, button, mods); break;
        case MouseAction::Release: release(hwnd, p, button, mods); break;
        case MouseAction::Move: moveMouse(hwnd, p); break;
        }
        return StepResult::Done;
    }));
    return true;
}

bool buildClick(const Options& o, int l, const std::string& t, Step* s, std::string* e) { return buildMouse(o, l, t, s, e, MouseAction::Click); }
bool buildDoubleClick(const Options& o, int l, const std::string& t, Step* s, std::string* e) { return buildMouse(o, l, t, s, e, MouseAction::DoubleClick); }
bool buildPress(const Options& o, int l, const std::string& t, Step* s, std::string* e) { return buildMouse(o, l, t, s, e, MouseAction::Press); }
bool buildRelease(const Options& o, int l, const std::string& t, Step* s, std::string* e) { return buildMouse(o, l, t, s, e, MouseAction::Release); }

bool buildMove(const Options& o, int line, const std::string& text, Step* step, std::string* error) {
    if (!needWindow(o, 3, "move <window> x y", error)) return false;
    return buildMouse(o, line, text, step, error, MouseAction::Move);
}

// A drag is pressed, moved and released over several idle turns, so the program
// handles each move before the next arrives.
bool buildDrag(const Options& o, int line, const std::string& text, Step* step, std::string* error) {
    if (!needWindow(o, 5, "drag <window> x1 y1 x2 y2 [steps=8] [button=] [mods=]", error)) return false;
    POINT from, to;
    MouseButton button;
    unsigned mods;
    int steps = 8;
    if (!point(o, 1, &from, error) || !point(o, 3, &to, error) || !parseButton(o.get("button"), &button, error) ||
        !parseModifiers(o.get("mods"), &mods, error) || !namedNumber(o, "steps", 1, kMaxMoves, &steps, error))
        return false;
    auto progress = std::make_shared<int>(-1);
    *step = makeStep(line, text, onReachableWindow(o.positional[0], [=](HWND hwnd, std::string*) {
        int& at = *progress;
        if (at < 0) {
            press(hwnd, from, button, mods);
        } else if (at < steps) {
            moveMouse(hwnd, POINT{along(from.x, to.x, at + 1, steps), along(from.y, to.y, at + 1, steps)});
        } else {
            release(hwnd, to, button, mods);
            at = -1;
            return StepResult::Done;
        }
        ++at;
        return StepResult::Again;
    }));
    return true;
}

// The user drags the window's bottom-right corner: one size-move bracket around `steps`
// sizes, each on an idle turn of its own, so the program paints between them.
bool buildResize(const Options& o, int line, const std::string& text, Step* step, std::string* error) {
    if (!needWindow(o, 3, "resize <window> width height [steps=4]", error)) return false;
    POINT size;
    int steps = 4;
    if (!pair(o, 1, 1, kMaxSize, "size", &size, error) || !namedNumber(o, "steps", 1, kMaxMoves, &steps, error))
        return false;
    struct Progress {
        int at = -1;
        RECT start{};
    };
    auto progress = std::make_shared<Progress>();
    *step = makeStep(line, text, onReachableWindow(o.positional[0], [=](HWND hwnd, std::string*) {
        Progress& p = *progress;
        if (p.at < 0) {
            GetWindowRect(hwnd, &p.start);
            user::beginSizeMove(hwnd);
        } else if (p.at < steps) {
            LONG w = p.start.right - p.start.left, h = p.start.bottom - p.start.top;
            SetWindowPos(hwnd, nullptr, 0, 0, along(w, size.x, p.at + 1, steps), along(h, size.y, p.at + 1, steps),
                         SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        } else {
            user::endSizeMove(hwnd);
            p.at = -1;
            return StepResult::Done;
        }
        ++p.at;
        return StepResult::Again;
    }));
    return true;
}

// The display's minimise button and its way back (the task bar, the window list): what the
// display does, whatever the program's state; the window itself decides what it hears.
bool buildMinimize(const Options& o, int line, const std::string& text, Step* step, std::string* error) {
    if (!needWindow(o, 1, "minimize <window>", error)) return false;
    *step = makeStep(line, text, onWindow(o.positional[0], [](HWND hwnd, std::string*) {
        user::minimizeFromDisplay(hwnd);
        return StepResult::Done;
    }));
    return true;
}

bool buildMaximize(const Options& o, int line, const std::string& text, Step* step, std::string* error) {
    if (!needPositional(o, 1, "maximize <window>", error)) return false;
    *step = makeStep(line, text, onWindow(o.positional[0], [](HWND hwnd, std::string*) {
        user::maximizeFromDisplay(hwnd);
        return StepResult::Done;
    }));
    return true;
}

bool buildRestore(const Options& o, int line, const std::string& text, Step* step, std::string* error) {
    if (!needWindow(o, 1, "restore <window>", error)) return false;
    *step = makeStep(line, text, onWindow(o.positional[0], [](HWND hwnd, std::string*) {
        user::restoreFromDisplay(hwnd);
        return StepResult::Done;
    }));
    return true;
}

bool buildScroll(const Options& o, int line, const std::string& text, Step* step, std::string* error) {
    if (!needWindow(o, 4, "scroll <window> x y notches", error)) return false;
    POINT p;
    int notches;
    if (!point(o, 1, &p, error)) return false;
    if (!parseIntIn(o.positional[3], -kMaxNotches, kMaxNotches, &notches))
        return (*error = "bad notches '" + o.positional[3] + "': " + range(-kMaxNotches, kMaxNotches)), false;
    *step = makeStep(line, text, onReachableWindow(o.positional[0], [=](HWND hwnd, std::string*) {
        scroll(hwnd, p, notches);
        return StepResult::Done;
    }));
    return true;
}

bool buildKey(const Options& o, int line, const std::string& text, Step* step, std::string* error) {
    if (!needPositional(o, 1, "key <key> (escape, f2, ctrl+o, alt+x ...)", error)) return false;
    UINT vk;
    unsigned mods;
    if (!parseKey(o.positional[0], &vk, &mods, error)) return false;
    *step = makeStep(line, text, [=](std::string* error) { return toKeyboard(error, [=] { pressKey(vk, mods); }); });
    return true;
}

bool buildType(const Options& o, int line, const std::string& text, Step* step, std::string* error) {
    if (!needPositional(o, 1, "type \"text\"", error)) return false;
    std::string typed = o.positional[0];
    *step = makeStep(line, text, [=](std::string* error) { return toKeyboard(error, [=] { typeText(typed); }); });
    return true;
}

bool buildFocus(const Options& o, int line, const std::string& text, Step* step, std::string* error) {
    if (!needWindow(o, 1, "focus <window>", error)) return false;
    *step = makeStep(line, text, onReachableWindow(o.positional[0], [](HWND hwnd, std::string*) {
        SetFocus(hwnd);
        return StepResult::Done;
    }));
    return true;
}

bool buildAnswerBox(const Options& o, int line, const std::string& text, Step* step, std::string* error) {
    if (!needPositional(o, 1, "answer-box <button text> [text=...] [contains=...] [caption=...]", error)) return false;
    std::string button = o.positional[0], exact = o.get("text"), part = o.get("contains"), caption = o.get("caption");
    bool checkExact = o.has("text"), checkCaption = o.has("caption");
    *step = makeStep(line, text, [=](std::string* error) {
        HWND box = topMessageBox();
        if (!box) {
            *error = "no message box";
            return StepResult::Again;
        }
        std::string shown = messageBoxText(box);
        if ((checkExact && shown != exact) || (!part.empty() && shown.find(part) == std::string::npos)) {
            *error = "the message box says \"" + shown + "\"";
            return StepResult::Failed;
        }
        if (checkCaption && messageBoxCaption(box) != caption) {
            *error = "the message box caption is \"" + messageBoxCaption(box) + "\"";
            return StepResult::Failed;
        }
        if (!userCanReach(box, error)) return StepResult::Failed;
        if (!answerMessageBox(box, button)) {
            *error = "the message box has no button \"" + button + "\"";
            return StepResult::Failed;
        }
        return StepResult::Done;
    });
    return true;
}

bool buildWaitIdle(const Options&, int line, const std::string& text, Step* step, std::string*) {
    auto turns = std::make_shared<int>(0);
    // Two idle turns in a row: whatever the last step started has been handled.
    *step = makeStep(line, text, [turns](std::string*) {
        if (++*turns < 2) return StepResult::Again;
        *turns = 0;
        return StepResult::Done;
    });
    return true;
}

bool buildWait(const Options& o, int line, const std::string& text, Step* step, std::string* error) {
    int ms;
    if (!needPositional(o, 1, "wait <milliseconds>", error)) return false;
    if (!parseIntIn(o.positional[0], 0, kMaxMilliseconds, &ms))
        return (*error = "bad time '" + o.positional[0] + "': " + range(0, kMaxMilliseconds) + " ms"), false;
    auto start = std::make_shared<Clock::time_point>();
    auto started = std::make_shared<bool>(false);
    *step = makeStep(line, text, [=](std::string*) {
        if (!*started) {
            *started = true;
            *start = Clock::now();
        }
        if (Clock::now() - *start < std::chrono::milliseconds(ms)) return StepResult::Again;
        *started = false;
        return StepResult::Done;
    }, ms + 10000);
    return true;
}

bool buildSnapshot(const Options& o, int line, const std::string& text, Step* step, std::string* error) {
    if (!needWindow(o, 2, "snapshot <window> <file.png> [client]", error)) return false;
    std::string path = o.positional[1];
    bool client = o.positional.size() > 2 && o.positional[2] == "client";
    *step = makeStep(line, text, onWindow(o.positional[0], [=](HWND hwnd, std::string* error) {
        return savePng(hwnd, path, client, error) ? StepResult::Done : StepResult::Failed;
    }));
    return true;
}

bool buildTree(const Options& o, int line, const std::string& text, Step* step, std::string*) {
    std::string path = o.positional.empty() ? "-" : o.positional[0];
    *step = makeStep(line, text, [=](std::string* error) {
        std::string tree = windowTree();
        if (path == "-") {
            fputs(tree.c_str(), stdout);
            fflush(stdout);
            return StepResult::Done;
        }
        std::ofstream out(path);
        out << tree;
        if (!out) {
            *error = "cannot write " + path;
            return StepResult::Failed;
        }
        return StepResult::Done;
    });
    return true;
}

bool buildClose(const Options& o, int line, const std::string& text, Step* step, std::string* error) {
    if (!needWindow(o, 1, "close <window>", error)) return false;
    *step = makeStep(line, text, onReachableWindow(o.positional[0], [](HWND hwnd, std::string*) {
        PostMessageA(hwnd, WM_CLOSE, 0, 0);
        return StepResult::Done;
    }));
    return true;
}

bool buildExpectGone(const Options& o, int line, const std::string& text, Step* step, std::string* error) {
    if (!needWindow(o, 1, "expect-gone <window>", error)) return false;
    std::string word = o.positional[0];
    *step = makeStep(line, text, [word](std::string*) {
        std::string ignored;
        HWND hwnd = resolveWindow(word, &ignored);
        return hwnd ? StepResult::Again : StepResult::Done;
    });
    return true;
}

bool buildQuit(const Options& o, int line, const std::string& text, Step* step, std::string* error) {
    int code = 0;
    if (!o.positional.empty() && !parseIntIn(o.positional[0], 0, kMaxExitCode, &code))
        return (*error = "bad exit code '" + o.positional[0] + "': " + range(0, kMaxExitCode)), false;
    *step = makeStep(line, text, [code](std::string*) {
        PostQuitMessage(code);
        return StepResult::Done;
    });
    return true;
}

bool buildEcho(const Options& o, int line, const std::string& text, Step* step, std::string*) {
    std::string said;
    for (const auto& w : o.positional) said += (said.empty() ? "" : " ") + w;
    *step = makeStep(line, text, [said](std::string*) {
        fprintf(stderr, "scenario: %s\n", said.c_str());
        return StepResult::Done;
    });
    return true;
}

// The memory the process holds as the system counts it (resident set), in kilobytes; -1 when unknown.
long residentKilobytes() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmRSS:", 0) == 0) return std::strtol(line.c_str() + 6, nullptr, 10);
    return -1;
}

bool buildNoteMemory(const Options& o, int line, const std::string& text, Step* step, std::string* error) {
    if (!needPositional(o, 2, "note-memory <file> <label>", error)) return false;
    std::string path = o.positional[0], label = o.positional[1];
    *step = makeStep(line, text, [=](std::string* error) {
        std::ofstream out(path, std::ios::app);
        out << label << " " << residentKilobytes() << "\n";
        if (!out) {
            *error = "cannot write " + path;
            return StepResult::Failed;
        }
        return StepResult::Done;
    });
    return true;
}

const std::map<std::string, Builder>& builtins() {
    static const std::map<std::string, Builder> table = {
        {"wait-window", buildWaitWindow}, {"find", buildWaitWindow},      {"expect-window", buildExpectWindow},
        {"click", buildClick},            {"double-click", buildDoubleClick}, {"press", buildPress},
        {"release", buildRelease},        {"move", buildMove},            {"drag", buildDrag},
        {"scroll", buildScroll},          {"resize", buildResize},          {"key", buildKey},              {"type", buildType},
        {"minimize", buildMinimize},      {"maximize", buildMaximize},    {"restore", buildRestore},
        {"focus", buildFocus},            {"answer-box", buildAnswerBox}, {"wait-idle", buildWaitIdle},
        {"wait", buildWait},              {"snapshot", buildSnapshot},    {"tree", buildTree},
        {"close", buildClose},            {"expect-gone", buildExpectGone}, {"quit", buildQuit},
        {"echo", buildEcho},              {"note-memory", buildNoteMemory},
    };
    return table;
}

}  // namespace

bool checkWindowWord(const std::string& word, std::string* error) {
    if (isSelector(word)) {
        Selector ignored;
        return parseSelector(word, &ignored, error);
    }
    if (!word.empty()) return true;
    *error = "an empty window name";
    return false;
}

HWND resolveWindow(const std::string& word, std::string* error) {
    if (isSelector(word)) {
        Selector s;
        if (!parseSelector(word, &s, error)) return nullptr;
        if (!s.within.empty() && !(s.query.within = resolveWindow(s.within, error))) return nullptr;
        HWND found = findWindow(s.query);
        if (!found) *error = "no window matches " + word;
        return found;
    }
    auto it = boundWindows().find(word);
    if (it == boundWindows().end()) {
        *error = "no window is named '" + word + "'";
        return nullptr;
    }
    if (!IsWindow(it->second)) {
        *error = "window '" + word + "' is gone";
        return nullptr;
    }
    return it->second;
}

void registerCommand(const std::string& name, CommandFactory factory) { commands()[name] = std::move(factory); }

void registerControlCommands();

bool loadScenario(const std::string& path, std::vector<Step>* steps, std::string* error) {
    registerControlCommands();  // menus, dialogs and file pickers
    std::ifstream in(path);
    if (!in) {
        *error = "cannot read " + path;
        return false;
    }
    std::string text;
    int line = 0;
    while (std::getline(in, text)) {
        ++line;
        Args words;
        std::string problem;
        if (!tokenize(text, &words, &problem)) {
            *error = path + ":" + std::to_string(line) + ": " + problem;
            return false;
        }
        if (words.empty()) continue;
        std::string command = words[0];
        Args rest(words.begin() + 1, words.end());
        Step step;
        bool ok;
        if (auto b = builtins().find(command); b != builtins().end()) {
            ok = b->second(splitOptions(rest), line, text, &step, &problem);
        } else if (auto c = commands().find(command); c != commands().end()) {
            ok = c->second(rest, &step, &problem);
            step.description = "line " + std::to_string(line) + " (" + text + ")";
        } else {
            ok = false;
            problem = "unknown command '" + command + "'";
        }
        if (!ok) {
            *error = path + ":" + std::to_string(line) + ": " + problem;
            return false;
        }
        steps->push_back(std::move(step));
    }
    return true;
}

void startFromEnvironment() {
    const char* path = getenv("MURRELIN_SCENARIO");
    if (!path || !*path) return;
    std::vector<Step> steps;
    std::string error;
    if (!loadScenario(path, &steps, &error)) {
        fprintf(stderr, "automation: %s\n", error.c_str());
        std::_Exit(2);
    }
    runScript(std::move(steps));
    const char* times = getenv("MURRELIN_SCENARIO_TIMES");
    if (times && *times && !recordStepTimes(times)) {
        fprintf(stderr, "automation: cannot write %s\n", times);
        std::_Exit(2);
    }
    // A program that ends before its scenario is done has not done what the scenario expects.
    std::atexit([] {
        if (!scriptFinished() && scriptFailure().empty()) {
            fprintf(stderr, "automation: the program ended before the scenario was done\n");
            fflush(stderr);
            std::_Exit(3);
        }
    });
}

}  // namespace plat::automation
