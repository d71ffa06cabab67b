#include <gtest/gtest.h>

#include <cmath>

#include "D3DHelpers.h"
#include "ViewCamera.h"

namespace {

void ExpectMatrixNear(const D3DXMATRIX& expected, const D3DXMATRIX& actual, const char* what) {
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) EXPECT_NEAR(expected.m[i][j], actual.m[i][j], 1e-6f) << what << " [" << i << "][" << j << "]";
}

TEST(CubeMapFaceViewMatrix, PositiveZLooksStraightAhead) {
    D3DXMATRIX identity;
    D3DXMatrixIdentity(&identity);
    ExpectMatrixNear(identity, CubeMapFaceViewMatrix(D3DCUBEMAP_FACE_POSITIVE_Z), "face 4");
}

TEST(CubeMapFaceViewMatrix, EachFaceLooksAlongItsAxis) {
    struct Case {
        D3DCUBEMAP_FACES face;
        D3DXVECTOR3 direction;
    };
    const Case cases[] = {
        {D3DCUBEMAP_FACE_POSITIVE_X, {1, 0, 0}}, {D3DCUBEMAP_FACE_NEGATIVE_X, {-1, 0, 0}},
        {D3DCUBEMAP_FACE_POSITIVE_Y, {0, 1, 0}}, {D3DCUBEMAP_FACE_NEGATIVE_Y, {0, -1, 0}},
        {D3DCUBEMAP_FACE_POSITIVE_Z, {0, 0, 1}}, {D3DCUBEMAP_FACE_NEGATIVE_Z, {0, 0, -1}},
    };
    for (const Case& c : cases) {
        const D3DXMATRIX view = CubeMapFaceViewMatrix(c.face);
        D3DXVECTOR3 seen;
        D3DXVec3TransformNormal(&seen, &c.direction, &view);
        EXPECT_NEAR(0.0f, seen.x, 1e-6f) << "face " << c.face;
        EXPECT_NEAR(0.0f, seen.y, 1e-6f) << "face " << c.face;
        EXPECT_NEAR(1.0f, seen.z, 1e-6f) << "face " << c.face << ": its axis lies straight ahead";
    }
}

TEST(MakeMaterial, DiffuseAndAmbientOnly) {
    D3DMATERIAL9 material;
    memset(&material, 0x7F, sizeof(material));
    EXPECT_EQ(&material, MakeMaterial(&material, 0.25f, 0.5f, 0.75f, 1.0f));
    EXPECT_EQ(0.25f, material.Diffuse.r);
    EXPECT_EQ(0.75f, material.Ambient.b);
    EXPECT_EQ(1.0f, material.Ambient.a);
    EXPECT_EQ(0.0f, material.Specular.r);
    EXPECT_EQ(0.0f, material.Emissive.g);
    EXPECT_EQ(0.0f, material.Power);
}

TEST(MakeLight, WhiteLightAlongItsNormalisedPosition) {
    D3DLIGHT9 light;
    MakeLight(&light, D3DLIGHT_DIRECTIONAL, 0.0f, 3.0f, 4.0f);
    EXPECT_EQ(D3DLIGHT_DIRECTIONAL, light.Type);
    EXPECT_EQ(1.0f, light.Diffuse.r);
    EXPECT_EQ(0.0f, light.Diffuse.a);
    EXPECT_EQ(3.0f, light.Position.y);
    EXPECT_NEAR(0.6f, light.Direction.y, 1e-6f);
    EXPECT_NEAR(0.8f, light.Direction.z, 1e-6f);
    EXPECT_EQ(1000.0f, light.Range);
}

TEST(ViewCamera, DefaultsLookDownZWithAQuarterTurnFieldOfView) {
    CViewCamera camera;
    D3DXMATRIX identity;
    D3DXMatrixIdentity(&identity);
    ExpectMatrixNear(identity, camera.viewMatrix, "default view");
    ExpectMatrixNear(identity, camera.billboardMatrix, "default billboard");
    EXPECT_NEAR(0.7853982f, camera.fieldOfView, 1e-7f);
    EXPECT_EQ(1000.0f, camera.farPlane);
    EXPECT_NEAR(-1.0f, camera.crossVector.x, 1e-6f) << "view direction (0,0,1) x up (0,1,0)";
}

TEST(ViewCamera, BillboardIsTheInverseRotationWithoutTranslation) {
    CViewCamera camera;
    camera.SetView(D3DXVECTOR3(5, 2, -3), D3DXVECTOR3(0, 0, 0), D3DXVECTOR3(0, 1, 0));
    EXPECT_EQ(0.0f, camera.billboardMatrix._41);
    EXPECT_EQ(0.0f, camera.billboardMatrix._43);
    D3DXMATRIX product;
    D3DXMatrixMultiply(&product, &camera.billboardMatrix, &camera.viewMatrix);
    // The rotation parts cancel.
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) EXPECT_NEAR(i == j ? 1.0f : 0.0f, product.m[i][j], 1e-5f);
}

}  // namespace
