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
    if (input == Input::Free || isOwn(window, message, wParam, lParam) || passesNow(input)) return false;
    if (!closed) {
        held.push_back(MessageOf(window, message, wParam, lParam));
        closeWaits = closeWaits || input == Input::Close;
    }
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
    const std::vector<MSG> ready = std::move(held);
    held.clear();
    closeWaits = false;
    for (const MSG& message : ready)
        if (IsWindow(message.hwnd)) PostMessageA(message.hwnd, message.message, message.wParam, message.lParam);
}
