// Buffer memory starts zero, small or large, also where it was used and freed before, and every
// byte of it can be written and read back. A large block starts on a page boundary, as GL needs
// to draw from it in place.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>

#include "d3d9/zeroed_bytes.h"

TEST(ZeroedBytes, StartZeroAndHoldWhatIsWrittenWhateverTheirSize) {
    const size_t mib = size_t(1) << 20;
    const size_t aligned = plat::d3d9::ZeroedBytes::kPageAlignedFrom;
    for (size_t size : {size_t(0), size_t(1), size_t(4097), aligned - 1, aligned, mib - 1, mib, 3 * mib + 5,
                        3 * mib + 5}) {
        plat::d3d9::ZeroedBytes block(size);
        ASSERT_EQ(size, block.size());
        ASSERT_NE(nullptr, block.data()) << size;
        if (size >= aligned) {
            EXPECT_EQ(0u, reinterpret_cast<uintptr_t>(block.data()) % 4096) << size;
        }
        size_t nonZero = 0;
        for (size_t i = 0; i < size; ++i) nonZero += block.data()[i] != 0;
        EXPECT_EQ(0u, nonZero) << size;
        for (size_t i = 0; i < size; ++i) block.data()[i] = static_cast<unsigned char>(i * 7 + 1);
        size_t wrong = 0;
        for (size_t i = 0; i < size; ++i) wrong += block.data()[i] != static_cast<unsigned char>(i * 7 + 1);
        EXPECT_EQ(0u, wrong) << size;
    }
}
