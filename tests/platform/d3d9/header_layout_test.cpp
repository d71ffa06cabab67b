// The records the program hands to Direct3D keep their documented 32-bit field layout
// (pointer-sized members aside), so files and tools that rely on it keep working.
#include <d3d9.h>
#include <gtest/gtest.h>
#include <cstddef>

TEST(D3D9Headers, RecordsHaveTheDocumentedLayout) {
    EXPECT_EQ(sizeof(D3DCAPS9), 304u);
    EXPECT_EQ(offsetof(D3DCAPS9, MaxTextureWidth), 88u);
    EXPECT_EQ(offsetof(D3DCAPS9, MaxPrimitiveCount), 180u);
    EXPECT_EQ(sizeof(D3DLIGHT9), 104u);
    EXPECT_EQ(sizeof(D3DMATERIAL9), 68u);
    EXPECT_EQ(sizeof(D3DADAPTER_IDENTIFIER9), 1104u);
    EXPECT_EQ(offsetof(D3DADAPTER_IDENTIFIER9, DriverVersion), 1056u);
    EXPECT_EQ(sizeof(D3DSURFACE_DESC), 32u);
    EXPECT_EQ(sizeof(D3DVIEWPORT9), 24u);
    EXPECT_EQ(sizeof(D3DVERTEXELEMENT9), 8u);
    EXPECT_EQ(sizeof(D3DDISPLAYMODE), 16u);
    EXPECT_EQ(offsetof(D3DPRESENT_PARAMETERS, SwapEffect), 24u);
}

TEST(D3D9Headers, ErrorCodesHaveTheirDocumentedValues) {
    EXPECT_EQ(static_cast<uint32_t>(D3DERR_DEVICELOST), 0x88760868u);
    EXPECT_EQ(static_cast<uint32_t>(D3DERR_DEVICENOTRESET), 0x88760869u);
    EXPECT_EQ(static_cast<uint32_t>(D3DERR_OUTOFVIDEOMEMORY), 0x8876017Cu);
    EXPECT_EQ(static_cast<uint32_t>(D3DERR_MOREDATA), 0x88760867u);
    EXPECT_EQ(static_cast<uint32_t>(D3DERR_INVALIDCALL), 0x8876086Cu);
    EXPECT_EQ(static_cast<uint32_t>(D3DERR_NOTAVAILABLE), 0x8876086Au);
    EXPECT_EQ(static_cast<uint32_t>(D3DFMT_DXT1), 0x31545844u);
}
