#include "backend/headless/headless_backend.h"

#include <chrono>
#include <thread>

namespace plat::backend {
namespace {

constexpr int kScreenWidth = 1280;
constexpr int kScreenHeight = 1024;
int nextWindow = 1;

bool init() { return true; }
void shutdown() {}
void screenSize(int* width, int* height) {
    *width = kScreenWidth;
    *height = kScreenHeight;
}
void* createWindow(const WindowDesc&) { return reinterpret_cast<void*>(static_cast<intptr_t>(nextWindow++)); }
void destroyWindow(void*) {}
void updateWindow(void*, const WindowDesc&) {}
void present(void*, const Surface&, const RECT&) {}
bool pumpEvents() { return false; }
// Nothing can arrive from outside: waiting only lets time pass for timers.
void waitEvents(int timeoutMs) {
    if (timeoutMs < 0) timeoutMs = 1000;
    std::this_thread::sleep_for(std::chrono::milliseconds(timeoutMs));
}
void setCursor(HCURSOR) {}
void showCursor(bool) {}
void warpCursor(int, int) {}
void clipCursor(const RECT*) {}
void setCapture(void*, bool) {}

const Operations kHeadless = {
    "headless",   init,         shutdown,  screenSize, createWindow, destroyWindow, updateWindow, present,
    pumpEvents,   waitEvents,   setCursor, showCursor, warpCursor,   clipCursor,    setCapture,
};

}  // namespace

const Operations* headlessOperations() { return &kHeadless; }

}  // namespace plat::backend
