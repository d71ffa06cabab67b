// State blocks: recording, capturing and applying parts of the device state.
#include "device_fixture.h"

namespace d3d9test {
namespace {

using StateBlockTest = DeviceTest;

DWORD renderState(IDirect3DDevice9* device, D3DRENDERSTATETYPE state) {
    DWORD value = 0;
    device->GetRenderState(state, &value);
    return value;
}

// Recording does not nest: a second BeginStateBlock while one is open must fail with
// D3DERR_INVALIDCALL and leave the first recording running.
TEST_F(StateBlockTest, RecordingLeavesTheDeviceAloneAndApplyingSetsOnlyWhatWasRecorded) {
    ASSERT_EQ(device->BeginStateBlock(), D3D_OK);
    EXPECT_EQ(device->BeginStateBlock(), D3DERR_INVALIDCALL);
    device->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
    device->SetTextureStageState(1, D3DTSS_COLOROP, D3DTOP_ADD);
    device->SetSamplerState(0, D3DSAMP_MINFILTER, D3DTEXF_LINEAR);
    IDirect3DStateBlock9* block = nullptr;
    ASSERT_EQ(device->EndStateBlock(&block), D3D_OK);
    // D3DCULL_CCW is the device's default cull mode, so reading it here shows that the recorded
    // D3DCULL_NONE went only into the block.
    EXPECT_EQ(renderState(device, D3DRS_CULLMODE), static_cast<DWORD>(D3DCULL_CCW)) << "recording does not set";

    // Z writes were changed after recording ended and are outside the block, so Apply must leave
    // this FALSE in place.
    device->SetRenderState(D3DRS_ZWRITEENABLE, FALSE);
    ASSERT_EQ(block->Apply(), D3D_OK);
    EXPECT_EQ(renderState(device, D3DRS_CULLMODE), static_cast<DWORD>(D3DCULL_NONE));
    EXPECT_EQ(renderState(device, D3DRS_ZWRITEENABLE), static_cast<DWORD>(FALSE)) << "not recorded, not touched";
    DWORD value = 0;
    device->GetTextureStageState(1, D3DTSS_COLOROP, &value);
    EXPECT_EQ(value, static_cast<DWORD>(D3DTOP_ADD));
    device->GetSamplerState(0, D3DSAMP_MINFILTER, &value);
    EXPECT_EQ(value, static_cast<DWORD>(D3DTEXF_LINEAR));

    // Capture takes the current values of the recorded states.
    device->SetRenderState(D3DRS_CULLMODE, D3DCULL_CW);
    ASSERT_EQ(block->Capture(), D3D_OK);
    device->SetRenderState(D3DRS_CULLMODE, D3DCULL_CCW);
    block->Apply();
    EXPECT_EQ(renderState(device, D3DRS_CULLMODE), static_cast<DWORD>(D3DCULL_CW));
    // A count of 0 shows the test held the block's only reference.
    EXPECT_EQ(block->Release(), 0u);
}

TEST_F(StateBlockTest, AllStateBlockRestoresTexturesLightsAndTransforms) {
    IDirect3DTexture9* texture = makeTexture(1, 1, {0xFFFFFFFF});
    device->SetTexture(0, texture);
    D3DLIGHT9 light = {};
    light.Type = D3DLIGHT_DIRECTIONAL;
    light.Direction = {0, -1, 0};
    device->SetLight(2, &light);
    device->LightEnable(2, TRUE);
    D3DMATRIX scale = {{{2, 0, 0, 0, 0, 2, 0, 0, 0, 0, 2, 0, 0, 0, 0, 1}}};
    device->SetTransform(D3DTS_WORLD, &scale);
    IDirect3DStateBlock9* saved = nullptr;
    // D3DSBT_ALL snapshots every state at this point: texture 0, light 2 enabled, and a world
    // matrix scaling by 2.
    ASSERT_EQ(device->CreateStateBlock(D3DSBT_ALL, &saved), D3D_OK);

    device->SetTexture(0, nullptr);
    device->LightEnable(2, FALSE);
    D3DMATRIX identity = {{{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}}};
    device->SetTransform(D3DTS_WORLD, &identity);
    // The texture is unbound from the device, and the block adds nothing to the count seen here,
    // yet Apply below rebinds it.
    EXPECT_EQ(texture->Release(), 0u) << "the state block's binding is not counted";

    ASSERT_EQ(saved->Apply(), D3D_OK);
    IDirect3DBaseTexture9* bound = nullptr;
    device->GetTexture(0, &bound);
    EXPECT_EQ(bound, texture) << "kept alive by the state block";
    // GetTexture handed out a reference, dropped here so the texture's count is not left raised.
    if (bound) bound->Release();
    BOOL enabled = FALSE;
    device->GetLightEnable(2, &enabled);
    EXPECT_TRUE(enabled);
    D3DMATRIX world;
    device->GetTransform(D3DTS_WORLD, &world);
    EXPECT_EQ(world._11, 2.0f);
    // Unbinding first leaves the block's release as the last reference to the texture.
    device->SetTexture(0, nullptr);
    EXPECT_EQ(saved->Release(), 0u);
}

TEST_F(StateBlockTest, FvfAndVertexDeclarationReplaceEachOther) {
    ASSERT_EQ(device->SetFVF(D3DFVF_XYZ | D3DFVF_NORMAL | D3DFVF_TEX1), D3D_OK);
    IDirect3DVertexDeclaration9* fromFvf = nullptr;
    ASSERT_EQ(device->GetVertexDeclaration(&fromFvf), D3D_OK);
    ASSERT_NE(fromFvf, nullptr);
    D3DVERTEXELEMENT9 elements[MAXD3DDECLLENGTH + 1];
    UINT count = 0;
    ASSERT_EQ(fromFvf->GetDeclaration(elements, &count), D3D_OK);
    // XYZ, NORMAL and TEX1 become three elements plus the end marker. The texture coordinates sit
    // at offset 24, after 12 bytes of position and 12 of normal, and the end marker uses stream
    // 0xFF.
    ASSERT_EQ(count, 4u) << "position, normal, texture coordinates and the end";
    EXPECT_EQ(elements[1].Usage, D3DDECLUSAGE_NORMAL);
    EXPECT_EQ(elements[2].Offset, 24);
    EXPECT_EQ(elements[3].Stream, 0xFF);
    EXPECT_EQ(fromFvf->Release(), 0u);

    // A float3 position at 0 followed by a D3DCOLOR at 12 is the layout that XYZ | DIFFUSE
    // describes, so GetFVF can report it.
    const D3DVERTEXELEMENT9 positionAndColour[] = {
        {0, 0, D3DDECLTYPE_FLOAT3, D3DDECLMETHOD_DEFAULT, D3DDECLUSAGE_POSITION, 0},
        {0, 12, D3DDECLTYPE_D3DCOLOR, D3DDECLMETHOD_DEFAULT, D3DDECLUSAGE_COLOR, 0}, D3DDECL_END()};
    IDirect3DVertexDeclaration9* declaration = nullptr;
    ASSERT_EQ(device->CreateVertexDeclaration(positionAndColour, &declaration), D3D_OK);
    device->SetVertexDeclaration(declaration);
    DWORD fvf = 0;
    device->GetFVF(&fvf);
    EXPECT_EQ(fvf, static_cast<DWORD>(D3DFVF_XYZ | D3DFVF_DIFFUSE)) << "the equivalent FVF";
    // Clearing the declaration first lets Release below report 0 references.
    device->SetVertexDeclaration(nullptr);
    EXPECT_EQ(declaration->Release(), 0u);
}

}  // namespace
}  // namespace d3d9test
