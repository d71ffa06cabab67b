// A window class whose procedure records every message it gets, for tests that
// check which messages arrive and in what order.
#pragma once
#include <windows.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace testsupport {

struct RecordedMessage {
    HWND hwnd;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
};

class MessageRecorder {
public:
    // Handles a message instead of DefWindowProcA when it returns a value.
    using Handler = std::function<std::optional<LRESULT>(HWND, UINT, WPARAM, LPARAM)>;

    MessageRecorder();
    ~MessageRecorder();

    // Registers a class using the recording procedure (white background, arrow cursor).
    void registerClass(const char* name, UINT style = 0, HBRUSH background = nullptr);
    HWND createTop(const char* className, const char* text, DWORD style, int x, int y, int w, int h);
    HWND createChild(const char* className, HWND parent, DWORD style, int x, int y, int w, int h, int id = 0);

    void setHandler(Handler handler) { handler_ = std::move(handler); }
    void clear() { log_.clear(); }
    const std::vector<RecordedMessage>& log() const { return log_; }
    // Messages to one window, in order, optionally only those in `interesting`.
    std::vector<UINT> messagesTo(HWND hwnd, const std::vector<UINT>& interesting = {}) const;
    std::vector<UINT> messagesAll(const std::vector<UINT>& interesting) const;
    // The first recorded message of a kind to a window, if any.
    std::optional<RecordedMessage> first(HWND hwnd, UINT message) const;

    // Takes and dispatches messages until the queue is empty; returns how many.
    static int pump();

private:
    static LRESULT CALLBACK proc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
    static MessageRecorder* current_;
    std::vector<RecordedMessage> log_;
    Handler handler_;
};

// A readable message name for failure output.
std::string messageName(UINT message);
std::string messageList(const std::vector<UINT>& messages);

}  // namespace testsupport
