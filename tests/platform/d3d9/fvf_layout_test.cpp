// FVF layouts: the device and D3DX read vertex sizes and element offsets from one
// table, so a vertex laid out for one of them is read the same way by the other.
#include <d3d9.h>
#include <d3dx9.h>
#include <gtest/gtest.h>

#include <ostream>

#include "case_names.h"
#include "d3d9/fvf.h"

namespace d3d9test {
namespace {

// One FVF with its expected vertex size in bytes and the offset of its blend-weight element.
struct FvfCase {
    const char* name;
    DWORD fvf;
    UINT size;
    UINT blendWeightOffset;  // 0 when the layout has no blend weights
};

// Position 12; blend weights 4 each; a last beta as indices takes one weight's place.
const FvfCase kCases[] = {
    {"xyz", D3DFVF_XYZ, 12, 0},
    {"xyzrhw", D3DFVF_XYZRHW, 16, 0},
    {"xyzw", D3DFVF_XYZW, 16, 0},
    {"xyzb1", D3DFVF_XYZB1, 16, 12},
    {"xyzb2", D3DFVF_XYZB2, 20, 12},
    {"xyzb3", D3DFVF_XYZB3, 24, 12},
    {"xyzb4", D3DFVF_XYZB4, 28, 12},
    {"xyzb1 ubyte4 indices only", D3DFVF_XYZB1 | D3DFVF_LASTBETA_UBYTE4, 16, 0},
    {"xyzb5 d3dcolor indices", D3DFVF_XYZB5 | D3DFVF_LASTBETA_D3DCOLOR, 32, 12},
    {"xyzb2 normal tex1", D3DFVF_XYZB2 | D3DFVF_NORMAL | D3DFVF_TEX1, 40, 12},
    {"xyz normal tex1", D3DFVF_XYZ | D3DFVF_NORMAL | D3DFVF_TEX1, 32, 0},
    {"every colour and psize", D3DFVF_XYZ | D3DFVF_PSIZE | D3DFVF_DIFFUSE | D3DFVF_SPECULAR, 24, 0},
    {"eight sets of four", DWORD(D3DFVF_XYZ | D3DFVF_TEX8 | D3DFVF_TEXCOORDSIZE4(0)) | DWORD(D3DFVF_TEXCOORDSIZE4(7)),
     12 + 16 + 6 * 8 + 16, 0},
};

// gtest calls this to print a case by its name in failure messages.
void PrintTo(const FvfCase& c, std::ostream* out) { *out << c.name; }

class FvfLayout : public ::testing::TestWithParam<FvfCase> {};

// Checks one FVF four ways: the device's size, D3DX's size, element offsets and types against
// D3DX's declaration, and the round trip back to the FVF. For example, "xyzb2 normal tex1" gives
// 12 + 2 × 4 + 12 + 8 = 40.
TEST_P(FvfLayout, DeviceAndD3dxAgreeOnSizeAndOffsets) {
    const FvfCase& c = GetParam();
    EXPECT_EQ(c.size, plat::d3d9::fvfVertexSize(c.fvf));
    EXPECT_EQ(c.size, D3DXGetFVFVertexSize(c.fvf));

    plat::d3d9::Elements elements;
    ASSERT_TRUE(plat::d3d9::elementsFromFvf(c.fvf, &elements));
    // Keeps the offset of the blend-weight element if there is one. It stays 0 for layouts without
    // one, matching the table's convention.
    UINT weightOffset = 0;
    for (const D3DVERTEXELEMENT9& e : elements)
        if (e.Usage == D3DDECLUSAGE_BLENDWEIGHT) weightOffset = e.Offset;
    EXPECT_EQ(c.blendWeightOffset, weightOffset);

    D3DVERTEXELEMENT9 declaration[MAX_FVF_DECL_SIZE];
    ASSERT_EQ(S_OK, D3DXDeclaratorFromFVF(c.fvf, declaration));
    // D3DXGetDeclLength counts the elements before the end marker, so the two lists must match in
    // length before they are compared element by element.
    ASSERT_EQ(elements.size(), D3DXGetDeclLength(declaration));
    for (size_t i = 0; i < elements.size(); ++i) {
        EXPECT_EQ(elements[i].Offset, declaration[i].Offset) << "element " << i;
        EXPECT_EQ(elements[i].Type, declaration[i].Type) << "element " << i;
    }
    EXPECT_EQ(c.fvf, plat::d3d9::fvfFromElements(elements)) << "back to the same FVF";
}

INSTANTIATE_TEST_SUITE_P(Formats, FvfLayout, ::testing::ValuesIn(kCases), testsupport::CaseName());

// Each of these FVFs must give a vertex size of 0. The D3DX check is limited to cases with
// position bits, which leaves out the "no position" case.
TEST(FvfLayoutErrors, FormatsNoDeviceCanDraw) {
    const struct {
        const char* name;
        DWORD fvf;
    } cases[] = {
        {"no position", D3DFVF_NORMAL | D3DFVF_TEX1},
        {"nine texture sets", D3DFVF_XYZ | (9 << D3DFVF_TEXCOUNT_SHIFT)},
        {"position bits of no format", 0x4000 | D3DFVF_XYZRHW},
        {"five blend weights", D3DFVF_XYZB5},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(0u, plat::d3d9::fvfVertexSize(c.fvf)) << c.name;
        D3DVERTEXELEMENT9 declaration[MAX_FVF_DECL_SIZE];
        if (c.fvf & D3DFVF_POSITION_MASK) {
            EXPECT_EQ(D3DERR_INVALIDCALL, D3DXDeclaratorFromFVF(c.fvf, declaration)) << c.name;
        }
    }
}

}  // namespace
}  // namespace d3d9test
