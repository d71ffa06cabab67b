// SendMessageA calls the procedure at once, also from inside another send.
#include <gtest/gtest.h>

#include "message_recorder.h"

using testsupport::MessageRecorder;

namespace {

// The handler doubles wParam for WM_USER, so sending 21 must yield 42 straight from SendMessageA;
// clear() after creation leaves only this send in the log.
TEST(SendMessage, ReturnsTheProcedureResultBeforeReturning) {
    MessageRecorder rec;
    rec.registerClass("SendWin");
    HWND a = rec.createTop("SendWin", "a", WS_OVERLAPPEDWINDOW, 0, 0, 100, 100);
    rec.setHandler([](HWND, UINT m, WPARAM w, LPARAM) -> std::optional<LRESULT> {
        if (m == WM_USER) return static_cast<LRESULT>(w * 2);
        return std::nullopt;
    });
    rec.clear();
    EXPECT_EQ(SendMessageA(a, WM_USER, 21, 0), 42);
    // One logged entry shows the procedure ran once, inside the SendMessageA call.
    ASSERT_EQ(rec.log().size(), 1u);
    MSG msg;
    // PM_NOREMOVE with the WM_USER..WM_USER range only looks at the queue, so finding nothing
    // shows the message was never queued.
    EXPECT_FALSE(PeekMessageA(&msg, nullptr, WM_USER, WM_USER, PM_NOREMOVE)) << "a send does not go through the queue";
}

TEST(SendMessage, NestedSendsRunInsideTheOuterOne) {
    MessageRecorder rec;
    rec.registerClass("SendWin");
    HWND a = rec.createTop("SendWin", "a", WS_OVERLAPPEDWINDOW, 0, 0, 100, 100);
    HWND b = rec.createTop("SendWin", "b", WS_OVERLAPPEDWINDOW, 0, 0, 100, 100);
    std::vector<std::string> trace;
    rec.setHandler([&](HWND h, UINT m, WPARAM w, LPARAM) -> std::optional<LRESULT> {
        if (m < WM_USER || m > WM_USER + 10) return std::nullopt;
        std::string who = h == a ? "a" : "b";
        trace.push_back("enter " + who + std::to_string(m - WM_USER));
        LRESULT r = 1;
        // Each level sends the next one from inside its own handler, passing wParam plus one, and
        // adds its own amount to the inner result.
        if (m == WM_USER) r = SendMessageA(b, WM_USER + 1, w + 1, 0) + 1;
        if (m == WM_USER + 1) r = SendMessageA(a, WM_USER + 2, w + 1, 0) + 10;
        if (m == WM_USER + 2) r = static_cast<LRESULT>(w) * 100;
        trace.push_back("leave " + who + std::to_string(m - WM_USER));
        return r;
    });
    // Worked: a0 gets 1 and sends b1 with 2, which sends a2 with 3; a2 returns 3*100=300, b1 adds
    // 10 and a0 adds 1, giving 311.
    EXPECT_EQ(SendMessageA(a, WM_USER, 1, 0), 300 + 10 + 1);
    // Each enter/leave pair sits inside the outer one, so an inner send finishes before the
    // sender's handler goes on.
    std::vector<std::string> expected = {"enter a0", "enter b1", "enter a2", "leave a2", "leave b1", "leave a0"};
    EXPECT_EQ(trace, expected);
}

TEST(SendMessage, ToAnInvalidWindowFails) {
    SetLastError(0);
    EXPECT_EQ(SendMessageA(reinterpret_cast<HWND>(0x01ABCDEF), WM_USER, 0, 0), 0);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_WINDOW_HANDLE));
    EXPECT_FALSE(PostMessageA(reinterpret_cast<HWND>(0x01ABCDEF), WM_USER, 0, 0));
}

TEST(SendMessage, WindowTextGoesThroughMessages) {
    MessageRecorder rec;
    rec.registerClass("SendWin");
    HWND a = rec.createTop("SendWin", "first", WS_OVERLAPPEDWINDOW, 0, 0, 100, 100);
    rec.clear();
    EXPECT_TRUE(SetWindowTextA(a, "second title"));
    char text[8];
    // With an 8-byte buffer GetWindowTextA copies 7 characters plus the terminator, so "second
    // title" reads back as "second " while the length stays 12.
    EXPECT_EQ(GetWindowTextA(a, text, sizeof(text)), 7);
    EXPECT_STREQ(text, "second ");
    EXPECT_EQ(GetWindowTextLengthA(a), 12);
    // Filtering to the three text messages shows that each text call reached the window procedure
    // as a message, in call order.
    EXPECT_EQ(rec.messagesTo(a, {WM_SETTEXT, WM_GETTEXT, WM_GETTEXTLENGTH}),
              (std::vector<UINT>{WM_SETTEXT, WM_GETTEXT, WM_GETTEXTLENGTH}));
}

}  // namespace
