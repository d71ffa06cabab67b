// A small program for the display smoke test: a frame with a drop-down list and a menu
// whose item opens a message box, showing which button answered it; a finished resize
// by the user is told in the title; Esc ends it.
#include <windows.h>

#include <initializer_list>

namespace {

// Menu command ids; kColours is also the drop-down list's child id, so its notifications arrive in
// WM_COMMAND with that low word.
constexpr UINT kAsk = 1;
constexpr UINT kExit = 2;
constexpr UINT kColours = 3;
const char* answer = "none yet";
// Counted over the program's life and shown in the title, so a finished resize shows whether each
// begun size-move bracket was also ended.
int sizeMovesBegun = 0;
int sizeMovesEnded = 0;

LRESULT CALLBACK frameProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
    case WM_CREATE: {
        HWND list = CreateWindowExA(0, "COMBOBOX", "", WS_CHILD | WS_VISIBLE | CBS_DROPDOWNLIST, 20, 60, 150,
                                    120, hwnd, reinterpret_cast<HMENU>(static_cast<UINT_PTR>(kColours)), nullptr, nullptr);
        for (const char* colour : {"Red", "Green", "Blue"}) SendMessageA(list, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(colour));
        // Selects index 0, so Red shows before the user picks.
        SendMessageA(list, CB_SETCURSEL, 0, 0);
        return 0;
    }
    case WM_COMMAND:
        // Keys stay with the frame once a colour is chosen.
        if (LOWORD(wParam) == kColours && HIWORD(wParam) == CBN_CLOSEUP) SetFocus(hwnd);
        if (LOWORD(wParam) == kAsk) {
            int chosen = MessageBoxA(hwnd, "Shown on the display.", "Question", MB_OKCANCEL | MB_ICONINFORMATION);
            // Any return other than IDOK or IDCANCEL is shown as other; the repaint then draws the
            // new answer.
            answer = chosen == IDOK ? "OK" : chosen == IDCANCEL ? "Cancel" : "other";
            InvalidateRect(hwnd, nullptr, TRUE);
        }
        if (LOWORD(wParam) == kExit) DestroyWindow(hwnd);
        return 0;
    case WM_GETMINMAXINFO:
        // The user cannot drag the frame smaller than 250 by 200.
        reinterpret_cast<MINMAXINFO*>(lParam)->ptMinTrackSize = POINT{250, 200};
        return 0;
    case WM_ENTERSIZEMOVE: ++sizeMovesBegun; return 0;
    case WM_EXITSIZEMOVE: {
        ++sizeMovesEnded;
        RECT client;
        GetClientRect(hwnd, &client);
        char title[96];
        // For example, one bracket around a drag to a 384 by 241 client area gives "Display Demo
        // sized 1/1 to 384x241".
        wsprintfA(title, "Display Demo sized %d/%d to %dx%d", sizeMovesBegun, sizeMovesEnded, static_cast<int>(client.right),
                  static_cast<int>(client.bottom));
        SetWindowTextA(hwnd, title);
        return 0;
    }
    case WM_KEYDOWN:
        if (wParam == VK_ESCAPE) DestroyWindow(hwnd);
        return 0;
    case WM_PAINT: {
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(hwnd, &ps);
        char line[64];
        // wsprintfA returns the number of characters written, which TextOutA needs as the length.
        int n = wsprintfA(line, "Answer: %s", answer);
        TextOutA(dc, 20, 20, line, n);
        EndPaint(hwnd, &ps);
        return 0;
    }
    case WM_DESTROY: PostQuitMessage(0); return 0;
    }
    return DefWindowProcA(hwnd, msg, wParam, lParam);
}

}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int showCommand) {
    WNDCLASSA wc{};
    // Redraws the whole client area on any resize.
    wc.style = CS_HREDRAW | CS_VREDRAW;
    wc.lpfnWndProc = frameProc;
    wc.hInstance = instance;
    wc.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
    wc.lpszClassName = "Display Demo";
    RegisterClassA(&wc);
    HMENU file = CreatePopupMenu();
    AppendMenuA(file, MF_STRING, kAsk, "&Ask...");
    AppendMenuA(file, MF_STRING, kExit, "E&xit");
    HMENU bar = CreateMenu();
    AppendMenuA(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(file), "&File");
    HWND frame = CreateWindowExA(0, "Display Demo", "Display Demo", WS_OVERLAPPEDWINDOW, CW_USEDEFAULT, CW_USEDEFAULT,
                                 400, 300, nullptr, bar, instance, nullptr);
    // Without a frame there is nothing to show, so the program ends with 1.
    if (!frame) return 1;
    ShowWindow(frame, showCommand);
    UpdateWindow(frame);
    MSG msg;
    // GetMessageA returns 0 on WM_QUIT and -1 on failure; both end the loop, and
    // PostQuitMessage(0) from WM_DESTROY makes the exit code 0.
    while (GetMessageA(&msg, nullptr, 0, 0) > 0) {
        // Key presses also yield character messages here; Esc is caught at WM_KEYDOWN.
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
    return static_cast<int>(msg.wParam);
}
