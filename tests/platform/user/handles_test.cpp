// Handles are 32-bit values that are never handed out twice.
#include <gtest/gtest.h>

#include <set>

#include "message_recorder.h"

using testsupport::MessageRecorder;

namespace {

// True when the handle's value needs no more than 32 bits, that is, when every bit above the low
// 32 is zero.
bool fits32(const void* h) { return reinterpret_cast<uintptr_t>(h) <= 0xFFFFFFFFu; }

// Each window is destroyed before the next is created, so a value given out again would show up as
// a failed insert into seen and trip the message below.
TEST(Handles, WindowsGetFreshThirtyTwoBitValues) {
    MessageRecorder rec;
    rec.registerClass("H");
    std::set<HWND> seen;
    for (int i = 0; i < 50; ++i) {
        HWND h = rec.createTop("H", "", WS_POPUP, 0, 0, 10, 10);
        ASSERT_NE(h, nullptr);
        EXPECT_TRUE(fits32(h));
        EXPECT_TRUE(seen.insert(h).second) << "value handed out twice";
        DestroyWindow(h);
        EXPECT_FALSE(IsWindow(h));
    }
    // Names built from handle values stay unique.
    char a[16], b[16];
    // A std::set keeps its values sorted, so begin and rbegin give the smallest and largest of the
    // 50 distinct handles. Eight hex digits and the terminator fit in 16 bytes.
    snprintf(a, sizeof(a), "%08lx", static_cast<unsigned long>(reinterpret_cast<uintptr_t>(*seen.begin())));
    snprintf(b, sizeof(b), "%08lx", static_cast<unsigned long>(reinterpret_cast<uintptr_t>(*seen.rbegin())));
    EXPECT_STRNE(a, b);
}

TEST(Handles, OtherKindsFitAndStaleOnesAreRejected) {
    HGLOBAL g = GlobalAlloc(GMEM_MOVEABLE, 16);
    EXPECT_TRUE(fits32(g));
    EXPECT_TRUE(fits32(GetModuleHandleA(nullptr)));
    EXPECT_TRUE(fits32(GetDesktopWindow()));
    GlobalFree(g);
    // Once freed, the handle must be refused with ERROR_INVALID_HANDLE rather than reach a later
    // block, and the next allocation must not get the same value back.
    EXPECT_EQ(GlobalLock(g), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
    HGLOBAL g2 = GlobalAlloc(GMEM_MOVEABLE, 16);
    EXPECT_NE(g, g2);
    GlobalFree(g2);
}

}  // namespace
