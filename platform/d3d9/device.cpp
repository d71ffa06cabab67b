#include "d3d9/device.h"

#include <cstring>
#include <new>

#include "d3d9/device_loss.h"
#include "d3d9/direct3d.h"
#include "d3d9/window_output.h"

namespace plat::d3d9 {

namespace {

bool validBehavior(DWORD flags) {
    DWORD processing =
        flags & (D3DCREATE_SOFTWARE_VERTEXPROCESSING | D3DCREATE_HARDWARE_VERTEXPROCESSING |
                 D3DCREATE_MIXED_VERTEXPROCESSING);
    if (processing != D3DCREATE_SOFTWARE_VERTEXPROCESSING && processing != D3DCREATE_HARDWARE_VERTEXPROCESSING &&
        processing != D3DCREATE_MIXED_VERTEXPROCESSING)
        return false;
    return !(flags & D3DCREATE_PUREDEVICE) || processing == D3DCREATE_HARDWARE_VERTEXPROCESSING;
}

bool isDisplayMode(UINT width, UINT height, D3DFORMAT format) {
    IDirect3D9* direct3D = Direct3DCreate9(D3D_SDK_VERSION);
    bool found = false;
    D3DDISPLAYMODE mode;
    for (UINT i = 0; i < direct3D->GetAdapterModeCount(0, format); ++i)
        if (SUCCEEDED(direct3D->EnumAdapterModes(0, format, i, &mode)) && mode.Width == width && mode.Height == height)
            found = true;
    direct3D->Release();
    return found;
}

// Checks the parameters and fills in what the application left to the device,
// writing the result back as the documentation says.
HRESULT completePresentParameters(D3DPRESENT_PARAMETERS* p, HWND focusWindow) {
    if (p->SwapEffect < D3DSWAPEFFECT_DISCARD || p->SwapEffect > D3DSWAPEFFECT_COPY) return D3DERR_INVALIDCALL;
    if (p->BackBufferCount > D3DPRESENT_BACK_BUFFERS_MAX) return D3DERR_INVALIDCALL;
    if (p->SwapEffect == D3DSWAPEFFECT_COPY && p->BackBufferCount > 1) return D3DERR_INVALIDCALL;
    if (p->MultiSampleType != D3DMULTISAMPLE_NONE) return D3DERR_INVALIDCALL;
    HWND window = p->hDeviceWindow ? p->hDeviceWindow : focusWindow;
    if (!window) return D3DERR_INVALIDCALL;
    if (p->Windowed) {
        if (p->FullScreen_RefreshRateInHz != 0) return D3DERR_INVALIDCALL;
        if (p->BackBufferFormat == D3DFMT_UNKNOWN) p->BackBufferFormat = desktopDisplayMode().Format;
        if (p->BackBufferWidth == 0 || p->BackBufferHeight == 0) {
            UINT width = 0, height = 0;
            if (!windowClientSize(window, &width, &height)) width = height = 1;
            if (p->BackBufferWidth == 0) p->BackBufferWidth = width ? width : 1;
            if (p->BackBufferHeight == 0) p->BackBufferHeight = height ? height : 1;
        }
        if (!backBufferFormatFits(desktopDisplayMode().Format, p->BackBufferFormat, true)) return D3DERR_INVALIDCALL;
    } else {
        D3DFORMAT display = p->BackBufferFormat == D3DFMT_R5G6B5 ? D3DFMT_R5G6B5 : D3DFMT_X8R8G8B8;
        if (!backBufferFormatFits(display, p->BackBufferFormat, false)) return D3DERR_INVALIDCALL;
        if (!isDisplayMode(p->BackBufferWidth, p->BackBufferHeight, display)) return D3DERR_INVALIDCALL;
    }
    if (p->BackBufferWidth > 8192 || p->BackBufferHeight > 8192) return D3DERR_INVALIDCALL;
    if (p->EnableAutoDepthStencil) {
        const FormatInfo* depth = findFormat(p->AutoDepthStencilFormat);
        if (!depth || !depth->depthStencil) return D3DERR_INVALIDCALL;
    }
    if (p->BackBufferCount == 0) p->BackBufferCount = 1;
    return D3D_OK;
}

}  // namespace

Device* asDevice(IDirect3DDevice9* device) { return static_cast<Device*>(device); }

void registerPoolMember(Device* device, D3DPOOL pool, PoolMember* member) { device->registerPoolMember(pool, member); }

void unregisterPoolMember(Device* device, D3DPOOL pool, PoolMember* member) {
    device->unregisterPoolMember(pool, member);
}

void loseDevice(IDirect3DDevice9* device) { asDevice(device)->setCooperation(Cooperation::Lost); }

void allowDeviceReset(IDirect3DDevice9* device) {
    if (asDevice(device)->cooperation() == Cooperation::Lost) asDevice(device)->setCooperation(Cooperation::NotReset);
}

HRESULT Device::create(Direct3D* direct3D, UINT adapter, D3DDEVTYPE type, HWND focusWindow, DWORD behaviorFlags,
                       D3DPRESENT_PARAMETERS* parameters, IDirect3DDevice9** out) {
    if (!validBehavior(behaviorFlags)) return D3DERR_INVALIDCALL;
    HRESULT hr = completePresentParameters(parameters, focusWindow);
    if (FAILED(hr)) return hr;
    D3DCAPS9 caps;
    fillDeviceCaps(&caps);
    D3DDEVICE_CREATION_PARAMETERS creation{adapter, type, focusWindow, behaviorFlags};
    Device* device = new (std::nothrow) Device(direct3D, creation, caps);
    if (!device) return E_OUTOFMEMORY;
    hr = device->initialize(*parameters);
    if (FAILED(hr)) {
        device->Release();
        return hr;
    }
    *out = device;
    return D3D_OK;
}

Device::Device(Direct3D* direct3D, const D3DDEVICE_CREATION_PARAMETERS& creation, const D3DCAPS9& caps)
    : direct3D_(direct3D), creation_(creation), caps_(caps) {
    direct3D_->AddRef();
    softwareVertexProcessing_ = (creation.BehaviorFlags & D3DCREATE_SOFTWARE_VERTEXPROCESSING) != 0;
    for (int i = 0; i < 256; ++i) {
        WORD ramp = static_cast<WORD>(i * 257);
        gammaRamp_.red[i] = gammaRamp_.green[i] = gammaRamp_.blue[i] = ramp;
    }
}

namespace {

bool drawsBuffersInPlaceWhereGlCan = true;

bool glHasExtension(const char* name) {
    GLint count = 0;
    glGetIntegerv(GL_NUM_EXTENSIONS, &count);
    for (GLint i = 0; i < count; ++i) {
        const GLubyte* extension = glGetStringi(GL_EXTENSIONS, static_cast<GLuint>(i));
        if (extension && std::strcmp(reinterpret_cast<const char*>(extension), name) == 0) return true;
    }
    return false;
}

}  // namespace

void Device::setDrawsBuffersInPlace(bool inPlace) { drawsBuffersInPlaceWhereGlCan = inPlace; }

HRESULT Device::initialize(const D3DPRESENT_PARAMETERS& parameters) {
    if (!gl_.create()) return D3DERR_NOTAVAILABLE;
    drawsInPlace_ = drawsBuffersInPlaceWhereGlCan && glHasExtension("GL_AMD_pinned_memory");
    glClipControl(GL_LOWER_LEFT, GL_ZERO_TO_ONE);
    glProvokingVertex(GL_FIRST_VERTEX_CONVENTION);
    glDisable(GL_DITHER);
    glDisable(GL_PROGRAM_POINT_SIZE);
    // Rows run downwards in the target, so D3D's clockwise is GL's counter-clockwise.
    glFrontFace(GL_CCW);
    glGetIntegerv(GL_SUBPIXEL_BITS, &rasterisation_.subpixelBits);
    swapChain_ = std::make_unique<SwapChain>(this, parameters);
    createAutoDepthStencil(parameters);
    resetRenderTargets();
    // Made with the device rather than at the first draws that need them, where the user
    // would wait: GL clears the streaming buffer's megabytes as it makes it.
    prepareDrawingObjects();
    stream_.ready();
    preparePipelines(swapChain_->parameters());
    return D3D_OK;
}

// The device draws only through these: made with the device, they stay bound for its lifetime.
void Device::createDrawingObjects() {
    glCreateFramebuffers(1, &framebuffer_);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    glCreateVertexArrays(1, &vertexArray_);
    glBindVertexArray(vertexArray_);
    glCreateBuffers(1, &streamBuffer_);
    glCreateBuffers(1, &indexStreamBuffer_);
    glCreateSamplers(kStageCount, samplers_);
    for (GLuint stage = 0; stage < kStageCount; ++stage) glBindSampler(stage, samplers_[stage]);
    createBatchObjects();
}

void Device::createAutoDepthStencil(const D3DPRESENT_PARAMETERS& parameters) {
    if (!parameters.EnableAutoDepthStencil) return;
    Surface::Description description;
    description.storage = Surface::Storage::DepthStencil;
    description.format = parameters.AutoDepthStencilFormat;
    description.pool = D3DPOOL_DEFAULT;
    description.usage = D3DUSAGE_DEPTHSTENCIL;
    description.width = parameters.BackBufferWidth;
    description.height = parameters.BackBufferHeight;
    description.lockable = false;
    autoDepthStencil_ = Surface::createDeviceOwned(this, description);
}

void Device::resetRenderTargets() {
    const D3DPRESENT_PARAMETERS& p = swapChain_->parameters();
    stateChangedDirectly(kEverythingChanged);
    state_.setDefaults(p.BackBufferWidth, p.BackBufferHeight, p.EnableAutoDepthStencil != FALSE);
    renderTarget_.reset(swapChain_->backBuffer(0));
    depthStencil_.reset(autoDepthStencil_);
}

void Device::settleDrawsReading(const BufferStorage& storage, DWORD lockFlags) {
    if (!storage.drawnInPlace() || storage.lastDraw() <= finishedDraws_) return;
    // Reading leaves what GL reads alone; so does writing where nothing drawn is overwritten.
    if (lockFlags & (D3DLOCK_READONLY | D3DLOCK_NOOVERWRITE)) return;
    makeCurrent();
    glFinish();
    finishedDraws_ = drawNumber_++;
}

void Device::releaseGlBuffer(GLuint buffer) {
    if (!buffer) return;
    gl_.makeCurrent();
    glState_.forgetBuffer(buffer);
}

Device::~Device() {
    batch_.clear();
    gl_.makeCurrent();
    // Drop the bindings first: objects only the device still held end here.
    if (swapChain_) state_.setDefaults(1, 1, false);
    formattedDeclaration_.reset(nullptr);
    fvfDeclarations_.clear();
    renderTarget_.reset(nullptr);
    depthStencil_.reset(nullptr);
    swapChain_.reset();
    if (autoDepthStencil_) autoDepthStencil_->destroyContained();
    programs_.clear();
    stream_.release();
    if (framebuffer_) glDeleteFramebuffers(1, &framebuffer_);
    if (vertexArray_) glDeleteVertexArrays(1, &vertexArray_);
    if (streamBuffer_) glDeleteBuffers(1, &streamBuffer_);
    if (indexStreamBuffer_) glDeleteBuffers(1, &indexStreamBuffer_);
    if (samplers_[0]) glDeleteSamplers(kStageCount, samplers_);
    direct3D_->Release();
}

void Device::registerPoolMember(D3DPOOL pool, PoolMember* member) {
    if (pool == D3DPOOL_DEFAULT) defaultPool_.insert(member);
}

void Device::unregisterPoolMember(D3DPOOL pool, PoolMember* member) { defaultPool_.erase(member); }

HWND Device::presentationWindow(HWND override) const {
    if (override) return override;
    const D3DPRESENT_PARAMETERS& p = swapChain_->parameters();
    return p.hDeviceWindow ? p.hDeviceWindow : creation_.hFocusWindow;
}

HRESULT Device::QueryInterface(REFIID riid, void** object) {
    if (!object) return E_POINTER;
    if (riid == IID_IUnknown || riid == IID_IDirect3DDevice9) {
        AddRef();
        *object = static_cast<IDirect3DDevice9*>(this);
        return S_OK;
    }
    *object = nullptr;
    return E_NOINTERFACE;
}

ULONG Device::AddRef() { return ++refs_; }

ULONG Device::Release() {
    if (refs_ == 0) return 0;
    ULONG left = --refs_;
    if (left == 0) delete this;
    return left;
}

HRESULT Device::TestCooperativeLevel() {
    switch (cooperation_) {
    case Cooperation::Lost: return D3DERR_DEVICELOST;
    case Cooperation::NotReset: return D3DERR_DEVICENOTRESET;
    default: return D3D_OK;
    }
}

UINT Device::GetAvailableTextureMem() { return 512u * 1024 * 1024; }

HRESULT Device::EvictManagedResources() { return D3D_OK; }

HRESULT Device::GetDirect3D(IDirect3D9** direct3D) {
    if (!direct3D) return D3DERR_INVALIDCALL;
    direct3D_->AddRef();
    *direct3D = direct3D_;
    return D3D_OK;
}

HRESULT Device::GetDeviceCaps(D3DCAPS9* caps) {
    if (!caps) return D3DERR_INVALIDCALL;
    *caps = caps_;
    return D3D_OK;
}

HRESULT Device::GetDisplayMode(UINT swapChain, D3DDISPLAYMODE* mode) {
    if (swapChain != 0 || !mode) return D3DERR_INVALIDCALL;
    const D3DPRESENT_PARAMETERS& p = swapChain_->parameters();
    if (p.Windowed)
        *mode = desktopDisplayMode();
    else
        *mode = D3DDISPLAYMODE{p.BackBufferWidth, p.BackBufferHeight, 60,
                               p.BackBufferFormat == D3DFMT_R5G6B5 ? D3DFMT_R5G6B5 : D3DFMT_X8R8G8B8};
    return D3D_OK;
}

HRESULT Device::GetCreationParameters(D3DDEVICE_CREATION_PARAMETERS* parameters) {
    if (!parameters) return D3DERR_INVALIDCALL;
    *parameters = creation_;
    return D3D_OK;
}

// The device cursor is kept but not drawn: in a window the system cursor shows.
HRESULT Device::SetCursorProperties(UINT hotSpotX, UINT hotSpotY, IDirect3DSurface9* cursorBitmap) {
    if (!cursorBitmap) return D3DERR_INVALIDCALL;
    D3DSURFACE_DESC desc;
    cursorBitmap->GetDesc(&desc);
    if (desc.Format != D3DFMT_A8R8G8B8 || hotSpotX >= desc.Width || hotSpotY >= desc.Height)
        return D3DERR_INVALIDCALL;
    return D3D_OK;
}

void Device::SetCursorPosition(int x, int y, DWORD flags) {}

BOOL Device::ShowCursor(BOOL show) {
    BOOL previous = cursorVisible_;
    cursorVisible_ = show ? TRUE : FALSE;
    return previous;
}

HRESULT Device::CreateAdditionalSwapChain(D3DPRESENT_PARAMETERS* parameters, IDirect3DSwapChain9** swapChain) {
    if (swapChain) *swapChain = nullptr;
    return D3DERR_NOTAVAILABLE;
}

HRESULT Device::GetSwapChain(UINT index, IDirect3DSwapChain9** swapChain) {
    if (!swapChain) return D3DERR_INVALIDCALL;
    *swapChain = nullptr;
    if (index != 0) return D3DERR_INVALIDCALL;
    AddRef();
    *swapChain = swapChain_.get();
    return D3D_OK;
}

HRESULT Device::Reset(D3DPRESENT_PARAMETERS* parameters) {
    if (!parameters) return D3DERR_INVALIDCALL;
    if (cooperation_ == Cooperation::Lost) return D3DERR_DEVICELOST;
    makeCurrent();
    HRESULT hr = completePresentParameters(parameters, creation_.hFocusWindow);
    if (SUCCEEDED(hr)) {
        for (PoolMember* member : defaultPool_)
            if (member->heldByApplication()) hr = D3DERR_INVALIDCALL;
    }
    if (FAILED(hr)) {
        // A failed reset leaves the device waiting for a good one.
        cooperation_ = Cooperation::NotReset;
        return hr;
    }
    if (recording_) {
        recording_->Release();
        recording_ = nullptr;
    }
    renderTarget_.reset(nullptr);
    depthStencil_.reset(nullptr);
    state_.setDefaults(1, 1, false);
    swapChain_->reset(*parameters);
    if (autoDepthStencil_ && parameters->EnableAutoDepthStencil) {
        autoDepthStencil_->reallocate(parameters->BackBufferWidth, parameters->BackBufferHeight,
                                      parameters->AutoDepthStencilFormat);
    } else {
        if (autoDepthStencil_) autoDepthStencil_->destroyContained();
        autoDepthStencil_ = nullptr;
        createAutoDepthStencil(*parameters);
    }
    resetRenderTargets();
    inScene_ = false;
    cooperation_ = Cooperation::Operational;
    return D3D_OK;
}

HRESULT Device::Present(const RECT* sourceRect, const RECT* destRect, HWND destWindowOverride,
                        const RGNDATA* dirtyRegion) {
    return swapChain_->Present(sourceRect, destRect, destWindowOverride, dirtyRegion, 0);
}

HRESULT Device::GetBackBuffer(UINT swapChain, UINT index, D3DBACKBUFFER_TYPE type, IDirect3DSurface9** backBuffer) {
    if (!backBuffer) return D3DERR_INVALIDCALL;
    *backBuffer = nullptr;
    if (swapChain != 0) return D3DERR_INVALIDCALL;
    return swapChain_->GetBackBuffer(index, type, backBuffer);
}

HRESULT Device::GetRasterStatus(UINT swapChain, D3DRASTER_STATUS* status) {
    if (swapChain != 0) return D3DERR_INVALIDCALL;
    return swapChain_->GetRasterStatus(status);
}

HRESULT Device::SetDialogBoxMode(BOOL enable) {
    const D3DPRESENT_PARAMETERS& p = swapChain_->parameters();
    if (enable && !(p.Flags & D3DPRESENTFLAG_LOCKABLE_BACKBUFFER) && !p.Windowed) return D3DERR_INVALIDCALL;
    return D3D_OK;
}

void Device::SetGammaRamp(UINT swapChain, DWORD flags, const D3DGAMMARAMP* ramp) {
    if (swapChain == 0 && ramp) gammaRamp_ = *ramp;
}

void Device::GetGammaRamp(UINT swapChain, D3DGAMMARAMP* ramp) {
    if (swapChain == 0 && ramp) *ramp = gammaRamp_;
}

}  // namespace plat::d3d9
