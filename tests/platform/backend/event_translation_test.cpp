// SDL events fed to the translator, checked as the messages the windows receive.
#include <gtest/gtest.h>

#include "backend/sdl/event_translator.h"
#include "message_recorder.h"
#include "native_fakes.h"

using displaytest::button;
using displaytest::FakeNatives;
using displaytest::key;
using displaytest::motion;
using displaytest::wheel;
using displaytest::windowEvent;
using plat::backend::sdl::EventTranslator;
using plat::backend::sdl::NativeWindow;
using testsupport::MessageRecorder;
using testsupport::messageList;
using testsupport::RecordedMessage;

namespace {

// Id the fake display gives the popup; events carrying this id are delivered to that window.
constexpr Uint32 kPopupId = 7;

// The recorder registers classes and logs every message they get, the fake display maps each HWND
// to a native id, and the translator is built over that fake, so natives must be declared before
// translator to be constructed first.
class TranslationTest : public ::testing::Test {
protected:
    void SetUp() override {
        rec.registerClass("Plain");
        rec.registerClass("Dbl", CS_DBLCLKS);
    }
    // Each event is translated in order, endOfBatch closes the batch, and the pump dispatches
    // whatever was posted so it reaches the log; an empty list is used after creating a window to
    // run endOfBatch and the pump once.
    void feed(std::initializer_list<SDL_Event> events) {
        for (const SDL_Event& e : events) translator.translate(e);
        translator.endOfBatch();
        MessageRecorder::pump();
    }
    // A frameless window at (100, 100), 200 x 150, shown as native window 7.
    HWND popup(const char* cls = "Plain") {
        HWND h = rec.createTop(cls, "", WS_POPUP | WS_VISIBLE, 100, 100, 200, 150);
        natives.add(h, kPopupId);
        feed({});
        // Clearing after that batch leaves the log holding only what each test's own events cause.
        rec.clear();
        return h;
    }
    // Unlike popup, the log keeps the creation messages; callers clear it themselves.
    HWND framed(const char* text, int x, Uint32 id, HWND owner = nullptr) {
        HWND h = CreateWindowExA(0, "Plain", text, WS_OVERLAPPEDWINDOW | WS_VISIBLE, x, 50, 400, 300, owner, nullptr,
                                 GetModuleHandleA(nullptr), nullptr);
        natives.add(h, id);
        feed({});
        return h;
    }
    // Keeps the log's order, dropping every message whose kind is not listed.
    std::vector<RecordedMessage> only(const std::vector<UINT>& kinds) const {
        std::vector<RecordedMessage> out;
        for (const auto& m : rec.log())
            if (std::find(kinds.begin(), kinds.end(), m.message) != kinds.end()) out.push_back(m);
        return out;
    }

    MessageRecorder rec;
    FakeNatives natives;
    EventTranslator translator{natives};
};

TEST_F(TranslationTest, MouseEventsArriveInClientCoordinatesWithTheHeldButtonsAndKeys) {
    HWND h = popup();
    feed({motion(kPopupId, 30, 40), button(kPopupId, SDL_BUTTON_RIGHT, true, 30, 40), motion(kPopupId, 35, 41),
          button(kPopupId, SDL_BUTTON_MIDDLE, true, 35, 41), button(kPopupId, SDL_BUTTON_MIDDLE, false, 35, 41),
          button(kPopupId, SDL_BUTTON_RIGHT, false, 35, 41), key(SDLK_LCTRL, true),
          button(kPopupId, SDL_BUTTON_LEFT, true, 5, 6), button(kPopupId, SDL_BUTTON_X1, true, 5, 6),
          button(kPopupId, SDL_BUTTON_LEFT, false, 5, 6), key(SDLK_LCTRL, false)});
    // The wParam flags build up with the held buttons: right then middle gives MK_RBUTTON |
    // MK_MBUTTON, and the left press after Ctrl adds MK_CONTROL.
    struct Expected {
        UINT message;
        WPARAM flags;
        int x, y;
    } expected[] = {
        {WM_MOUSEMOVE, 0, 30, 40},
        {WM_RBUTTONDOWN, MK_RBUTTON, 30, 40},
        {WM_MOUSEMOVE, MK_RBUTTON, 35, 41},
        {WM_MBUTTONDOWN, MK_RBUTTON | MK_MBUTTON, 35, 41},
        {WM_MBUTTONUP, MK_RBUTTON, 35, 41},
        {WM_RBUTTONUP, 0, 35, 41},
        {WM_LBUTTONDOWN, MK_LBUTTON | MK_CONTROL, 5, 6},
    };
    // Left-button ups and anything the X1 button causes fall outside this filter, leaving seven
    // messages.
    auto got = only({WM_MOUSEMOVE, WM_LBUTTONDOWN, WM_RBUTTONDOWN, WM_RBUTTONUP, WM_MBUTTONDOWN, WM_MBUTTONUP});
    ASSERT_EQ(got.size(), std::size(expected)) << "the fifth button is not the platform's";
    for (size_t i = 0; i < got.size(); ++i) {
        EXPECT_EQ(got[i].hwnd, h) << i;
        EXPECT_EQ(got[i].message, expected[i].message) << i;
        EXPECT_EQ(got[i].wParam, expected[i].flags) << i;
        // lParam carries client x in the low word and y in the high word, read as signed shorts.
        EXPECT_EQ(static_cast<short>(LOWORD(got[i].lParam)), expected[i].x) << i;
        EXPECT_EQ(static_cast<short>(HIWORD(got[i].lParam)), expected[i].y) << i;
    }
    POINT cursor;
    GetCursorPos(&cursor);
    // The last button was at client (5, 6) in a popup at (100, 100), so the cursor is at screen
    // (105, 106).
    EXPECT_EQ(cursor.x, 105);
    EXPECT_EQ(cursor.y, 106);
}

// The translator decides double clicks itself: the second press at x 40 is 30 pixels from the
// first and stays single although the display counts two, and the Plain class without CS_DBLCLKS
// never gets one.
TEST_F(TranslationTest, DoubleClicksFollowTheClassAndDistanceNotTheDisplaysCount) {
    struct Case {
        const char* name;
        const char* cls;
        int secondX;
        Uint8 displayCount;
        bool doubleClick;
    } cases[] = {
        {"two quick clicks on a double-click class", "Dbl", 10, 1, true},
        {"too far apart although the display counts two", "Dbl", 40, 2, false},
        {"a class without double clicks", "Plain", 10, 2, false},
    };
    for (const Case& c : cases) {
        HWND h = popup(c.cls);
        feed({button(kPopupId, SDL_BUTTON_LEFT, true, 10, 10), button(kPopupId, SDL_BUTTON_LEFT, false, 10, 10),
              button(kPopupId, SDL_BUTTON_LEFT, true, c.secondX, 10, c.displayCount),
              button(kPopupId, SDL_BUTTON_LEFT, false, c.secondX, 10, c.displayCount)});
        EXPECT_EQ(rec.first(h, WM_LBUTTONDBLCLK).has_value(), c.doubleClick) << c.name;
        // A double click replaces the second WM_LBUTTONDOWN, so one down is left instead of two.
        EXPECT_EQ(rec.messagesTo(h, {WM_LBUTTONDOWN}).size(), c.doubleClick ? 1u : 2u) << c.name;
        DestroyWindow(h);
        // Forgetting the natives lets the next popup take id 7 again.
        natives.windows.clear();
    }
}

TEST_F(TranslationTest, WheelNotchesGoToTheFocusAsWheelDeltas) {
    HWND h = popup();
    ASSERT_EQ(GetFocus(), h);
    // Each notch is 120; the third event, given the extra true argument, arrives with its sign
    // turned, so +1 gives -120.
    feed({motion(kPopupId, 20, 30), wheel(kPopupId, 1), wheel(kPopupId, -2), wheel(kPopupId, 1, true)});
    auto got = only({WM_MOUSEWHEEL});
    ASSERT_EQ(got.size(), 3u);
    const short deltas[] = {120, -240, -120};
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(GET_WHEEL_DELTA_WPARAM(got[i].wParam), deltas[i]) << i;
        // The wheel position is in screen coordinates: motion to client (20, 30) in a popup at
        // (100, 100) gives (120, 130).
        EXPECT_EQ(static_cast<short>(LOWORD(got[i].lParam)), 120) << "screen x " << i;
        EXPECT_EQ(static_cast<short>(HIWORD(got[i].lParam)), 130) << "screen y " << i;
    }
}

struct KeyStep {
    UINT message;
    WPARAM wParam;
};

// Characters come between a key's down and up; Alt turns every message into its SYS form, Ctrl
// with a digit gives no character, and a key with no virtual key gives nothing at all.
TEST_F(TranslationTest, KeysBecomeKeyMessagesAndTranslatedCharacters) {
    struct Case {
        const char* name;
        std::vector<SDL_Event> events;
        std::vector<KeyStep> expected;
    } cases[] = {
        {"a letter",
         {key(SDLK_a, true), key(SDLK_a, false)},
         {{WM_KEYDOWN, 'A'}, {WM_CHAR, 'a'}, {WM_KEYUP, 'A'}}},
        {"with Shift",
         {key(SDLK_LSHIFT, true), key(SDLK_a, true), key(SDLK_a, false), key(SDLK_LSHIFT, false)},
         {{WM_KEYDOWN, VK_SHIFT}, {WM_KEYDOWN, 'A'}, {WM_CHAR, 'A'}, {WM_KEYUP, 'A'}, {WM_KEYUP, VK_SHIFT}}},
        {"with Alt held",
         {key(SDLK_LALT, true), key(SDLK_x, true), key(SDLK_x, false), key(SDLK_LALT, false)},
         {{WM_SYSKEYDOWN, VK_MENU}, {WM_SYSKEYDOWN, 'X'}, {WM_SYSCHAR, 'x'}, {WM_SYSKEYUP, 'X'}, {WM_SYSKEYUP, VK_MENU}}},
        {"Ctrl and a digit",
         {key(SDLK_RCTRL, true), key(SDLK_2, true), key(SDLK_2, false), key(SDLK_RCTRL, false)},
         {{WM_KEYDOWN, VK_CONTROL}, {WM_KEYDOWN, '2'}, {WM_KEYUP, '2'}, {WM_KEYUP, VK_CONTROL}}},
        {"a key with no virtual key",
         {key(SDLK_AUDIOPLAY, true), key(SDLK_AUDIOPLAY, false)},
         {}},
    };
    HWND h = popup();
    for (const Case& c : cases) {
        rec.clear();
        // Events are translated without endOfBatch here; the pump alone delivers them.
        for (const SDL_Event& e : c.events) translator.translate(e);
        MessageRecorder::pump();
        auto got = only({WM_KEYDOWN, WM_KEYUP, WM_SYSKEYDOWN, WM_SYSKEYUP, WM_CHAR, WM_SYSCHAR});
        ASSERT_EQ(got.size(), c.expected.size()) << c.name;
        for (size_t i = 0; i < got.size(); ++i) {
            EXPECT_EQ(got[i].hwnd, h) << c.name << " " << i;
            EXPECT_EQ(got[i].message, c.expected[i].message) << c.name << " " << i;
            EXPECT_EQ(got[i].wParam, c.expected[i].wParam) << c.name << " " << i;
        }
    }
}

// In a key message's lParam, bit 30 is the previous key state and bit 31 is set on release; the
// repeat count in the low word stays 1.
TEST_F(TranslationTest, AutoRepeatSetsThePreviousStateBit) {
    popup();
    feed({key(SDLK_DOWN, true), key(SDLK_DOWN, true, true), key(SDLK_DOWN, false)});
    auto got = only({WM_KEYDOWN, WM_KEYUP});
    ASSERT_EQ(got.size(), 3u);
    for (const auto& m : got) {
        EXPECT_EQ(m.wParam, static_cast<WPARAM>(VK_DOWN));
        EXPECT_EQ(LOWORD(m.lParam), 1) << "repeat count";
    }
    EXPECT_FALSE(got[0].lParam & (1L << 30)) << "first press";
    EXPECT_TRUE(got[1].lParam & (1L << 30)) << "repeat";
    EXPECT_TRUE(got[2].lParam & (1L << 30)) << "release";
    EXPECT_TRUE(static_cast<DWORD>(got[2].lParam) & (1UL << 31)) << "release";
}

TEST_F(TranslationTest, EitherShiftKeyKeepsShiftDown) {
    popup();
    feed({key(SDLK_LSHIFT, true), key(SDLK_RSHIFT, true), key(SDLK_LSHIFT, false)});
    // A negative GetKeyState means the key is down; Shift stays down while either Shift key is
    // held, and its up comes only once both are released.
    EXPECT_LT(GetKeyState(VK_SHIFT), 0) << "the right Shift is still held";
    EXPECT_TRUE(rec.messagesAll({WM_KEYUP}).empty());
    feed({key(SDLK_RSHIFT, false)});
    EXPECT_GE(GetKeyState(VK_SHIFT), 0);
    EXPECT_EQ(rec.messagesAll({WM_KEYUP}).size(), 1u);
    // A release of a key pressed while another program had the keyboard is not ours.
    rec.clear();
    // No Alt press was seen, so its release makes no message.
    feed({key(SDLK_LALT, false)});
    EXPECT_TRUE(rec.messagesAll({WM_KEYUP, WM_SYSKEYUP}).empty());
}

TEST_F(TranslationTest, TheDisplaysCloseButtonClosesThroughTheSystemCommand) {
    HWND h = framed("Closing", 50, 3);
    rec.clear();
    // The close is routed as SC_CLOSE, whose default handling sends WM_CLOSE, which destroys the
    // window.
    feed({windowEvent(3, SDL_WINDOWEVENT_CLOSE)});
    EXPECT_EQ(messageList(rec.messagesTo(h, {WM_SYSCOMMAND, WM_CLOSE, WM_DESTROY})),
              messageList({WM_SYSCOMMAND, WM_CLOSE, WM_DESTROY}));
    EXPECT_EQ(rec.first(h, WM_SYSCOMMAND)->wParam, static_cast<WPARAM>(SC_CLOSE));
    EXPECT_FALSE(IsWindow(h));
}

TEST_F(TranslationTest, AWindowDisabledUnderAModalOneBringsTheModalOneForward) {
    HWND owner = framed("Owner", 50, 3);
    HWND modal = framed("Modal", 200, 4, owner);
    EnableWindow(owner, FALSE);
    natives.raised.clear();
    rec.clear();
    // A close on the disabled owner reaches no message; the modal window is raised instead.
    feed({windowEvent(3, SDL_WINDOWEVENT_CLOSE)});
    EXPECT_FALSE(rec.first(owner, WM_CLOSE));
    EXPECT_EQ(natives.raised, std::vector<HWND>{modal});
    feed({button(3, SDL_BUTTON_LEFT, true, 20, 20), button(3, SDL_BUTTON_LEFT, false, 20, 20)});
    EXPECT_FALSE(rec.first(owner, WM_LBUTTONDOWN));
    // The click raises the modal window a second time.
    EXPECT_EQ(natives.raised.size(), 2u);
    feed({windowEvent(3, SDL_WINDOWEVENT_FOCUS_GAINED)});
    EXPECT_EQ(GetActiveWindow(), modal) << "the keyboard goes on to the modal window";
}

// Every window here reports a smallest track size of 300 by 250, and frame is the decoration's
// total width and height, the difference between the window rectangle and the content size the
// display reports.
class ResizeTest : public TranslationTest {
protected:
    void SetUp() override {
        TranslationTest::SetUp();
        rec.setHandler([](HWND, UINT msg, WPARAM, LPARAM lParam) -> std::optional<LRESULT> {
            if (msg != WM_GETMINMAXINFO) return std::nullopt;
            auto* mmi = reinterpret_cast<MINMAXINFO*>(lParam);
            mmi->ptMinTrackSize = POINT{300, 250};
            return 0;
        });
        h = framed("Sizing", 50, 3);
        // n is the window's native record, whose decoration gives the frame.
        n = natives.byHwnd(h);
        frame = SIZE{n->decoration.left + n->decoration.right, n->decoration.top + n->decoration.bottom};
        rec.clear();
    }
    // The window manager maximises the window, saying so before or after its new place and size.
    void maximiseOnDisplay(bool saidFirst) {
        // The display moves the content to (0, 19) and sizes it to 1280 by 1005; the fake shows
        // the window as maximised only while these are fed.
        const SDL_Event placed[] = {windowEvent(3, SDL_WINDOWEVENT_MOVED, 0, 19),
                                    windowEvent(3, SDL_WINDOWEVENT_SIZE_CHANGED, 1280, 1005, 100)};
        natives.maximizedOnDisplayHwnd = h;
        if (saidFirst)
            feed({windowEvent(3, SDL_WINDOWEVENT_MAXIMIZED), placed[0], placed[1]});
        else
            feed({placed[0], placed[1], windowEvent(3, SDL_WINDOWEVENT_MAXIMIZED)});
        natives.maximizedOnDisplayHwnd = nullptr;
    }
    SIZE clientSize() {
        RECT c;
        GetClientRect(h, &c);
        return SIZE{c.right, c.bottom};
    }
    HWND h = nullptr;
    NativeWindow* n = nullptr;
    SIZE frame{};
};

TEST_F(ResizeTest, AUserResizeIsOneSizeMoveBracketThatEndsWhenItSettles) {
    LONG w = plat::backend::sdl::rectWidth(n->content), ht = plat::backend::sdl::rectHeight(n->content);
    // Two size changes at times 1000 and 1100 open one size-move bracket and send a WM_SIZE each.
    feed({windowEvent(3, SDL_WINDOWEVENT_SIZE_CHANGED, w + 20, ht + 10, 1000)});
    feed({windowEvent(3, SDL_WINDOWEVENT_SIZE_CHANGED, w + 40, ht + 30, 1100)});
    EXPECT_EQ(messageList(rec.messagesTo(h, {WM_ENTERSIZEMOVE, WM_SIZE, WM_EXITSIZEMOVE})),
              messageList({WM_ENTERSIZEMOVE, WM_SIZE, WM_SIZE}));
    // The bracket closes 250 after the last change: at 1200, 150 remain, at 1300, 50, and at 1350
    // settle ends it and returns -1.
    EXPECT_EQ(translator.settle(1200), 150) << "still sizing";
    EXPECT_EQ(translator.untilSettled(1300), 50);
    EXPECT_FALSE(rec.first(h, WM_EXITSIZEMOVE));
    EXPECT_EQ(translator.settle(1350), -1);
    EXPECT_EQ(rec.messagesTo(h, {WM_EXITSIZEMOVE}).size(), 1u);
    MSG posted;
    bool woken = false;
    while (PeekMessageA(&posted, h, 0, 0, PM_REMOVE)) woken = woken || posted.message == WM_NULL;
    EXPECT_TRUE(woken) << "a loop waiting in GetMessage gets a message back once the size-move is over";
    // Settling again later sends no second WM_EXITSIZEMOVE.
    EXPECT_EQ(translator.settle(5000), -1);
    EXPECT_EQ(rec.messagesTo(h, {WM_EXITSIZEMOVE}).size(), 1u);

    RECT r;
    GetWindowRect(h, &r);
    // The window rectangle is the reported content size plus the decoration.
    EXPECT_EQ(r.right - r.left, w + 40 + frame.cx);
    EXPECT_EQ(r.bottom - r.top, ht + 30 + frame.cy);
    // The display receives the minimum as a content size, the 300 by 250 track size less the
    // frame.
    EXPECT_EQ(natives.limitSmallest.cx, 300 - frame.cx) << "the display learns the smallest size";
    EXPECT_EQ(natives.limitSmallest.cy, 250 - frame.cy);
    // An accepted size is not sent back to the display.
    EXPECT_TRUE(natives.resized.empty());
}

TEST_F(ResizeTest, ASizeBelowTheMinimumIsHeldAndSentBackToTheDisplay) {
    // 60 by 40 is below the minimum, so the window holds 300 by 250 and the display is asked once
    // to resize its content to that less the frame.
    feed({windowEvent(3, SDL_WINDOWEVENT_SIZE_CHANGED, 60, 40, 1000)});
    RECT r;
    GetWindowRect(h, &r);
    EXPECT_EQ(r.right - r.left, 300);
    EXPECT_EQ(r.bottom - r.top, 250);
    ASSERT_EQ(natives.resized.size(), 1u);
    EXPECT_EQ(natives.resized[0].cx, 300 - frame.cx);
    EXPECT_EQ(natives.resized[0].cy, 250 - frame.cy);
    auto size = rec.first(h, WM_SIZE);
    ASSERT_TRUE(size);
    EXPECT_EQ(LOWORD(size->lParam), clientSize().cx);
}

TEST_F(ResizeTest, EchoesOfOurOwnRequestsChangeNothing) {
    // Sizes and moves the program asked of the display are queued; a reported event matching the
    // queue is consumed from it with no message.
    n->pendingSizes.push_back(SIZE{500, 400});
    n->pendingMoves.push_back(POINT{10, 20});
    feed({windowEvent(3, SDL_WINDOWEVENT_SIZE_CHANGED, 500, 400, 1000), windowEvent(3, SDL_WINDOWEVENT_MOVED, 10, 20)});
    EXPECT_TRUE(rec.messagesTo(h, {WM_ENTERSIZEMOVE, WM_SIZE, WM_MOVE}).empty());
    EXPECT_TRUE(n->pendingSizes.empty());
    EXPECT_TRUE(n->pendingMoves.empty());
}

TEST_F(ResizeTest, TheWindowFollowsAMoveByTheDisplay) {
    feed({windowEvent(3, SDL_WINDOWEVENT_MOVED, 300, 200)});
    RECT r;
    GetWindowRect(h, &r);
    // A move reports the content's place, so the window's left edge lies the decoration's left
    // width before it.
    EXPECT_EQ(r.left, 300 - n->decoration.left);
    EXPECT_EQ(r.top, 200 - n->decoration.top);
    EXPECT_TRUE(rec.first(h, WM_MOVE));
    EXPECT_FALSE(rec.first(h, WM_ENTERSIZEMOVE)) << "a move alone is no resize";
    feed({motion(3, 1, 2)});
    POINT cursor;
    GetCursorPos(&cursor);
    // Client (1, 2) in content placed at (300, 200) is screen (301, 202).
    EXPECT_EQ(cursor.x, 301) << "mouse positions follow the new place";
    EXPECT_EQ(cursor.y, 202);
}

TEST_F(ResizeTest, MinimiseMaximiseAndRestoreGoThroughTheSystemCommands) {
    struct Step {
        Uint8 event;
        WPARAM command;
        WPARAM sizeKind;
    } steps[] = {
        {SDL_WINDOWEVENT_MINIMIZED, SC_MINIMIZE, SIZE_MINIMIZED},
        {SDL_WINDOWEVENT_RESTORED, SC_RESTORE, SIZE_RESTORED},
        {SDL_WINDOWEVENT_MAXIMIZED, SC_MAXIMIZE, SIZE_MAXIMIZED},
        {SDL_WINDOWEVENT_RESTORED, SC_RESTORE, SIZE_RESTORED},
    };
    // Each change the display reports goes through WM_SYSCOMMAND, and the resulting WM_SIZE
    // carries the matching kind.
    for (const Step& s : steps) {
        rec.clear();
        feed({windowEvent(3, s.event)});
        auto command = rec.first(h, WM_SYSCOMMAND);
        ASSERT_TRUE(command) << s.command;
        EXPECT_EQ(command->wParam, s.command);
        auto size = rec.first(h, WM_SIZE);
        ASSERT_TRUE(size) << s.command;
        EXPECT_EQ(size->wParam, s.sizeKind);
    }
    rec.clear();
    // A restore while already restored is taken as the display echoing the state.
    feed({windowEvent(3, SDL_WINDOWEVENT_RESTORED)});
    EXPECT_FALSE(rec.first(h, WM_SYSCOMMAND)) << "already restored: the display only echoes";
}

// However the window manager orders its reports of a maximise, the window keeps the place
// it had as its normal one, and a restore brings it back there.
TEST_F(ResizeTest, AWindowTheDisplayMaximisesRestoresToWhereItWas) {
    struct Order {
        const char* name;
        bool saidFirst;  // the maximise is reported before the new place and size
    } orders[] = {{"maximise reported first", true}, {"new place and size reported first", false}};
    for (const Order& o : orders) {
        // Each order starts from the same normal place so the expected normal position is known.
        SetWindowPos(h, nullptr, 120, 90, 400, 300, SWP_NOZORDER | SWP_NOACTIVATE);
        feed({});
        RECT before;
        GetWindowRect(h, &before);
        rec.clear();
        maximiseOnDisplay(o.saidFirst);
        EXPECT_TRUE(IsZoomed(h)) << o.name;
        EXPECT_FALSE(rec.first(h, WM_ENTERSIZEMOVE)) << o.name << ": a maximise is no resize by the user";
        RECT r;
        GetWindowRect(h, &r);
        EXPECT_EQ(r.left + n->decoration.left, 0) << o.name << ": on the display's place";
        EXPECT_EQ(r.right - r.left - frame.cx, 1280) << o.name;
        WINDOWPLACEMENT placement{};
        placement.length = sizeof placement;
        ASSERT_TRUE(GetWindowPlacement(h, &placement));
        EXPECT_EQ(placement.showCmd, static_cast<UINT>(SW_SHOWMAXIMIZED)) << o.name;
        // The placement's normal rectangle is the place before the maximise, not the display's
        // maximised one.
        EXPECT_TRUE(EqualRect(&placement.rcNormalPosition, &before)) << o.name << ": the normal place is the old one";

        // A restore followed by the display moving the content back to where it was before.
        feed({windowEvent(3, SDL_WINDOWEVENT_RESTORED),
              windowEvent(3, SDL_WINDOWEVENT_MOVED, before.left + n->decoration.left, before.top + n->decoration.top)});
        EXPECT_FALSE(IsZoomed(h)) << o.name;
        GetWindowRect(h, &r);
        EXPECT_TRUE(EqualRect(&r, &before)) << o.name << ": restored to (" << before.left << "," << before.top
                                            << "), not (" << r.left << "," << r.top << ")";
    }
}

// The owner of a modal dialog is disabled and takes no input: a maximise or restore by the
// window manager reaches no message, the window keeps its place and size, and the display
// is asked once to show it as it is again. Enabled again, the window takes both.
TEST_F(ResizeTest, ADisabledWindowTakesNoMaximiseOrRestoreFromTheDisplay) {
    using plat::backend::sdl::NativeShow;
    struct Order {
        const char* name;
        bool saidFirst;  // the maximise is reported before the new place and size
    } orders[] = {{"maximise reported first", true}, {"new place and size reported first", false}};
    auto windowRect = [&] {
        RECT r;
        GetWindowRect(h, &r);
        return r;
    };
    for (const Order& o : orders) {
        SetWindowPos(h, nullptr, 120, 90, 400, 300, SWP_NOZORDER | SWP_NOACTIVATE);
        feed({});
        const RECT before = windowRect();
        // Disabled as the owner of a modal dialog would be.
        EnableWindow(h, FALSE);
        natives.shownAs.clear();
        rec.clear();
        maximiseOnDisplay(o.saidFirst);
        EXPECT_FALSE(IsZoomed(h)) << o.name;
        RECT r = windowRect();
        EXPECT_TRUE(EqualRect(&r, &before)) << o.name << ": kept its place, not (" << r.left << "," << r.top << ")";
        EXPECT_TRUE(rec.messagesTo(h, {WM_SYSCOMMAND, WM_SIZE, WM_MOVE, WM_ENTERSIZEMOVE}).empty()) << o.name;
        // The display is asked exactly once to show the window normal again, undoing its own
        // maximise.
        EXPECT_EQ(natives.shownAs, std::vector<NativeShow>{NativeShow::Normal}) << o.name;
        // Restore reports after the refused maximise also change nothing while disabled.
        feed({windowEvent(3, SDL_WINDOWEVENT_RESTORED),
              windowEvent(3, SDL_WINDOWEVENT_MOVED, before.left + n->decoration.left, before.top + n->decoration.top)});
        EXPECT_TRUE(rec.messagesTo(h, {WM_SYSCOMMAND, WM_SIZE, WM_MOVE}).empty()) << o.name;
        EnableWindow(h, TRUE);
        feed({windowEvent(3, SDL_WINDOWEVENT_MAXIMIZED)});
        EXPECT_TRUE(IsZoomed(h)) << o.name << ": enabled, the window takes the maximise";

        // Maximised when the dialog came: a restore by the display is refused the same way.
        const RECT maximised = windowRect();
        EnableWindow(h, FALSE);
        natives.shownAs.clear();
        rec.clear();
        // A restore with a new size and place reported while disabled and maximised is refused,
        // and the display is asked once to show it maximised again.
        feed({windowEvent(3, SDL_WINDOWEVENT_RESTORED), windowEvent(3, SDL_WINDOWEVENT_SIZE_CHANGED, 400, 300, 200),
              windowEvent(3, SDL_WINDOWEVENT_MOVED, 140, 110)});
        EXPECT_TRUE(IsZoomed(h)) << o.name;
        r = windowRect();
        EXPECT_TRUE(EqualRect(&r, &maximised)) << o.name;
        EXPECT_TRUE(rec.messagesTo(h, {WM_SYSCOMMAND, WM_SIZE, WM_MOVE}).empty()) << o.name;
        EXPECT_EQ(natives.shownAs, std::vector<NativeShow>{NativeShow::Maximized}) << o.name;
        // The display's report of the maximised state it was asked for is fed while still
        // disabled, before the restore that is then taken.
        feed({windowEvent(3, SDL_WINDOWEVENT_MAXIMIZED)});
        EnableWindow(h, TRUE);
        feed({windowEvent(3, SDL_WINDOWEVENT_RESTORED)});
        EXPECT_FALSE(IsZoomed(h)) << o.name << ": enabled, the window takes the restore";
        r = windowRect();
        EXPECT_TRUE(EqualRect(&r, &before)) << o.name;
    }
}

TEST_F(TranslationTest, KeyboardFocusFromTheDisplayMovesActivation) {
    HWND a = framed("A", 50, 3);
    HWND b = framed("B", 500, 4);
    ASSERT_EQ(GetActiveWindow(), b);
    rec.clear();
    // Focus moving between the program's own windows moves activation and focus without
    // WM_ACTIVATEAPP.
    feed({windowEvent(4, SDL_WINDOWEVENT_FOCUS_LOST), windowEvent(3, SDL_WINDOWEVENT_FOCUS_GAINED)});
    EXPECT_EQ(GetActiveWindow(), a);
    EXPECT_EQ(GetFocus(), a);
    EXPECT_EQ(LOWORD(rec.first(b, WM_ACTIVATE)->wParam), WA_INACTIVE);
    EXPECT_NE(LOWORD(rec.first(a, WM_ACTIVATE)->wParam), WA_INACTIVE);
    EXPECT_TRUE(rec.messagesAll({WM_ACTIVATEAPP}).empty()) << "the keyboard stayed in the application";

    // Another program takes the keyboard while Shift is held.
    feed({key(SDLK_LSHIFT, true)});
    rec.clear();
    // Focus lost with no window of the program gaining it deactivates the program; the held Shift
    // is released with a WM_KEYUP so no key stays down.
    feed({windowEvent(3, SDL_WINDOWEVENT_FOCUS_LOST)});
    EXPECT_EQ(GetActiveWindow(), nullptr);
    EXPECT_EQ(GetFocus(), nullptr);
    EXPECT_EQ(messageList(rec.messagesTo(a, {WM_ACTIVATE, WM_ACTIVATEAPP, WM_KILLFOCUS})),
              messageList({WM_ACTIVATE, WM_ACTIVATEAPP, WM_KILLFOCUS}));
    EXPECT_EQ(rec.first(a, WM_ACTIVATEAPP)->wParam, static_cast<WPARAM>(FALSE));
    EXPECT_TRUE(rec.first(a, WM_KEYUP)) << "held keys are released";
    EXPECT_GE(GetKeyState(VK_SHIFT), 0);

    rec.clear();
    feed({windowEvent(3, SDL_WINDOWEVENT_FOCUS_GAINED)});
    // Regaining focus reactivates the program before the window is activated and focused.
    EXPECT_EQ(messageList(rec.messagesTo(a, {WM_ACTIVATEAPP, WM_ACTIVATE, WM_SETFOCUS})),
              messageList({WM_ACTIVATEAPP, WM_ACTIVATE, WM_SETFOCUS}));
    EXPECT_EQ(rec.first(a, WM_ACTIVATEAPP)->wParam, static_cast<WPARAM>(TRUE));
}

TEST_F(TranslationTest, AWindowTheProgramActivatesComesForwardOnTheDisplay) {
    HWND a = framed("A", 50, 3);
    // Checked right after creation: the display already knows this window's smallest size.
    EXPECT_GT(natives.limitSmallest.cx, 0) << "a sizeable window's limits go to the display with it";
    HWND b = framed("B", 500, 4);
    HWND menu = rec.createTop("Plain", "", WS_POPUP, 10, 10, 50, 50);
    // The native is flagged transient, as a menu's would be.
    natives.add(menu, 5).transient = true;
    natives.raised.clear();
    SetActiveWindow(a);
    feed({});
    // Activation by the program raises the window on the display.
    EXPECT_EQ(natives.raised, std::vector<HWND>{a});
    feed({windowEvent(4, SDL_WINDOWEVENT_FOCUS_GAINED)});
    EXPECT_EQ(GetActiveWindow(), b);
    // Focus the display gave b itself raises nothing more.
    EXPECT_EQ(natives.raised.size(), 1u) << "the display made that change itself";
    SetWindowPos(menu, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_SHOWWINDOW | SWP_NOACTIVATE);
    rec.clear();
    // Without a window manager a menu shown takes the keyboard from the window below it.
    feed({windowEvent(4, SDL_WINDOWEVENT_FOCUS_LOST), windowEvent(5, SDL_WINDOWEVENT_FOCUS_GAINED)});
    EXPECT_EQ(GetActiveWindow(), b) << "menus never become active";
    // A transient window gaining focus leaves activation with b and sends no activation messages.
    EXPECT_TRUE(rec.messagesAll({WM_ACTIVATE, WM_ACTIVATEAPP, WM_KILLFOCUS}).empty()) << "nor deactivate the program";
}

}  // namespace
