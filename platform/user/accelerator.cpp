// Accelerator tables: loading, building, copying, and translating key messages into commands.
#include <memory>
#include <vector>

#include "core/handles.h"
#include "resources/resource_table.h"
#include "user/menu_model.h"
#include "windows.h"

using namespace plat;

namespace {

struct AcceleratorTable {
    std::vector<ACCEL> entries;
};

HandleTable<AcceleratorTable>& tables() {
    static HandleTable<AcceleratorTable> t(HandleKind::Accel);
    return t;
}

HACCEL addTable(std::vector<ACCEL> entries) {
    auto t = std::make_unique<AcceleratorTable>();
    t->entries = std::move(entries);
    return handleFromValue<HACCEL>(tables().add(std::move(t)));
}

bool keyDown(int vk) { return (GetKeyState(vk) & 0x8000) != 0; }

// Whether one entry matches a key message given the modifier keys now down.
bool entryMatches(const ACCEL& a, const MSG& msg) {
    const bool alt = (a.fVirt & FALT) != 0;
    if (a.fVirt & FVIRTKEY) {
        if (msg.message != (alt ? WM_SYSKEYDOWN : WM_KEYDOWN)) return false;
        if (static_cast<WORD>(msg.wParam) != a.key) return false;
        return keyDown(VK_SHIFT) == ((a.fVirt & FSHIFT) != 0) && keyDown(VK_CONTROL) == ((a.fVirt & FCONTROL) != 0) &&
               keyDown(VK_MENU) == alt;
    }
    if (msg.message != (alt ? WM_SYSCHAR : WM_CHAR)) return false;
    return static_cast<WORD>(msg.wParam) == a.key;
}

// A command that a menu item of the window carries as greyed is not sent.
bool commandGreyed(HWND hwnd, WORD id) {
    HMENU menu = GetMenu(hwnd);
    if (!menu) return false;
    UINT state = GetMenuState(menu, id, MF_BYCOMMAND);
    return state != 0xFFFFFFFFu && (state & (MF_GRAYED | MF_DISABLED)) && !(state & MF_POPUP);
}

}  // namespace

HACCEL WINAPI LoadAcceleratorsA(HINSTANCE, LPCSTR name) {
    const resources::ResourceRecord* r = resources::findResource(RT_ACCELERATOR, name);
    if (!r) {
        SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
        return nullptr;
    }
    // The resource form: 8-byte entries (flags, key, command, padding), the last flagged 0x80.
    std::vector<ACCEL> entries;
    for (uint32_t at = 0; at + 8 <= r->size; at += 8) {
        const unsigned char* e = r->data + at;
        ACCEL a;
        a.fVirt = static_cast<BYTE>(e[0] & 0x7f);
        a.key = static_cast<WORD>(e[2] | (e[3] << 8));
        a.cmd = static_cast<WORD>(e[4] | (e[5] << 8));
        entries.push_back(a);
        if (e[0] & 0x80) break;
    }
    if (entries.empty()) return nullptr;
    return addTable(std::move(entries));
}

HACCEL WINAPI CreateAcceleratorTableA(LPACCEL entries, int count) {
    if (!entries || count <= 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    return addTable(std::vector<ACCEL>(entries, entries + count));
}

int WINAPI CopyAcceleratorTableA(HACCEL table, LPACCEL entries, int count) {
    AcceleratorTable* t = tables().get(table);
    if (!t) return 0;
    if (!entries) return static_cast<int>(t->entries.size());
    int n = std::min(count, static_cast<int>(t->entries.size()));
    for (int i = 0; i < n; ++i) entries[i] = t->entries[i];
    return n;
}

BOOL WINAPI DestroyAcceleratorTable(HACCEL table) { return tables().remove(table) != nullptr; }

int WINAPI TranslateAcceleratorA(HWND hwnd, HACCEL table, LPMSG msg) {
    AcceleratorTable* t = tables().get(table);
    if (!t || !msg || !hwnd || !IsWindow(hwnd)) return 0;
    if (msg->message != WM_KEYDOWN && msg->message != WM_SYSKEYDOWN && msg->message != WM_CHAR &&
        msg->message != WM_SYSCHAR)
        return 0;
    for (const ACCEL& a : t->entries) {
        if (!entryMatches(a, *msg)) continue;
        if (HMENU menu = GetMenu(hwnd)) SendMessageA(hwnd, WM_INITMENU, reinterpret_cast<WPARAM>(menu), 0);
        if (!IsWindowEnabled(hwnd) || IsIconic(hwnd) || commandGreyed(hwnd, a.cmd)) return 1;
        SendMessageA(hwnd, WM_COMMAND, MAKEWPARAM(a.cmd, 1), 0);
        return 1;
    }
    return 0;
}
