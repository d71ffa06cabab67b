// The message queue and the calls that read, post, send and dispatch messages.
#include <algorithm>

#include "backend/backend.h"
#include "kernel/process_heap.h"
#include "user/message_queue.h"
#include "user/window_state.h"

namespace plat::user {

MessageQueue& queue() {
    static MessageQueue q;
    return q;
}

bool messageMatches(const MSG& msg, HWND filter, UINT first, UINT last) {
    if (msg.message == WM_QUIT) return true;
    if (first || last) {
        if (first <= last ? (msg.message < first || msg.message > last) : (msg.message < first && msg.message > last))
            return false;
    }
    if (!filter) return true;
    if (filter == reinterpret_cast<HWND>(-1)) return msg.hwnd == nullptr;
    return msg.hwnd == filter || IsChild(filter, msg.hwnd);
}

void MessageQueue::postInput(const InputEntry& entry) {
    // Mouse moves merge with a move still waiting for the same window.
    if (entry.msg.message == WM_MOUSEMOVE && !input_.empty()) {
        InputEntry& tail = input_.back();
        if (tail.msg.message == WM_MOUSEMOVE && tail.msg.hwnd == entry.msg.hwnd && tail.msg.wParam == entry.msg.wParam) {
            tail = entry;
            return;
        }
    }
    input_.push_back(entry);
}

bool MessageQueue::takePosted(MSG* msg, HWND filter, UINT first, UINT last, bool remove) {
    for (auto it = posted_.begin(); it != posted_.end(); ++it) {
        if (!messageMatches(*it, filter, first, last)) continue;
        *msg = *it;
        if (remove) posted_.erase(it);
        return true;
    }
    return false;
}

bool MessageQueue::takeInput(MSG* msg, HWND filter, UINT first, UINT last, bool remove) {
    for (auto it = input_.begin(); it != input_.end(); ++it) {
        if (!messageMatches(it->msg, filter, first, last)) continue;
        *msg = it->msg;
        if (remove) {
            InputEntry entry = *it;
            input_.erase(it);
            applyInputState(entry);
        }
        return true;
    }
    return false;
}

bool MessageQueue::takePaint(MSG* msg, HWND filter, UINT first, UINT last) {
    if (filter == reinterpret_cast<HWND>(-1)) return false;
    if ((first || last) && (WM_PAINT < first || WM_PAINT > last)) return false;
    Window* w = nextWindowToPaint(filter);
    if (!w) return false;
    *msg = MSG{};
    msg->hwnd = w->hwnd;
    msg->message = WM_PAINT;
    msg->time = GetTickCount();
    msg->pt = state().cursorPos;
    return true;
}

bool MessageQueue::takeTimer(MSG* msg, HWND filter, UINT first, UINT last, bool remove) {
    DWORD now = GetTickCount();
    for (Timer& t : timers_) {
        if (static_cast<int32_t>(now - t.due) < 0) continue;
        MSG m{};
        m.hwnd = t.hwnd;
        m.message = WM_TIMER;
        m.wParam = t.id;
        m.lParam = reinterpret_cast<LPARAM>(t.proc);
        m.time = now;
        m.pt = state().cursorPos;
        if (!messageMatches(m, filter, first, last)) continue;
        *msg = m;
        // A timer that fell behind fires once, not once per missed period.
        if (remove) t.due = now + t.elapse;
        return true;
    }
    return false;
}

bool MessageQueue::take(MSG* msg, HWND filter, UINT first, UINT last, bool remove) {
    if (takePosted(msg, filter, first, last, remove)) return true;
    if (takeInput(msg, filter, first, last, remove)) return true;
    // The quit comes once the posted messages are gone, before anything made on demand.
    if (quit_) {
        *msg = MSG{};
        msg->message = WM_QUIT;
        msg->wParam = static_cast<WPARAM>(quitCode_);
        msg->time = GetTickCount();
        if (remove) quit_ = false;
        return true;
    }
    if (takePaint(msg, filter, first, last)) return true;
    if (takeTimer(msg, filter, first, last, remove)) return true;
    return false;
}

bool MessageQueue::empty(HWND filter, UINT first, UINT last) const {
    MSG m;
    return !const_cast<MessageQueue*>(this)->take(&m, filter, first, last, false);
}

void MessageQueue::forgetWindow(HWND hwnd) {
    posted_.erase(std::remove_if(posted_.begin(), posted_.end(), [&](const MSG& m) { return m.hwnd == hwnd; }),
                  posted_.end());
    // Input for a vanished window is dropped, but the key state it carries still applies.
    for (auto it = input_.begin(); it != input_.end();) {
        if (it->msg.hwnd == hwnd) {
            applyInputState(*it);
            it = input_.erase(it);
        } else {
            ++it;
        }
    }
    timers_.erase(std::remove_if(timers_.begin(), timers_.end(), [&](const Timer& t) { return t.hwnd == hwnd; }),
                  timers_.end());
}

UINT_PTR MessageQueue::setTimer(HWND hwnd, UINT_PTR id, UINT elapse, TIMERPROC proc) {
    if (elapse < 10) elapse = 10;
    if (!hwnd) id = nextThreadTimer_++;
    DWORD due = GetTickCount() + elapse;
    for (Timer& t : timers_) {
        if (t.hwnd == hwnd && t.id == id) {
            t.elapse = elapse;
            t.proc = proc;
            t.due = due;
            return hwnd ? 1 : id;
        }
    }
    timers_.push_back(Timer{hwnd, id, elapse, proc, due});
    return hwnd ? (id ? id : 1) : id;
}

bool MessageQueue::killTimer(HWND hwnd, UINT_PTR id) {
    auto it = std::find_if(timers_.begin(), timers_.end(), [&](const Timer& t) { return t.hwnd == hwnd && t.id == id; });
    if (it == timers_.end()) return false;
    timers_.erase(it);
    // A WM_TIMER of a killed timer is never returned: timer messages are made when taken.
    return true;
}

int MessageQueue::msUntilNextTimer() const {
    if (timers_.empty()) return -1;
    DWORD now = GetTickCount();
    int best = INT32_MAX;
    for (const Timer& t : timers_) best = std::min(best, std::max(0, static_cast<int>(static_cast<int32_t>(t.due - now))));
    return best;
}

LRESULT MessageQueue::deliver(WNDPROC proc, HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    ++sendDepth_;
    LRESULT r = proc(hwnd, msg, wParam, lParam);
    --sendDepth_;
    return r;
}

int MessageQueue::addIdleHook(std::function<IdleResult()> hook) {
    idleHooks_.emplace_back(nextIdleHook_, std::move(hook));
    return nextIdleHook_++;
}

void MessageQueue::removeIdleHook(int id) {
    idleHooks_.erase(std::remove_if(idleHooks_.begin(), idleHooks_.end(), [&](auto& h) { return h.first == id; }),
                     idleHooks_.end());
}

IdleResult MessageQueue::runIdleHooks() {
    IdleResult total;
    auto hooks = idleHooks_;
    for (auto& [id, hook] : hooks) {
        IdleResult r = hook();
        total.didWork |= r.didWork;
        if (r.waitMs >= 0 && (total.waitMs < 0 || r.waitMs < total.waitMs)) total.waitMs = r.waitMs;
    }
    return total;
}

namespace {

bool takeForCaller(MSG* msg, HWND filter, UINT first, UINT last, bool remove) {
    MessageQueue& q = queue();
    if (!q.take(msg, filter, first, last, remove)) return false;
    q.lastMessageTime = msg->time;
    q.lastMessagePos = msg->pt;
    return true;
}

void pumpBackend() {
    presentDirtySurfaces();
    backend::current().pumpEvents();
}

}  // namespace

}  // namespace plat::user

using namespace plat::user;

BOOL WINAPI PeekMessageA(LPMSG msg, HWND hwnd, UINT filterMin, UINT filterMax, UINT removeFlags) {
    if (!msg) return FALSE;
    bool remove = (removeFlags & PM_REMOVE) != 0;
    pumpBackend();
    if (takeForCaller(msg, hwnd, filterMin, filterMax, remove)) return TRUE;
    // The queue is empty: an idle point.
    if (queue().runIdleHooks().didWork) {
        pumpBackend();
        if (takeForCaller(msg, hwnd, filterMin, filterMax, remove)) return TRUE;
    }
    presentDirtySurfaces();
    return FALSE;
}

BOOL WINAPI GetMessageA(LPMSG msg, HWND hwnd, UINT filterMin, UINT filterMax) {
    if (!msg) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return -1;
    }
    if (hwnd && hwnd != reinterpret_cast<HWND>(-1) && !IsWindow(hwnd)) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return -1;
    }
    for (;;) {
        pumpBackend();
        if (takeForCaller(msg, hwnd, filterMin, filterMax, true)) return msg->message != WM_QUIT;
        IdleResult idle = queue().runIdleHooks();
        if (idle.didWork) continue;
        presentDirtySurfaces();
        // The program waits for input: memory it no longer holds can go back now.
        plat::kernel::settleHeap();
        int wait = queue().msUntilNextTimer();
        if (idle.waitMs >= 0 && (wait < 0 || idle.waitMs < wait)) wait = idle.waitMs;
        plat::backend::current().waitEvents(wait);
    }
}

BOOL WINAPI WaitMessage(void) {
    MSG m;
    for (;;) {
        pumpBackend();
        if (!queue().empty(nullptr, 0, 0)) return TRUE;
        IdleResult idle = queue().runIdleHooks();
        if (idle.didWork) continue;
        plat::kernel::settleHeap();
        int wait = queue().msUntilNextTimer();
        if (idle.waitMs >= 0 && (wait < 0 || idle.waitMs < wait)) wait = idle.waitMs;
        plat::backend::current().waitEvents(wait);
        (void)m;
    }
}

DWORD WINAPI GetQueueStatus(UINT flags) {
    MSG m;
    DWORD status = 0;
    if ((flags & QS_POSTMESSAGE) && queue().take(&m, nullptr, WM_NULL, WM_KEYFIRST - 1, false)) status |= QS_POSTMESSAGE;
    if ((flags & QS_PAINT) && nextWindowToPaint(nullptr)) status |= QS_PAINT;
    if ((flags & QS_KEY) && queue().take(&m, nullptr, WM_KEYFIRST, WM_KEYLAST, false)) status |= QS_KEY;
    if ((flags & QS_MOUSE) && queue().take(&m, nullptr, WM_MOUSEFIRST, WM_MOUSELAST, false)) status |= QS_MOUSE;
    return status << 16 | status;
}

BOOL WINAPI PostMessageA(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (hwnd == HWND_BROADCAST) {
        for (HWND top : desktop()->children) PostMessageA(top, message, wParam, lParam);
        return TRUE;
    }
    if (hwnd && !findWindow(hwnd)) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    MSG m{hwnd, message, wParam, lParam, GetTickCount(), state().cursorPos};
    queue().post(m);
    return TRUE;
}

BOOL WINAPI PostThreadMessageA(DWORD threadId, UINT message, WPARAM wParam, LPARAM lParam) {
    if (threadId != GetCurrentThreadId()) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    return PostMessageA(nullptr, message, wParam, lParam);
}

LRESULT WINAPI SendMessageA(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (hwnd == HWND_BROADCAST) {
        std::vector<HWND> tops = desktop()->children;
        for (HWND top : tops) SendMessageA(top, message, wParam, lParam);
        return 0;
    }
    Window* w = findWindow(hwnd);
    if (!w) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return 0;
    }
    return callProc(w, message, wParam, lParam);
}

BOOL WINAPI SendNotifyMessageA(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (hwnd != HWND_BROADCAST && !findWindow(hwnd)) return FALSE;
    SendMessageA(hwnd, message, wParam, lParam);
    return TRUE;
}

LRESULT WINAPI SendMessageTimeoutA(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, UINT, UINT,
                                   PDWORD_PTR result) {
    if (hwnd != HWND_BROADCAST && !findWindow(hwnd)) return 0;
    LRESULT r = SendMessageA(hwnd, message, wParam, lParam);
    if (result) *result = static_cast<DWORD_PTR>(r);
    return 1;
}

VOID WINAPI PostQuitMessage(int exitCode) { queue().postQuit(exitCode); }

BOOL WINAPI InSendMessage(void) { return FALSE; }

DWORD WINAPI GetMessagePos(void) {
    POINT p = queue().lastMessagePos;
    return static_cast<DWORD>(MAKELONG(p.x, p.y));
}

LONG WINAPI GetMessageTime(void) { return static_cast<LONG>(queue().lastMessageTime); }

LRESULT WINAPI DispatchMessageA(const MSG* msg) {
    if (!msg) return 0;
    if (msg->message == WM_TIMER && msg->lParam) {
        auto proc = reinterpret_cast<TIMERPROC>(msg->lParam);
        proc(msg->hwnd, WM_TIMER, msg->wParam, GetTickCount());
        return 0;
    }
    if (!msg->hwnd) return 0;
    Window* w = findWindow(msg->hwnd);
    if (!w) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return 0;
    }
    return callProc(w, msg->message, msg->wParam, msg->lParam);
}

LRESULT WINAPI CallWindowProcA(WNDPROC proc, HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (!proc) return 0;
    return queue().deliver(proc, hwnd, msg, wParam, lParam);
}

UINT WINAPI RegisterWindowMessageA(LPCSTR name) {
    static std::vector<std::string> names;
    if (!name || !*name) return 0;
    for (size_t i = 0; i < names.size(); ++i)
        if (names[i] == name) return static_cast<UINT>(0xC000 + i);
    names.emplace_back(name);
    return static_cast<UINT>(0xC000 + names.size() - 1);
}

UINT_PTR WINAPI SetTimer(HWND hwnd, UINT_PTR id, UINT elapse, TIMERPROC proc) {
    if (hwnd && !findWindow(hwnd)) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return 0;
    }
    return queue().setTimer(hwnd, id, elapse, proc);
}

BOOL WINAPI KillTimer(HWND hwnd, UINT_PTR id) { return queue().killTimer(hwnd, id); }
