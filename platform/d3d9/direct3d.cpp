#include "d3d9/direct3d.h"

#include <algorithm>
#include <cstdio>
#include <iterator>
#include <vector>
#include <cstring>
#include <new>

#include "d3d9/device.h"
#include "d3d9/direct3d_missing.h"
#include "d3d9/formats.h"

namespace plat::d3d9 {

namespace {

struct ModeSize {
    UINT width, height;
};
const ModeSize kModeSizes[] = {{640, 480},   {800, 600},   {1024, 768},  {1152, 864},
                               {1280, 720},  {1280, 1024}, {1600, 1200}, {1920, 1080}};
const UINT kRefreshRate = 60;

// The common sizes and the screen's own, in ascending order.
std::vector<ModeSize> modeSizes() {
    std::vector<ModeSize> sizes(std::begin(kModeSizes), std::end(kModeSizes));
    D3DDISPLAYMODE desktop = desktopDisplayMode();
    bool listed = false;
    for (const ModeSize& size : sizes) listed |= size.width == desktop.Width && size.height == desktop.Height;
    if (!listed) sizes.push_back({desktop.Width, desktop.Height});
    std::sort(sizes.begin(), sizes.end(), [](const ModeSize& a, const ModeSize& b) {
        return a.width != b.width ? a.width < b.width : a.height < b.height;
    });
    return sizes;
}

bool validAdapter(UINT adapter) { return adapter == 0; }

bool isDepthFormat(D3DFORMAT format) {
    const FormatInfo* info = findFormat(format);
    return info && info->depthStencil;
}

}  // namespace

bool isDisplayFormat(D3DFORMAT format) { return format == D3DFMT_X8R8G8B8 || format == D3DFMT_R5G6B5; }

D3DDISPLAYMODE desktopDisplayMode() {
    int width = GetSystemMetrics(SM_CXSCREEN), height = GetSystemMetrics(SM_CYSCREEN);
    if (width <= 0 || height <= 0) width = 1024, height = 768;
    return D3DDISPLAYMODE{static_cast<UINT>(width), static_cast<UINT>(height), kRefreshRate, D3DFMT_X8R8G8B8};
}

bool backBufferFormatFits(D3DFORMAT adapterFormat, D3DFORMAT backBufferFormat, bool windowed) {
    if (windowed) {
        // A window is shown on the desktop; the copy converts any of these.
        if (adapterFormat != desktopDisplayMode().Format) return false;
        return backBufferFormat == D3DFMT_X8R8G8B8 || backBufferFormat == D3DFMT_A8R8G8B8 ||
               backBufferFormat == D3DFMT_R5G6B5 || backBufferFormat == D3DFMT_X1R5G5B5 ||
               backBufferFormat == D3DFMT_A1R5G5B5;
    }
    if (adapterFormat == D3DFMT_X8R8G8B8)
        return backBufferFormat == D3DFMT_X8R8G8B8 || backBufferFormat == D3DFMT_A8R8G8B8;
    if (adapterFormat == D3DFMT_R5G6B5) return backBufferFormat == D3DFMT_R5G6B5;
    return false;
}

HRESULT Direct3D::QueryInterface(REFIID riid, void** object) {
    if (!object) return E_POINTER;
    if (riid == IID_IUnknown || riid == IID_IDirect3D9) {
        AddRef();
        *object = static_cast<IDirect3D9*>(this);
        return S_OK;
    }
    *object = nullptr;
    return E_NOINTERFACE;
}

ULONG Direct3D::AddRef() { return ++refs_; }

ULONG Direct3D::Release() {
    ULONG left = --refs_;
    if (left == 0) delete this;
    return left;
}

HRESULT Direct3D::RegisterSoftwareDevice(void* initializeFunction) { return D3DERR_NOTAVAILABLE; }

HRESULT Direct3D::GetAdapterIdentifier(UINT adapter, DWORD flags, D3DADAPTER_IDENTIFIER9* identifier) {
    if (!validAdapter(adapter) || !identifier) return D3DERR_INVALIDCALL;
    memset(identifier, 0, sizeof *identifier);
    snprintf(identifier->Driver, sizeof identifier->Driver, "murrelin-d3d9-gl");
    snprintf(identifier->Description, sizeof identifier->Description, "Murrelin Direct3D 9 on OpenGL (Mesa)");
    snprintf(identifier->DeviceName, sizeof identifier->DeviceName, "\\\\.\\DISPLAY1");
    identifier->DriverVersion.HighPart = (9 << 16) | 0;
    identifier->DriverVersion.LowPart = (0 << 16) | 1;
    identifier->VendorId = 0;
    identifier->DeviceId = 0;
    identifier->DeviceIdentifier = GUID{0x6d75726c, 0x6564, 0x3339, {0x67, 0x6c, 0x6d, 0x65, 0x73, 0x61, 0x00, 0x01}};
    identifier->WHQLLevel = 0;
    return D3D_OK;
}

UINT Direct3D::GetAdapterModeCount(UINT adapter, D3DFORMAT format) {
    if (!validAdapter(adapter) || !isDisplayFormat(format)) return 0;
    return static_cast<UINT>(modeSizes().size());
}

HRESULT Direct3D::EnumAdapterModes(UINT adapter, D3DFORMAT format, UINT mode, D3DDISPLAYMODE* displayMode) {
    if (!displayMode || mode >= GetAdapterModeCount(adapter, format)) return D3DERR_INVALIDCALL;
    ModeSize size = modeSizes()[mode];
    *displayMode = D3DDISPLAYMODE{size.width, size.height, kRefreshRate, format};
    return D3D_OK;
}

HRESULT Direct3D::GetAdapterDisplayMode(UINT adapter, D3DDISPLAYMODE* mode) {
    if (!validAdapter(adapter) || !mode) return D3DERR_INVALIDCALL;
    *mode = desktopDisplayMode();
    return D3D_OK;
}

HRESULT Direct3D::CheckDeviceType(UINT adapter, D3DDEVTYPE type, D3DFORMAT adapterFormat, D3DFORMAT backBufferFormat,
                                  BOOL windowed) {
    if (!validAdapter(adapter)) return D3DERR_INVALIDCALL;
    if (type != D3DDEVTYPE_HAL) return D3DERR_NOTAVAILABLE;
    if (!isDisplayFormat(adapterFormat)) return D3DERR_NOTAVAILABLE;
    return backBufferFormatFits(adapterFormat, backBufferFormat, windowed != FALSE) ? D3D_OK : D3DERR_NOTAVAILABLE;
}

HRESULT Direct3D::CheckDeviceFormat(UINT adapter, D3DDEVTYPE type, D3DFORMAT adapterFormat, DWORD usage,
                                    D3DRESOURCETYPE resourceType, D3DFORMAT checkFormat) {
    if (!validAdapter(adapter)) return D3DERR_INVALIDCALL;
    if (type != D3DDEVTYPE_HAL || !isDisplayFormat(adapterFormat)) return D3DERR_NOTAVAILABLE;
    const FormatInfo* info = findFormat(checkFormat);
    if (!info) return D3DERR_NOTAVAILABLE;
    if (usage & D3DUSAGE_DEPTHSTENCIL) {
        return info->depthStencil && (resourceType == D3DRTYPE_SURFACE) ? D3D_OK : D3DERR_NOTAVAILABLE;
    }
    if (info->depthStencil) return D3DERR_NOTAVAILABLE;
    if ((usage & D3DUSAGE_RENDERTARGET) && !info->renderTarget) return D3DERR_NOTAVAILABLE;
    if ((usage & D3DUSAGE_QUERY_POSTPIXELSHADER_BLENDING) && !info->renderTarget) return D3DERR_NOTAVAILABLE;
    if (usage & (D3DUSAGE_QUERY_VERTEXTEXTURE | D3DUSAGE_DMAP | D3DUSAGE_QUERY_LEGACYBUMPMAP | D3DUSAGE_QUERY_SRGBREAD |
                 D3DUSAGE_QUERY_SRGBWRITE))
        return D3DERR_NOTAVAILABLE;
    switch (resourceType) {
    case D3DRTYPE_SURFACE:
    case D3DRTYPE_TEXTURE: return info->texture ? D3D_OK : D3DERR_NOTAVAILABLE;
    default: return D3DERR_NOTAVAILABLE;
    }
}

HRESULT Direct3D::CheckDeviceMultiSampleType(UINT adapter, D3DDEVTYPE type, D3DFORMAT surfaceFormat, BOOL windowed,
                                             D3DMULTISAMPLE_TYPE multiSample, DWORD* qualityLevels) {
    if (!validAdapter(adapter)) return D3DERR_INVALIDCALL;
    if (type != D3DDEVTYPE_HAL) return D3DERR_NOTAVAILABLE;
    const FormatInfo* info = findFormat(surfaceFormat);
    if (!info || !(info->renderTarget || info->depthStencil)) return D3DERR_NOTAVAILABLE;
    // Only single-sampled buffers.
    if (multiSample != D3DMULTISAMPLE_NONE) return D3DERR_NOTAVAILABLE;
    if (qualityLevels) *qualityLevels = 1;
    return D3D_OK;
}

HRESULT Direct3D::CheckDepthStencilMatch(UINT adapter, D3DDEVTYPE type, D3DFORMAT adapterFormat,
                                         D3DFORMAT renderTargetFormat, D3DFORMAT depthStencilFormat) {
    if (!validAdapter(adapter)) return D3DERR_INVALIDCALL;
    if (type != D3DDEVTYPE_HAL || !isDisplayFormat(adapterFormat)) return D3DERR_NOTAVAILABLE;
    const FormatInfo* target = findFormat(renderTargetFormat);
    if (!target || !target->renderTarget || !isDepthFormat(depthStencilFormat)) return D3DERR_NOTAVAILABLE;
    return D3D_OK;
}

HRESULT Direct3D::CheckDeviceFormatConversion(UINT adapter, D3DDEVTYPE type, D3DFORMAT sourceFormat,
                                              D3DFORMAT targetFormat) {
    if (!validAdapter(adapter)) return D3DERR_INVALIDCALL;
    if (type != D3DDEVTYPE_HAL) return D3DERR_NOTAVAILABLE;
    const FormatInfo* source = findFormat(sourceFormat);
    const FormatInfo* target = findFormat(targetFormat);
    return source && target && source->renderTarget && target->renderTarget ? D3D_OK : D3DERR_NOTAVAILABLE;
}

HRESULT Direct3D::GetDeviceCaps(UINT adapter, D3DDEVTYPE type, D3DCAPS9* caps) {
    if (!validAdapter(adapter) || !caps) return D3DERR_INVALIDCALL;
    if (type != D3DDEVTYPE_HAL) return D3DERR_NOTAVAILABLE;
    fillDeviceCaps(caps);
    return D3D_OK;
}

HMONITOR Direct3D::GetAdapterMonitor(UINT adapter) {
    return validAdapter(adapter) ? reinterpret_cast<HMONITOR>(static_cast<uintptr_t>(1)) : nullptr;
}

HRESULT Direct3D::CreateDevice(UINT adapter, D3DDEVTYPE type, HWND focusWindow, DWORD behaviorFlags,
                               D3DPRESENT_PARAMETERS* parameters, IDirect3DDevice9** device) {
    if (device) *device = nullptr;
    if (!validAdapter(adapter) || !device || !parameters) return D3DERR_INVALIDCALL;
    if (type != D3DDEVTYPE_HAL) return D3DERR_NOTAVAILABLE;
    return Device::create(this, adapter, type, focusWindow, behaviorFlags, parameters, device);
}

}  // namespace plat::d3d9

namespace plat::d3d9 {
namespace {
bool direct3DMissing = false;
}  // namespace

void setDirect3DMissing(bool missing) { direct3DMissing = missing; }

}  // namespace plat::d3d9

IDirect3D9* WINAPI Direct3DCreate9(UINT sdkVersion) {
    UINT version = sdkVersion & 0x7FFFFFFF;  // the top bit asks for the debug runtime
    if (plat::d3d9::direct3DMissing || (version != D3D_SDK_VERSION && version != D3D9b_SDK_VERSION)) return nullptr;
    return new (std::nothrow) plat::d3d9::Direct3D();
}
