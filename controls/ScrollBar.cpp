#include "ScrollBar.h"

#include "ProcessOptions.h"

namespace {

const int kChildId = 21;
const int kVerticalMinimum = -30;
const int kImageMargin = 30;  // beyond the tiles, below and to the right
const int kRangeSlack = 20;

}  // namespace

ScrollBar::ScrollBar()
    : kind(1),
      created(0),
      visible(0),
      disabled(0),
      hwnd(nullptr),
      thickness(0),
      windowWidth(0),
      windowHeight(0),
      imageWidth(0),
      imageHeight(0),
      maxscroll(0),
      minscroll(0),
      reserved{},
      position(0),
      reservedFlag(0) {}

void ScrollBar::create(bool vertical, HWND parent, HINSTANCE instance) {
    RECT client = {};
    GetClientRect(parent, &client);
    thickness = 15;
    if (!disabled) {
        if (!vertical) {
            if (hwnd) {
                MoveWindow(hwnd, 0, client.bottom - thickness, client.right - thickness, thickness, TRUE);
            } else {
                kind = 1;
                hwnd = CreateWindowExA(0, "SCROLLBAR", nullptr, WS_CHILD | WS_VISIBLE | WS_TABSTOP | SBS_HORZ, 0,
                                       client.bottom - 20, client.right - 20, 20, parent,
                                       reinterpret_cast<HMENU>(static_cast<INT_PTR>(kChildId)), instance, nullptr);
                minscroll = 0;
            }
        } else {
            if (hwnd) {
                MoveWindow(hwnd, client.right - thickness, 0, thickness, client.bottom - thickness, TRUE);
            } else {
                kind = 0;
                hwnd = CreateWindowExA(0, "SCROLLBAR", nullptr,
                                       WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_TABSTOP | SBS_VERT,
                                       client.right - 15, 0, 15, client.bottom - 15, parent,
                                       reinterpret_cast<HMENU>(static_cast<INT_PTR>(kChildId)), instance, nullptr);
                minscroll = kVerticalMinimum;
            }
        }
        maxscroll += kRangeSlack;
        applyRange();
        show();
        moveScroll(parent);
        if (hwnd) created = 1;
    }
    position = 0;
}

void ScrollBar::moveScroll(HWND parent) {
    RECT client = {};
    GetClientRect(parent, &client);
    if (kind == 1)
        MoveWindow(hwnd, 0, client.bottom - thickness, client.right - thickness, 15, TRUE);
    else
        MoveWindow(hwnd, client.right - thickness, 0, 15, client.bottom - thickness, TRUE);
}

void ScrollBar::setImageSize(int width, int height) {
    imageWidth = width * paintedRepeat(repeatHorizontal) + kImageMargin;
    imageHeight = height * paintedRepeat(repeatVertical) + kImageMargin;
    updateRange(0);
}

void ScrollBar::setWindowSize(int width, int height) {
    windowWidth = width;
    windowHeight = height;
    updateRange(kind == 0 ? kVerticalMinimum : 0);
}

void ScrollBar::updateRange(int hiddenPosition) {
    maxscroll = kind == 0 ? imageHeight - windowHeight : imageWidth - windowWidth;
    if (maxscroll < 0) {
        hide();
        position = hiddenPosition;
        maxscroll = 10;
    } else if (!visible) {
        show();
    }
    maxscroll += kRangeSlack;
    applyRange();
}

void ScrollBar::applyRange() { SetScrollRange(hwnd, SB_CTL, minscroll, maxscroll, TRUE); }

void ScrollBar::resetPosition() {
    SetScrollPos(hwnd, SB_CTL, 0, TRUE);
    position = 0;
}

void ScrollBar::show() {
    ShowWindow(hwnd, SW_RESTORE);
    visible = 1;
}

void ScrollBar::hide() {
    ShowWindow(hwnd, SW_HIDE);
    visible = 0;
}
