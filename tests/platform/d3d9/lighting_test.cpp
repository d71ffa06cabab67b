// The fixed-function lighting equation, checked at vertices of a lit, textured grid:
//   colour = Ca (Ga + sum La Att Spot) + Cd sum Ld (N.L) Att Spot + Ce   (then times the texture)
//   specular = Cs sum Ls (N.H)^P Att Spot                                (added after texturing)
#include "device_fixture.h"

namespace d3d9test {
namespace {

struct LitVertex {
    float x, y, z;
    float nx, ny, nz;
    float u, v;
};
constexpr DWORD kLitFvf = D3DFVF_XYZ | D3DFVF_NORMAL | D3DFVF_TEX1;

D3DCOLORVALUE rgba(float r, float g, float b, float a = 1.0f) { return D3DCOLORVALUE{r, g, b, a}; }

class LightingTest : public DeviceTest {
protected:
    // A 5 x 5 vertex grid over the whole view at z = 0.5, facing the viewer; with identity
    // matrices vertex (i, j) lands on pixel (4i, 4j).
    void drawGrid() {
        std::vector<LitVertex> vertices;
        for (int j = 0; j < 5; ++j)
            for (int i = 0; i < 5; ++i) {
                float x = -1.0f + 0.5f * i, y = 1.0f - 0.5f * j;
                vertices.push_back({x, y, 0.5f, 0, 0, -1, i / 4.0f, j / 4.0f});
            }
        std::vector<WORD> indices;
        for (int j = 0; j < 4; ++j)
            for (int i = 0; i < 4; ++i) {
                WORD a = WORD(j * 5 + i), b = WORD(a + 1), c = WORD(a + 5), d = WORD(a + 6);
                indices.insert(indices.end(), {a, b, c, c, b, d});
            }
        device->SetFVF(kLitFvf);
        device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0, 1.0f, 0);
        ASSERT_EQ(device->BeginScene(), D3D_OK);
        ASSERT_EQ(device->DrawIndexedPrimitiveUP(D3DPT_TRIANGLELIST, 0, 25, 32, indices.data(), D3DFMT_INDEX16,
                                                 vertices.data(), sizeof(LitVertex)),
                  D3D_OK);
        device->EndScene();
    }

    void setMaterial(D3DCOLORVALUE diffuse, D3DCOLORVALUE ambient, D3DCOLORVALUE specular, D3DCOLORVALUE emissive,
                     float power) {
        D3DMATERIAL9 material = {diffuse, ambient, specular, emissive, power};
        ASSERT_EQ(device->SetMaterial(&material), D3D_OK);
    }
};

D3DLIGHT9 directional(float x, float y, float z) {
    D3DLIGHT9 light = {};
    light.Type = D3DLIGHT_DIRECTIONAL;
    light.Direction = {x, y, z};
    return light;
}

TEST_F(LightingTest, DirectionalLightAmbientAndEmissiveOnATexturedQuad) {
    IDirect3DTexture9* texture = makeTexture(2, 2, {0xFFFF8040, 0xFFFF8040, 0xFFFF8040, 0xFFFF8040});
    device->SetTexture(0, texture);
    device->SetRenderState(D3DRS_AMBIENT, 0x00404040);
    setMaterial(rgba(0.5f, 0.25f, 1.0f), rgba(1, 1, 1), rgba(0, 0, 0), rgba(0.05f, 0, 0), 0);
    D3DLIGHT9 light = directional(0.6f, 0.0f, 0.8f);
    light.Diffuse = rgba(1, 1, 0.5f);
    light.Ambient = rgba(0.1f, 0.2f, 0.0f);
    ASSERT_EQ(device->SetLight(0, &light), D3D_OK);
    ASSERT_EQ(device->LightEnable(0, TRUE), D3D_OK);
    drawGrid();
    // ambient (0.251 + 0.1, 0.251 + 0.2, 0.251) + diffuse (0.5, 0.25, 0.5) * 0.8 + emissive (0.05, 0, 0)
    // = (0.801, 0.651, 0.651), times the texel (1.0, 0.502, 0.251)
    Image image = backBuffer();
    for (UINT probe : {4u, 8u, 12u})
        EXPECT_PRED3(near, image.at(probe, probe), 0xFFCC532Au, 2) << std::hex << image.at(probe, probe);
    device->SetTexture(0, nullptr);
    texture->Release();
}

TEST_F(LightingTest, SpecularHighlightIsAddedOnlyWhenEnabled) {
    setMaterial(rgba(0.2f, 0.2f, 0.2f), rgba(0, 0, 0), rgba(1, 0.5f, 0), rgba(0, 0, 0), 10);
    D3DLIGHT9 light = directional(0, 0, 1);
    light.Diffuse = rgba(1, 1, 1);
    light.Specular = rgba(1, 1, 1);
    device->SetLight(0, &light);
    device->LightEnable(0, TRUE);
    device->SetRenderState(D3DRS_LOCALVIEWER, FALSE);
    drawGrid();
    EXPECT_PRED3(near, backBuffer().at(8, 8), 0xFF333333u, 1) << "without D3DRS_SPECULARENABLE";
    device->SetRenderState(D3DRS_SPECULARENABLE, TRUE);
    drawGrid();
    // Light and eye both straight on: N.H = 1, so the full specular colour adds.
    EXPECT_PRED3(near, backBuffer().at(8, 8), 0xFFFFB333u, 1);
}

TEST_F(LightingTest, PointAndSpotLightsAttenuateAndFallOff) {
    struct Case {
        const char* name;
        D3DLIGHTTYPE type;
        float attenuation0, attenuation1, range;
        uint32_t centre;  // pixel (8, 8): the vertex right in front of the light
        uint32_t probe;   // pixel (12, 8): the vertex half a unit to the side
    } cases[] = {
        // d = 1.5: 1 / 1.5 of (0.9, 0.6, 0.3); at the side d = 1.581, N.L = 0.949: 0.6 of it
        {"point, linear attenuation", D3DLIGHT_POINT, 0, 1, 10, 0xFF996633u, 0xFF8A5C2Eu},
        {"point, out of range at the side", D3DLIGHT_POINT, 0, 1, 1.55f, 0xFF996633u, 0xFF000000u},
        // rho 0.9487 between cos(phi/2) 0.8776 and cos(theta/2) 0.9689: spot 0.7785, times N.L
        {"spot, inside the penumbra at the side", D3DLIGHT_SPOT, 1, 0, 10, 0xFFE6994Cu, 0xFFA97138u},
    };
    for (const Case& c : cases) {
        setMaterial(rgba(0.9f, 0.6f, 0.3f), rgba(0, 0, 0), rgba(0, 0, 0), rgba(0, 0, 0), 0);
        D3DLIGHT9 light = {};
        light.Type = c.type;
        light.Diffuse = rgba(1, 1, 1);
        light.Position = {0, 0, -1};
        light.Direction = {0, 0, 1};
        light.Attenuation0 = c.attenuation0;
        light.Attenuation1 = c.attenuation1;
        light.Range = c.range;
        light.Theta = 0.5f;
        light.Phi = 1.0f;
        light.Falloff = 1.0f;
        ASSERT_EQ(device->SetLight(0, &light), D3D_OK) << c.name;
        device->LightEnable(0, TRUE);
        drawGrid();
        Image image = backBuffer();
        EXPECT_PRED3(near, image.at(8, 8), c.centre, 2) << c.name << std::hex << " got " << image.at(8, 8);
        EXPECT_PRED3(near, image.at(12, 8), c.probe, 2) << c.name << std::hex << " got " << image.at(12, 8);
    }
}

TEST_F(LightingTest, WithoutLightingTheVertexColoursShow) {
    device->SetRenderState(D3DRS_LIGHTING, FALSE);
    drawGrid();
    // No diffuse colour in the vertices: white.
    EXPECT_EQ(backBuffer().at(8, 8), 0xFFFFFFFFu);
}

TEST_F(LightingTest, InvalidLightsAreRefusedAndUnsetOnesReadAsInvalid) {
    D3DLIGHT9 light = directional(0, 0, 0);
    EXPECT_EQ(device->SetLight(0, &light), D3DERR_INVALIDCALL) << "a directional light needs a direction";
    D3DLIGHT9 read;
    EXPECT_EQ(device->GetLight(3, &read), D3DERR_INVALIDCALL);
    EXPECT_EQ(device->LightEnable(3, TRUE), D3D_OK);
    ASSERT_EQ(device->GetLight(3, &read), D3D_OK);
    EXPECT_EQ(read.Type, D3DLIGHT_DIRECTIONAL) << "enabling an unset light gives it the default";
    EXPECT_EQ(read.Diffuse.r, 1.0f);
    EXPECT_EQ(read.Direction.z, 1.0f);
    BOOL enabled = FALSE;
    EXPECT_EQ(device->GetLightEnable(3, &enabled), D3D_OK);
    EXPECT_TRUE(enabled);
}

}  // namespace
}  // namespace d3d9test
