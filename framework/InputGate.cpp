#include "InputGate.h"

#include <algorithm>
#include <utility>

namespace {

MSG MessageOf(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    MSG m = {};
    m.hwnd = window;
    m.message = message;
    m.wParam = wParam;
    m.lParam = lParam;
    return m;
}

bool SameMessage(const MSG& a, HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    return a.hwnd == window && a.message == message && a.wParam == wParam && a.lParam == lParam;
}

bool IsBoxOrDialog(HWND window) {
    const DWORD style = static_cast<DWORD>(GetWindowLongA(window, GWL_STYLE));
    const DWORD wanted = WS_POPUP | WS_CAPTION | WS_VISIBLE;
    return (style & (wanted | WS_DISABLED)) == wanted;
}

// The box or dialog the operation under way shows: the topmost enabled
// captioned pop-up of this thread outside the window the input came to. The
// platform brings forward a dialog whose disabled owner is clicked; these have
// no owner, so the gate does it.
void BringOperationToFront(HWND inputWindow) {
    const HWND root = GetAncestor(inputWindow, GA_ROOT);
    const DWORD thread = GetCurrentThreadId();
    for (HWND w = GetTopWindow(nullptr); w != nullptr; w = GetWindow(w, GW_HWNDNEXT)) {
        if (w == root || GetWindowThreadProcessId(w, nullptr) != thread || !IsBoxOrDialog(w)) continue;
        if (GetForegroundWindow() != w) SetForegroundWindow(w);
        BringWindowToTop(w);
        return;
    }
}

// Half a gesture is never replayed: a press whose release did not wait with it
// went elsewhere, or is still to come. Once the button is up it has come, so the
// press and the drag after it are dropped rather than left holding the mouse.
std::vector<MSG> WithoutHalfGestures(std::vector<MSG> messages) {
    if ((GetKeyState(VK_LBUTTON) & 0x8000) != 0) return messages;
    std::vector<MSG> whole;
    std::vector<HWND> dropping;  // windows whose press was dropped, until their next press or release
    const auto isDropping = [&dropping](HWND w) {
        return std::find(dropping.begin(), dropping.end(), w) != dropping.end();
    };
    for (size_t i = 0; i < messages.size(); ++i) {
        const MSG& m = messages[i];
        if (m.message == WM_LBUTTONDOWN) {
            dropping.erase(std::remove(dropping.begin(), dropping.end(), m.hwnd), dropping.end());
            bool released = false;
            for (size_t k = i + 1; k < messages.size() && !released; ++k)
                released = messages[k].hwnd == m.hwnd && messages[k].message == WM_LBUTTONUP;
            if (!released) {
                dropping.push_back(m.hwnd);
                continue;
            }
        } else if (m.message == WM_MOUSEMOVE && (m.wParam & MK_LBUTTON) != 0 && isDropping(m.hwnd)) {
            continue;
        }
        whole.push_back(m);
    }
    return whole;
}

}  // namespace

InputGate::OwnMessage::OwnMessage(InputGate& gate, HWND window, UINT message, WPARAM wParam, LPARAM lParam)
    : gate(gate) {
    gate.own.push_back(Expected{MessageOf(window, message, wParam, lParam), false});
}

bool InputGate::isOwn(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    for (auto it = own.rbegin(); it != own.rend(); ++it) {
        if (it->delivered || !SameMessage(it->message, window, message, wParam, lParam)) continue;
        it->delivered = true;
        return true;
    }
    return false;
}

bool InputGate::passesNow(Input input) const {
    if (input == Input::Free || sections.empty()) return true;
    // Nothing overtakes what already waits.
    if (!held.empty()) return false;
    return input == Input::PaneEdit && sections.back() == Kind::Choice;
}

bool InputGate::hold(HWND window, UINT message, WPARAM wParam, LPARAM lParam, Input input) {
    if (input == Input::Free || isOwn(window, message, wParam, lParam)) return false;
    if (closed) return true;
    if (passesNow(input)) return false;
    held.push_back(MessageOf(window, message, wParam, lParam));
    closeWaits = closeWaits || input == Input::Close;
    // A pointer passing over the program is no act of the person's on it, and
    // must not take the foreground from another program.
    if (message != WM_MOUSEMOVE) BringOperationToFront(window);
    return true;
}

LRESULT InputGate::send(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    const OwnMessage expected(*this, window, message, wParam, lParam);
    return SendMessageA(window, message, wParam, lParam);
}

void InputGate::close() {
    closed = true;
    held.clear();
    closeWaits = false;
}

bool InputGate::boxesGiveWay() const {
    return closeWaits && std::find(sections.begin(), sections.end(), Kind::Load) != sections.end();
}

void InputGate::end() {
    sections.pop_back();
    if (!sections.empty()) return;
    // Posted, not handled here: the operation's caller finishes first, and the
    // loop that ran the operation's message takes them.
    const std::vector<MSG> ready = WithoutHalfGestures(std::move(held));
    held.clear();
    closeWaits = false;
    for (const MSG& message : ready)
        if (IsWindow(message.hwnd)) PostMessageA(message.hwnd, message.message, message.wParam, message.lParam);
}
