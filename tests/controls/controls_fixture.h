// A top-level window on the headless display for the control wrappers, with
// the registry's and the lists' entries made since the fixture started.
#pragma once
#include <gtest/gtest.h>
#include <windows.h>

#include <cctype>
#include <string>
#include <vector>

#include "WidgetGroup.h"
#include "message_recorder.h"

class ControlsTest : public ::testing::Test {
protected:
    void SetUp() override {
        recorder.registerClass("ControlsFrame");
        frame = recorder.createTop("ControlsFrame", "frame", WS_POPUP | WS_VISIBLE, 0, 0, 400, 300);
        firstElement = widgetGroup.elementCount();
    }
    void TearDown() override { testsupport::MessageRecorder::pump(); }

    HINSTANCE instance() const { return GetModuleHandleA(nullptr); }
    // The registry names entered for a window since SetUp.
    std::vector<std::string> entriesFor(HWND hwnd) const {
        std::vector<std::string> names;
        for (int i = firstElement; i < widgetGroup.elementCount(); ++i)
            if (widgetGroup.element(i).hwnd == hwnd) names.push_back(widgetGroup.element(i).elementName);
        return names;
    }
    static std::string textOf(HWND hwnd) {
        char text[1024] = {};
        GetWindowTextA(hwnd, text, sizeof text);
        return text;
    }
    // In capitals: the platform does not tell classes apart by letter case.
    static std::string classOf(HWND hwnd) {
        char name[64] = {};
        GetClassNameA(hwnd, name, sizeof name);
        std::string upper(name);
        for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        return upper;
    }
    // The window's rectangle in its parent's client coordinates.
    static RECT placeOf(HWND hwnd) {
        RECT r = {};
        GetWindowRect(hwnd, &r);
        MapWindowPoints(nullptr, GetParent(hwnd), reinterpret_cast<POINT*>(&r), 2);
        return r;
    }
    static bool sameRect(const RECT& r, int x, int y, int w, int h) {
        return r.left == x && r.top == y && r.right - r.left == w && r.bottom - r.top == h;
    }
    static DWORD styleOf(HWND hwnd) { return static_cast<DWORD>(GetWindowLongA(hwnd, GWL_STYLE)); }

    testsupport::MessageRecorder recorder;
    HWND frame = nullptr;
    int firstElement = 0;
};
