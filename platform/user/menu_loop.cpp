// The menu loop: menu bars opened by mouse, Alt, F10 and mnemonics, popup lists drawn
// above every window, keyboard and mouse navigation, and TrackPopupMenu.
#include <algorithm>
#include <cctype>
#include <vector>

#include "user/control_support.h"
#include "user/hooks.h"
#include "user/menu_layout.h"

namespace plat::user::menus {
namespace {

struct Level {
    HMENU menu = nullptr;
    HWND window = nullptr;
    PopupLayout layout;
    int selected = -1;
};

struct Loop {
    HWND owner = nullptr;
    HMENU bar = nullptr;  // null for TrackPopupMenu
    int barSelected = -1;
    std::vector<Level> levels;
    UINT command = 0;
    bool done = false;
    bool buttonWasUp = false;  // a release seen since the loop began
    POINT pointer{};           // where the pointer was last seen, on the screen
};

Loop* active = nullptr;

Menu* menuOf(HMENU h) { return menuFromHandle(h); }

Level* levelOfWindow(HWND hwnd) {
    if (!active) return nullptr;
    for (Level& l : active->levels)
        if (l.window == hwnd) return &l;
    return nullptr;
}

void redrawLevel(const Level& l) {
    InvalidateRect(l.window, nullptr, FALSE);
    UpdateWindow(l.window);
}

void redrawBar() {
    if (active && active->bar) DrawMenuBar(active->owner);
}

LRESULT CALLBACK PopupMenuProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
    case WM_MOUSEACTIVATE:
        return MA_NOACTIVATE;
    case WM_ERASEBKGND:
        return 1;
    case WM_PAINT: {
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(hwnd, &ps);
        Level* l = levelOfWindow(hwnd);
        Menu* m = l ? menuOf(l->menu) : nullptr;
        if (m) paintPopup(dc, *m, l->layout, l->selected);
        EndPaint(hwnd, &ps);
        return 0;
    }
    }
    return DefWindowProcA(hwnd, msg, wParam, lParam);
}

void registerPopupClass() {
    WNDCLASSA wc{};
    if (GetClassInfoA(nullptr, kPopupMenuClass, &wc)) return;
    wc.style = CS_SAVEBITS | CS_GLOBALCLASS;
    wc.lpfnWndProc = PopupMenuProc;
    wc.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    wc.lpszClassName = kPopupMenuClass;
    RegisterClassA(&wc);
}

void closeLevelsFrom(size_t first) {
    while (active->levels.size() > first) {
        HWND w = active->levels.back().window;
        active->levels.pop_back();
        DestroyWindow(w);
    }
}

// Opens `sub` with its top-left corner near `at`; `alignRight` is the x to flip to
// when there is no room on the right.
void openPopup(HMENU sub, int indexInParent, POINT at, int alignRight) {
    Menu* m = menuOf(sub);
    if (!m) return;
    SendMessageA(active->owner, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(sub), MAKELPARAM(indexInParent, FALSE));
    m = menuOf(sub);  // the owner may have changed it
    if (!m || m->items.empty()) return;
    Level l;
    l.menu = sub;
    l.layout = layoutPopup(*m);
    const int sw = GetSystemMetrics(SM_CXSCREEN), sh = GetSystemMetrics(SM_CYSCREEN);
    if (at.x + l.layout.size.cx > sw) at.x = std::max(0, alignRight - static_cast<int>(l.layout.size.cx));
    if (at.y + l.layout.size.cy > sh) at.y = std::max(0, sh - static_cast<int>(l.layout.size.cy));
    registerPopupClass();
    active->levels.push_back(l);
    HWND w = CreateWindowExA(WS_EX_TOPMOST | WS_EX_TOOLWINDOW, kPopupMenuClass, "", WS_POPUP, at.x, at.y,
                             l.layout.size.cx, l.layout.size.cy, active->owner, nullptr, nullptr, nullptr);
    active->levels.back().window = w;
    SetWindowPos(w, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_SHOWWINDOW);
    UpdateWindow(w);
}

void openBarPopup(bool selectFirst) {
    Menu* bar = menuOf(active->bar);
    if (!bar || active->barSelected < 0 || active->barSelected >= static_cast<int>(bar->items.size())) return;
    const MenuItem& item = bar->items[active->barSelected];
    if (!item.submenu || item.grayed()) return;
    auto rects = barItemsOnScreen(active->owner);
    RECT r = rects[active->barSelected];
    openPopup(item.submenu, active->barSelected, POINT{r.left, r.bottom}, r.right);
    if (selectFirst && !active->levels.empty()) {
        Level& l = active->levels.back();
        Menu* m = menuOf(l.menu);
        for (size_t i = 0; m && i < m->items.size(); ++i)
            if (!m->items[i].separator()) {
                l.selected = static_cast<int>(i);
                break;
            }
        redrawLevel(l);
    }
}

void selectBarItem(int index, bool open, bool selectFirst) {
    closeLevelsFrom(0);
    active->barSelected = index;
    redrawBar();
    if (open) openBarPopup(selectFirst);
    redrawBar();
}

void openSubmenuOf(size_t levelIndex, bool selectFirst) {
    Level& l = active->levels[levelIndex];
    Menu* m = menuOf(l.menu);
    if (!m || l.selected < 0) return;
    const MenuItem& item = m->items[l.selected];
    if (!item.submenu || item.grayed()) return;
    RECT wr;
    GetWindowRect(l.window, &wr);
    RECT r = l.layout.items[l.selected];
    openPopup(item.submenu, l.selected, POINT{wr.right - 3, wr.top + r.top - 3}, wr.left + 3);
    if (selectFirst && active->levels.size() > levelIndex + 1) {
        Level& sub = active->levels.back();
        Menu* sm = menuOf(sub.menu);
        for (size_t i = 0; sm && i < sm->items.size(); ++i)
            if (!sm->items[i].separator()) {
                sub.selected = static_cast<int>(i);
                break;
            }
        redrawLevel(sub);
    }
}

void choose(const MenuItem& item) {
    if (item.grayed() || item.separator() || item.submenu) return;
    active->command = item.id;
    active->done = true;
}

// Moves the selection of the deepest list by `step`, skipping separators.
void stepSelection(Level& l, int step) {
    Menu* m = menuOf(l.menu);
    if (!m || m->items.empty()) return;
    int n = static_cast<int>(m->items.size()), i = l.selected;
    for (int k = 0; k < n; ++k) {
        i = i < 0 ? (step > 0 ? 0 : n - 1) : ((i + step) % n + n) % n;
        if (!m->items[i].separator()) break;
    }
    l.selected = i;
    redrawLevel(l);
}

int barIndexWithMnemonic(char key) {
    Menu* bar = menuOf(active->bar);
    for (size_t i = 0; bar && i < bar->items.size(); ++i)
        if (controls::mnemonicOf(bar->items[i].text) == key) return static_cast<int>(i);
    return -1;
}

void handleKey(const MSG& msg) {
    if (msg.message == WM_KEYUP || msg.message == WM_SYSKEYUP) return;
    if (msg.message == WM_CHAR || msg.message == WM_SYSCHAR) {
        char key = static_cast<char>(toupper(static_cast<unsigned char>(msg.wParam)));
        if (active->levels.empty()) {
            int i = barIndexWithMnemonic(key);
            if (i >= 0) selectBarItem(i, true, true);
            return;
        }
        Level& l = active->levels.back();
        Menu* m = menuOf(l.menu);
        std::vector<int> matches;
        for (size_t i = 0; m && i < m->items.size(); ++i)
            if (!m->items[i].separator() && controls::mnemonicOf(m->items[i].text) == key) matches.push_back(static_cast<int>(i));
        if (matches.size() == 1) {
            l.selected = matches[0];
            redrawLevel(l);
            if (m->items[l.selected].submenu) openSubmenuOf(active->levels.size() - 1, true);
            else choose(m->items[l.selected]);
        } else if (!matches.empty()) {
            auto next = std::upper_bound(matches.begin(), matches.end(), l.selected);
            l.selected = next == matches.end() ? matches[0] : *next;
            redrawLevel(l);
        }
        return;
    }
    Menu* bar = menuOf(active->bar);
    const int barCount = bar ? static_cast<int>(bar->items.size()) : 0;
    switch (msg.wParam) {
    case VK_ESCAPE:
        if (active->levels.size() > 1 || (!active->bar && !active->levels.empty())) {
            closeLevelsFrom(active->levels.size() - 1);
            if (active->levels.empty()) active->done = true;
        } else if (!active->levels.empty()) {
            closeLevelsFrom(0);
            redrawBar();
        } else {
            active->done = true;
        }
        return;
    case VK_MENU:
    case VK_F10:
        active->done = true;
        return;
    case VK_LEFT:
        if (active->levels.size() > 1) {
            closeLevelsFrom(active->levels.size() - 1);
        } else if (barCount) {
            bool open = !active->levels.empty();
            selectBarItem((active->barSelected - 1 + barCount) % barCount, open, true);
        }
        return;
    case VK_RIGHT:
        if (!active->levels.empty()) {
            Level& l = active->levels.back();
            Menu* m = menuOf(l.menu);
            if (m && l.selected >= 0 && m->items[l.selected].submenu) {
                openSubmenuOf(active->levels.size() - 1, true);
                return;
            }
        }
        if (barCount) selectBarItem((active->barSelected + 1) % barCount, !active->levels.empty(), true);
        return;
    case VK_UP:
    case VK_DOWN:
        if (active->levels.empty()) {
            if (active->bar && active->barSelected >= 0) openBarPopup(true);
        } else {
            stepSelection(active->levels.back(), msg.wParam == VK_DOWN ? 1 : -1);
        }
        return;
    case VK_RETURN:
        if (active->levels.empty()) {
            if (active->bar && active->barSelected >= 0) openBarPopup(true);
        } else {
            Level& l = active->levels.back();
            Menu* m = menuOf(l.menu);
            if (!m || l.selected < 0) return;
            if (m->items[l.selected].submenu) openSubmenuOf(active->levels.size() - 1, true);
            else if (m->items[l.selected].grayed()) active->done = true;
            else choose(m->items[l.selected]);
        }
        return;
    }
}

// Where a screen point falls: the list level and item, or the bar item.
struct Hit {
    int level = -1;
    int item = -1;
    int barItem = -1;
};

Hit hitTest(POINT screen) {
    Hit h;
    for (int k = static_cast<int>(active->levels.size()) - 1; k >= 0; --k) {
        Level& l = active->levels[k];
        RECT wr;
        GetWindowRect(l.window, &wr);
        if (!PtInRect(&wr, screen)) continue;
        h.level = k;
        POINT c{screen.x - wr.left, screen.y - wr.top};
        for (size_t i = 0; i < l.layout.items.size(); ++i)
            if (PtInRect(&l.layout.items[i], c)) h.item = static_cast<int>(i);
        return h;
    }
    if (active->bar) {
        auto rects = barItemsOnScreen(active->owner);
        for (size_t i = 0; i < rects.size(); ++i)
            if (PtInRect(&rects[i], screen)) h.barItem = static_cast<int>(i);
    }
    return h;
}

void handleMouse(const MSG& msg) {
    POINT p{static_cast<short>(LOWORD(msg.lParam)), static_cast<short>(HIWORD(msg.lParam))};
    const bool nonClient = msg.message >= WM_NCMOUSEMOVE && msg.message <= WM_NCMBUTTONDBLCLK;
    if (!nonClient) ClientToScreen(msg.hwnd, &p);
    UINT kind = nonClient ? msg.message - WM_NCMOUSEMOVE + WM_MOUSEMOVE : msg.message;
    // A list that appears under a still pointer gets a move where the pointer already was:
    // only a pointer that moves chooses what it is over.
    const bool moved = p.x != active->pointer.x || p.y != active->pointer.y;
    active->pointer = p;
    Hit h = hitTest(p);
    switch (kind) {
    case WM_MOUSEMOVE:
        if (!moved) return;
        if (h.level >= 0) {
            Level& l = active->levels[h.level];
            if (h.item != l.selected && h.item >= 0) {
                closeLevelsFrom(static_cast<size_t>(h.level) + 1);
                l.selected = h.item;
                redrawLevel(l);
                Menu* m = menuOf(l.menu);
                if (m && m->items[h.item].submenu) openSubmenuOf(static_cast<size_t>(h.level), false);
            }
        } else if (h.barItem >= 0 && h.barItem != active->barSelected && !active->levels.empty()) {
            selectBarItem(h.barItem, true, false);
        }
        return;
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
        if (h.level >= 0) return;
        if (h.barItem >= 0) {
            if (h.barItem == active->barSelected && !active->levels.empty()) active->done = true;
            else selectBarItem(h.barItem, true, false);
            return;
        }
        active->done = true;  // a press outside the menus closes them
        return;
    case WM_LBUTTONUP:
    case WM_RBUTTONUP:
        if (h.level >= 0 && h.item >= 0) {
            Menu* m = menuOf(active->levels[h.level].menu);
            if (m) choose(m->items[h.item]);
        }
        return;
    }
}

bool isMouseMessage(UINT m) {
    return (m >= WM_MOUSEFIRST && m <= WM_MOUSELAST) || (m >= WM_NCMOUSEMOVE && m <= WM_NCMBUTTONDBLCLK);
}
bool isKeyMessage(UINT m) { return m >= WM_KEYFIRST && m <= WM_KEYLAST; }

// Runs the loop: WM_ENTERMENULOOP and WM_INITMENU, the first step (choosing a bar item
// or opening the list), then messages until a command is chosen or the menus are
// dismissed, then WM_EXITMENULOOP. Returns the chosen command, or 0.
template <class FirstStep>
UINT runLoop(Loop& loop, bool popupOnly, HMENU initMenu, FirstStep firstStep) {
    Loop* outer = active;
    active = &loop;
    SendMessageA(loop.owner, WM_ENTERMENULOOP, popupOnly, 0);
    SendMessageA(loop.owner, WM_INITMENU, reinterpret_cast<WPARAM>(initMenu), 0);
    GetCursorPos(&loop.pointer);
    firstStep();
    SetCapture(loop.owner);
    while (!loop.done && (loop.bar || !loop.levels.empty())) {
        MSG msg;
        BOOL got = GetMessageA(&msg, nullptr, 0, 0);
        if (got <= 0) {
            if (got == 0) PostQuitMessage(static_cast<int>(msg.wParam));  // the outer loop sees it too
            break;
        }
        if (isMouseMessage(msg.message)) {
            handleMouse(msg);
        } else if (isKeyMessage(msg.message)) {
            // Letters and digits become characters for the mnemonics; other keys stay keys.
            if ((msg.message == WM_KEYDOWN || msg.message == WM_SYSKEYDOWN) && isalnum(static_cast<int>(msg.wParam)))
                TranslateMessage(&msg);
            handleKey(msg);
        } else {
            DispatchMessageA(&msg);
        }
        if (!IsWindow(loop.owner)) break;
        if (!loop.done && GetCapture() != loop.owner) SetCapture(loop.owner);
    }
    closeLevelsFrom(0);
    loop.barSelected = -1;
    if (GetCapture() == loop.owner) ReleaseCapture();
    active = outer;
    if (!IsWindow(loop.owner)) return 0;
    if (loop.bar) DrawMenuBar(loop.owner);
    SendMessageA(loop.owner, WM_EXITMENULOOP, popupOnly, 0);
    return loop.command;
}

void startBarLoop(HWND hwnd, HMENU menu, int barIndex, bool openPopup, bool keyboard) {
    if (active || !menuOf(menu)) return;
    Loop loop;
    loop.owner = hwnd;
    loop.bar = menu;
    UINT command = runLoop(loop, false, menu, [&] { selectBarItem(barIndex, openPopup, keyboard); });
    if (command) PostMessageA(hwnd, WM_COMMAND, MAKEWPARAM(command, 0), 0);
}

int barHeight(HWND hwnd, HMENU menu, int width) {
    Menu* m = menuOf(menu);
    return m ? layoutBar(*m, width).height : GetSystemMetrics(SM_CYMENU);
}

void paintBarHook(HWND hwnd, HMENU menu, HDC dc, const RECT& bar) {
    Menu* m = menuOf(menu);
    if (!m) return;
    bool ours = active && active->owner == hwnd && active->bar == menu;
    paintBar(hwnd, *m, dc, bar, ours ? active->barSelected : -1, ours && !active->levels.empty());
}

void trackBarHook(HWND hwnd, HMENU menu, POINT screen) {
    auto rects = barItemsOnScreen(hwnd);
    for (size_t i = 0; i < rects.size(); ++i)
        if (PtInRect(&rects[i], screen)) {
            startBarLoop(hwnd, menu, static_cast<int>(i), true, false);
            return;
        }
}

void keyMenuHook(HWND hwnd, HMENU menu, UINT character) {
    Menu* m = menuOf(menu);
    if (!m || m->items.empty()) return;
    if (character == 0) {
        startBarLoop(hwnd, menu, 0, false, true);
        return;
    }
    char key = static_cast<char>(toupper(static_cast<int>(character)));
    for (size_t i = 0; i < m->items.size(); ++i)
        if (controls::mnemonicOf(m->items[i].text) == key) {
            startBarLoop(hwnd, menu, static_cast<int>(i), true, true);
            return;
        }
    MessageBeep(0);
}

void destroyMenuHook(HMENU menu) { DestroyMenu(menu); }

}  // namespace

void installMenuHooks() {
    static bool done = false;
    if (done) return;
    done = true;
    Hooks& h = hooks();
    h.menuBarHeight = barHeight;
    h.paintMenuBar = paintBarHook;
    h.trackMenuBar = trackBarHook;
    h.keyMenu = keyMenuHook;
    h.destroyMenu = destroyMenuHook;
}

bool menuLoopActive() { return active != nullptr; }

}  // namespace plat::user::menus

BOOL WINAPI TrackPopupMenu(HMENU menu, UINT flags, int x, int y, int, HWND owner, const RECT*) {
    using namespace plat::user::menus;
    plat::user::Menu* m = plat::user::menuFromHandle(menu);
    if (menuLoopActive() || !m || !IsWindow(owner)) return FALSE;
    PopupLayout l = layoutPopup(*m);
    if (flags & TPM_RIGHTALIGN) x -= l.size.cx;
    else if (flags & TPM_CENTERALIGN) x -= l.size.cx / 2;
    if (flags & TPM_BOTTOMALIGN) y -= l.size.cy;
    else if (flags & TPM_VCENTERALIGN) y -= l.size.cy / 2;
    Loop loop;
    loop.owner = owner;
    UINT command = runLoop(loop, true, menu, [&] { openPopup(menu, 0, POINT{x, y}, x); });
    if (flags & TPM_RETURNCMD) return static_cast<BOOL>(command);
    if (command && !(flags & TPM_NONOTIFY)) PostMessageA(owner, WM_COMMAND, MAKEWPARAM(command, 0), 0);
    return command != 0;
}
