#include "message_recorder.h"

#include <algorithm>
#include <cstdio>

namespace testsupport {

MessageRecorder* MessageRecorder::current_ = nullptr;

MessageRecorder::MessageRecorder() { current_ = this; }
MessageRecorder::~MessageRecorder() {
    if (current_ == this) current_ = nullptr;
}

void MessageRecorder::registerClass(const char* name, UINT style, HBRUSH background) {
    WNDCLASSA wc = {};
    wc.style = style;
    wc.lpfnWndProc = proc;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    wc.hbrBackground = background;
    wc.lpszClassName = name;
    RegisterClassA(&wc);
}

HWND MessageRecorder::createTop(const char* className, const char* text, DWORD style, int x, int y, int w, int h) {
    return CreateWindowExA(0, className, text, style, x, y, w, h, nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
}

HWND MessageRecorder::createChild(const char* className, HWND parent, DWORD style, int x, int y, int w, int h, int id) {
    return CreateWindowExA(0, className, "", WS_CHILD | style, x, y, w, h, parent,
                           reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), GetModuleHandleA(nullptr), nullptr);
}

std::vector<UINT> MessageRecorder::messagesTo(HWND hwnd, const std::vector<UINT>& interesting) const {
    std::vector<UINT> out;
    for (const auto& m : log_)
        if (m.hwnd == hwnd &&
            (interesting.empty() || std::find(interesting.begin(), interesting.end(), m.message) != interesting.end()))
            out.push_back(m.message);
    return out;
}

std::vector<UINT> MessageRecorder::messagesAll(const std::vector<UINT>& interesting) const {
    std::vector<UINT> out;
    for (const auto& m : log_)
        if (std::find(interesting.begin(), interesting.end(), m.message) != interesting.end()) out.push_back(m.message);
    return out;
}

std::optional<RecordedMessage> MessageRecorder::first(HWND hwnd, UINT message) const {
    for (const auto& m : log_)
        if (m.hwnd == hwnd && m.message == message) return m;
    return std::nullopt;
}

int MessageRecorder::pump() {
    MSG msg;
    int n = 0;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
        if (msg.message == WM_QUIT) {
            PostQuitMessage(static_cast<int>(msg.wParam));
            break;
        }
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
        if (++n > 100000) break;
    }
    return n;
}

LRESULT CALLBACK MessageRecorder::proc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    MessageRecorder* self = current_;
    if (self) {
        self->log_.push_back(RecordedMessage{hwnd, msg, wParam, lParam});
        if (self->handler_)
            if (auto r = self->handler_(hwnd, msg, wParam, lParam)) return *r;
    }
    return DefWindowProcA(hwnd, msg, wParam, lParam);
}

std::string messageName(UINT m) {
    switch (m) {
#define NAME(x) \
    case x: return #x;
        NAME(WM_CREATE) NAME(WM_DESTROY) NAME(WM_MOVE) NAME(WM_SIZE) NAME(WM_ACTIVATE) NAME(WM_SETFOCUS)
        NAME(WM_KILLFOCUS) NAME(WM_PAINT) NAME(WM_CLOSE) NAME(WM_QUIT) NAME(WM_ERASEBKGND) NAME(WM_SHOWWINDOW)
        NAME(WM_SETCURSOR) NAME(WM_MOUSEACTIVATE) NAME(WM_GETMINMAXINFO) NAME(WM_WINDOWPOSCHANGING)
        NAME(WM_WINDOWPOSCHANGED) NAME(WM_NCCREATE) NAME(WM_NCDESTROY) NAME(WM_NCCALCSIZE) NAME(WM_NCHITTEST)
        NAME(WM_NCPAINT) NAME(WM_NCACTIVATE) NAME(WM_KEYDOWN) NAME(WM_KEYUP) NAME(WM_CHAR) NAME(WM_SYSKEYDOWN)
        NAME(WM_SYSKEYUP) NAME(WM_COMMAND) NAME(WM_SYSCOMMAND) NAME(WM_TIMER) NAME(WM_MOUSEMOVE)
        NAME(WM_LBUTTONDOWN) NAME(WM_LBUTTONUP) NAME(WM_LBUTTONDBLCLK) NAME(WM_RBUTTONDOWN) NAME(WM_RBUTTONUP)
        NAME(WM_MOUSEWHEEL) NAME(WM_PARENTNOTIFY) NAME(WM_CAPTURECHANGED) NAME(WM_ACTIVATEAPP) NAME(WM_USER)
#undef NAME
    }
    char text[32];
    snprintf(text, sizeof(text), "0x%04X", m);
    return text;
}

std::string messageList(const std::vector<UINT>& messages) {
    std::string out;
    for (UINT m : messages) out += (out.empty() ? "" : " ") + messageName(m);
    return out;
}

}  // namespace testsupport
