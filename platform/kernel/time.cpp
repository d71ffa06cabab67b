// Clocks: the performance counter, tick counts, the multimedia timer, sleeping.
#include <time.h>

#include <chrono>
#include <thread>

#include "windows.h"

namespace {
constexpr LONGLONG kCounterFrequency = 10000000;  // 100 ns ticks

uint64_t monotonicNanoseconds() {
    timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<uint64_t>(ts.tv_sec) * 1000000000ull + static_cast<uint64_t>(ts.tv_nsec);
}

void toSystemTime(const tm& t, long milliseconds, LPSYSTEMTIME out) {
    out->wYear = static_cast<WORD>(t.tm_year + 1900);
    out->wMonth = static_cast<WORD>(t.tm_mon + 1);
    out->wDayOfWeek = static_cast<WORD>(t.tm_wday);
    out->wDay = static_cast<WORD>(t.tm_mday);
    out->wHour = static_cast<WORD>(t.tm_hour);
    out->wMinute = static_cast<WORD>(t.tm_min);
    out->wSecond = static_cast<WORD>(t.tm_sec);
    out->wMilliseconds = static_cast<WORD>(milliseconds);
}

// The clock now, broken down by `breakDown` (localtime_r or gmtime_r).
void currentTime(tm* (*breakDown)(const time_t*, tm*), LPSYSTEMTIME out) {
    if (!out) return;
    timespec ts;
    clock_gettime(CLOCK_REALTIME, &ts);
    tm t;
    breakDown(&ts.tv_sec, &t);
    toSystemTime(t, ts.tv_nsec / 1000000, out);
}
}  // namespace

BOOL WINAPI QueryPerformanceFrequency(LARGE_INTEGER* frequency) {
    if (!frequency) return FALSE;
    frequency->QuadPart = kCounterFrequency;
    return TRUE;
}

BOOL WINAPI QueryPerformanceCounter(LARGE_INTEGER* count) {
    if (!count) return FALSE;
    count->QuadPart = static_cast<LONGLONG>(monotonicNanoseconds() / 100);
    return TRUE;
}

DWORD WINAPI GetTickCount(void) { return static_cast<DWORD>(monotonicNanoseconds() / 1000000); }

DWORD WINAPI timeGetTime(void) { return GetTickCount(); }
MMRESULT WINAPI timeBeginPeriod(UINT) { return TIMERR_NOERROR; }
MMRESULT WINAPI timeEndPeriod(UINT) { return TIMERR_NOERROR; }

VOID WINAPI Sleep(DWORD milliseconds) {
    if (milliseconds == INFINITE) milliseconds = 0x7FFFFFFF;
    std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

VOID WINAPI GetLocalTime(LPSYSTEMTIME out) { currentTime(localtime_r, out); }

VOID WINAPI GetSystemTime(LPSYSTEMTIME out) { currentTime(gmtime_r, out); }
