// The thread's message queue: posted messages, input, timers and the quit flag.
#pragma once
#include <deque>
#include <functional>
#include <vector>

#include "windows.h"

namespace plat::user {

struct InputEntry {
    MSG msg{};
    // Key or button whose state GetKeyState reports once this message is taken.
    int virtualKey = 0;
    bool down = false;
};

struct Timer {
    HWND hwnd = nullptr;
    UINT_PTR id = 0;
    UINT elapse = 0;
    TIMERPROC proc = nullptr;
    DWORD due = 0;
};

// What an idle hook did: work means the queue may have something new.
struct IdleResult {
    bool didWork = false;
    int waitMs = -1;  // how soon the hook wants to run again; -1 no wish
};

class MessageQueue {
public:
    void post(const MSG& msg) { posted_.push_back(msg); }
    void postFront(const MSG& msg) { posted_.push_front(msg); }
    void postInput(const InputEntry& entry);
    void postQuit(int code) {
        quit_ = true;
        quitCode_ = code;
    }

    // Finds the next message in the platform's order; removes it when asked.
    bool take(MSG* msg, HWND filter, UINT first, UINT last, bool remove);
    bool empty(HWND filter, UINT first, UINT last) const;
    void forgetWindow(HWND hwnd);

    UINT_PTR setTimer(HWND hwnd, UINT_PTR id, UINT elapse, TIMERPROC proc);
    bool killTimer(HWND hwnd, UINT_PTR id);
    // Milliseconds until the next timer is due; -1 without timers.
    int msUntilNextTimer() const;

    // Forgets posted messages, input, timers and a posted quit (idle hooks stay).
    void clear() {
        posted_.clear();
        input_.clear();
        timers_.clear();
        quit_ = false;
        quitCode_ = 0;
    }

    // Calls a window procedure, tracking the nesting depth of sends.
    LRESULT deliver(WNDPROC proc, HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
    int sendDepth() const { return sendDepth_; }

    // Hooks run when a GetMessageA or PeekMessageA finds nothing to return.
    int addIdleHook(std::function<IdleResult()> hook);
    void removeIdleHook(int id);
    IdleResult runIdleHooks();

    DWORD lastMessageTime = 0;
    POINT lastMessagePos{0, 0};

private:
    bool takePosted(MSG* msg, HWND filter, UINT first, UINT last, bool remove);
    bool takeInput(MSG* msg, HWND filter, UINT first, UINT last, bool remove);
    bool takePaint(MSG* msg, HWND filter, UINT first, UINT last);
    bool takeTimer(MSG* msg, HWND filter, UINT first, UINT last, bool remove);

    std::deque<MSG> posted_;
    std::deque<InputEntry> input_;
    std::vector<Timer> timers_;
    UINT_PTR nextThreadTimer_ = 1;
    bool quit_ = false;
    int quitCode_ = 0;
    int sendDepth_ = 0;
    std::vector<std::pair<int, std::function<IdleResult()>>> idleHooks_;
    int nextIdleHook_ = 1;
    bool inIdle_ = false;
};

MessageQueue& queue();
bool messageMatches(const MSG& msg, HWND filter, UINT first, UINT last);
// Applies a taken input message to the key state GetKeyState reports.
void applyInputState(const InputEntry& entry);

}  // namespace plat::user
