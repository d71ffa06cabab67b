// Finding windows and giving them input the way a person would.
#include <strings.h>

#include <algorithm>
#include <cctype>
#include <climits>
#include <cstring>

#include "automation/automation.h"
#include "user/control_support.h"
#include "user/message_box.h"

namespace plat::automation {

namespace {

bool matches(HWND hwnd, const WindowQuery& q) {
    if (q.visibleOnly && !IsWindowVisible(hwnd)) return false;
    if (!q.className.empty() && strcasecmp(windowClass(hwnd).c_str(), q.className.c_str()) != 0) return false;
    if (!q.text.empty()) {
        std::string text = windowText(hwnd);
        if (q.textContains ? text.find(q.text) == std::string::npos : text != q.text) return false;
    }
    if (q.id >= 0 && GetDlgCtrlID(hwnd) != q.id) return false;
    return true;
}

void collect(HWND parent, const WindowQuery& q, std::vector<HWND>* out) {
    for (HWND h = GetWindow(parent, GW_CHILD); h; h = GetWindow(h, GW_HWNDNEXT)) {
        if (matches(h, q)) out->push_back(h);
        collect(h, q, out);
    }
}

POINT toScreen(HWND hwnd, POINT client) {
    ClientToScreen(hwnd, &client);
    return client;
}

void holdModifiers(unsigned modifiers, bool down) {
    const std::pair<unsigned, UINT> keys[] = {{kControl, VK_CONTROL}, {kShift, VK_SHIFT}, {kAlt, VK_MENU}};
    for (const auto& [bit, vk] : keys)
        if (modifiers & bit) user::injectKey(vk, down);
}

// The key strokes that type one character on a US keyboard.
bool strokeFor(char c, UINT* vk, bool* shift) {
    *shift = false;
    if (std::isalpha(static_cast<unsigned char>(c))) {
        *vk = static_cast<UINT>(std::toupper(static_cast<unsigned char>(c)));
        *shift = std::isupper(static_cast<unsigned char>(c)) != 0;
        return true;
    }
    if (std::isdigit(static_cast<unsigned char>(c))) {
        *vk = static_cast<UINT>(c);
        return true;
    }
    static const char shifted[] = ")!@#$%^&*(";
    for (int d = 0; d < 10; ++d)
        if (c == shifted[d]) {
            *vk = static_cast<UINT>('0' + d);
            *shift = true;
            return true;
        }
    static const struct {
        char plain, withShift;
        UINT vk;
    } oem[] = {{';', ':', VK_OEM_1},  {'=', '+', VK_OEM_PLUS},  {',', '<', VK_OEM_COMMA}, {'-', '_', VK_OEM_MINUS},
               {'.', '>', VK_OEM_PERIOD}, {'/', '?', VK_OEM_2}, {'`', '~', VK_OEM_3},     {'[', '{', VK_OEM_4},
               {'\\', '|', VK_OEM_5}, {']', '}', VK_OEM_6},     {'\'', '"', VK_OEM_7}};
    for (const auto& o : oem) {
        if (c == o.plain || c == o.withShift) {
            *vk = o.vk;
            *shift = c == o.withShift;
            return true;
        }
    }
    switch (c) {
    case ' ': *vk = VK_SPACE; return true;
    case '\n':
    case '\r': *vk = VK_RETURN; return true;
    case '\t': *vk = VK_TAB; return true;
    case '\b': *vk = VK_BACK; return true;
    }
    return false;
}

}  // namespace

std::string windowText(HWND hwnd) {
    // The whole text, however long; at least as much as a window that does not tell its length may give.
    std::string text(static_cast<size_t>(std::max(GetWindowTextLengthA(hwnd) + 1, 1024)), '\0');
    GetWindowTextA(hwnd, text.data(), static_cast<int>(text.size()));
    text.resize(std::strlen(text.c_str()));
    return text;
}

std::string windowClass(HWND hwnd) {
    char name[256];
    GetClassNameA(hwnd, name, sizeof(name));
    return name;
}

std::vector<HWND> findWindows(const WindowQuery& query) {
    std::vector<HWND> out;
    collect(query.within ? query.within : GetDesktopWindow(), query, &out);
    return out;
}

HWND findWindow(const WindowQuery& query) {
    auto all = findWindows(query);
    return all.empty() ? nullptr : all.front();
}

bool userCanReach(HWND hwnd, std::string* why) {
    for (HWND w = hwnd; w && w != GetDesktopWindow(); w = GetAncestor(w, GA_PARENT)) {
        if (IsWindowEnabled(w)) continue;
        const std::string named = "window \"" + windowText(w) + "\" (class " + windowClass(w) + ")";
        *why = (w == hwnd ? named : "the " + named + " it lies in") +
               " is disabled: a person cannot act on it while the box or dialog that disabled it is up";
        return false;
    }
    return true;
}

HWND keyboardTarget() { return GetFocus() ? GetFocus() : GetActiveWindow(); }

void moveMouse(HWND hwnd, POINT client) {
    POINT s = toScreen(hwnd, client);
    user::injectMouseMove(s.x, s.y);
}

void press(HWND hwnd, POINT client, MouseButton button, unsigned modifiers) {
    holdModifiers(modifiers, true);
    POINT s = toScreen(hwnd, client);
    user::injectMouseMove(s.x, s.y);
    user::injectMouseButton(button, true, s.x, s.y);
}

void release(HWND hwnd, POINT client, MouseButton button, unsigned modifiers) {
    POINT s = toScreen(hwnd, client);
    user::injectMouseButton(button, false, s.x, s.y);
    holdModifiers(modifiers, false);
}

void click(HWND hwnd, POINT client, MouseButton button, unsigned modifiers) {
    press(hwnd, client, button, modifiers);
    release(hwnd, client, button, modifiers);
}

void doubleClick(HWND hwnd, POINT client, MouseButton button, unsigned modifiers) {
    click(hwnd, client, button, modifiers);
    click(hwnd, client, button, modifiers);
}

void drag(HWND hwnd, POINT from, POINT to, MouseButton button, int steps, unsigned modifiers) {
    if (steps < 1) steps = 1;
    POINT origin = toScreen(hwnd, POINT{0, 0});
    press(hwnd, from, button, modifiers);
    pumpUntilIdle();
    for (int i = 1; i <= steps; ++i) {
        const LONG x = static_cast<LONG>(from.x + (static_cast<long long>(to.x) - from.x) * i / steps);
        const LONG y = static_cast<LONG>(from.y + (static_cast<long long>(to.y) - from.y) * i / steps);
        user::injectMouseMove(origin.x + x, origin.y + y);
        pumpUntilIdle();
    }
    release(hwnd, to, button, modifiers);
}

void scroll(HWND hwnd, POINT client, int notches) {
    POINT s = toScreen(hwnd, client);
    user::injectMouseMove(s.x, s.y);
    // The wheel message holds its turn in 16 bits.
    const long long delta = static_cast<long long>(notches) * WHEEL_DELTA;
    user::injectMouseWheel(static_cast<int>(std::clamp<long long>(delta, SHRT_MIN, SHRT_MAX)), s.x, s.y);
}

void pressKey(UINT virtualKey, unsigned modifiers) {
    holdModifiers(modifiers, true);
    user::injectKey(virtualKey, true);
    user::injectKey(virtualKey, false);
    holdModifiers(modifiers, false);
}

void typeText(const std::string& text) {
    for (char c : text) {
        UINT vk;
        bool shift;
        if (strokeFor(c, &vk, &shift)) {
            pressKey(vk, shift ? static_cast<unsigned>(kShift) : 0u);
        } else {
            user::injectChar(static_cast<unsigned char>(c));
        }
    }
}

bool pumpUntilIdle(int maxMessages) {
    MSG msg;
    for (int n = 0; n < maxMessages; ++n) {
        if (!PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) return true;
        if (msg.message == WM_QUIT) {
            PostQuitMessage(static_cast<int>(msg.wParam));
            return true;
        }
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
    return false;
}

HWND topMessageBox() {
    WindowQuery q;
    q.className = user::kMessageBoxClass;
    return findWindow(q);
}

std::string messageBoxText(HWND box) {
    WindowQuery q;
    q.className = user::kMessageBoxTextClass;
    q.within = box;
    HWND text = findWindow(q);
    return text ? windowText(text) : "";
}

std::string messageBoxCaption(HWND box) { return windowText(box); }

bool answerMessageBox(HWND box, const std::string& buttonText) {
    WindowQuery q;
    q.className = user::kMessageBoxButtonClass;
    q.within = box;
    for (HWND button : findWindows(q)) {
        if (strcasecmp(user::controls::withoutMnemonics(windowText(button)).c_str(), buttonText.c_str()) != 0) continue;
        RECT r;
        GetClientRect(button, &r);
        click(button, POINT{r.right / 2, r.bottom / 2});
        return true;
    }
    return false;
}

}  // namespace plat::automation
