/*
 * Defines the single global application object and its constructor, which sets the window title,
 * the mesh option flags (vertex-cache optimisation and the standard vertex format on, the strip
 * modes off), the managed mesh pool, a bold 12-point font, the sample media folder as the first
 * directory and knot.x as the default mesh. Material and texture arrays start null with zero
 * counts.
 */
#include "MyD3DApplication.h"

#include <cstring>
#include <new>

#include "Diagnostics.h"
#include "ImageWorkspace.h"
#include "MediaFiles.h"
#include "ProcessOptions.h"
#include "StringUtilities.h"
#include "TextureFont.h"

CMyD3DApplication theApp;

CMyD3DApplication::CMyD3DApplication()
    : meshCentre(0.0f, 0.0f, 0.0f), markerCentre(0.0f, 0.0f, 0.0f), meshRadius(0.0f), markerRadius(0.0f) {
    for (int row = 0; row < 4; ++row)
        for (int column = 0; column < 4; ++column) worldMatrix.m[row][column] = 0.0f;
    windowTitle = "Varnholt: Texture Mapping in D3D";
    imageWorkspace = ApplicationImageWorkspace();
    deviceEnumerator.usesDepthBuffer = true;
    showCursorWhenFullscreen = true;
    vertexCacheOptimized = 1;
    stripReordered = 0;
    drawManyStrips = 0;
    drawSingleStrip = 0;
    forceStandardFvf = 1;
    singleStripTooLong = 0;
    meshPoolFlags = D3DXMESH_MANAGED;
    // With nothrow, a failed allocation leaves font null; BuildMeshFrom3ds checks it before use.
    font = new (std::nothrow) CTextureFont("Arial", 12, D3DFONT_BOLD);
    initialDirectory[0] = 0;
    GetSampleMediaFolder(initialDirectory, sizeof(initialDirectory));
    CopyStringChars(meshFileName, "knot.x", sizeof(meshFileName));
    objectsPerSide = 1;
    materialCount = 0;
    markerMaterialCount = 0;
    textures = nullptr;
    markerTextures = nullptr;
    materials = nullptr;
    markerMaterials = nullptr;
    adjacency = nullptr;
    meshMaterials = nullptr;
    meshCoordsAsXFile = false;
}

CMyD3DApplication::~CMyD3DApplication() {}
