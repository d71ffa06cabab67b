// IDirect3DDevice9 on OpenGL: the device state, its resources and the fixed-function
// pipeline, rendered by a GL context of the device's own into off-screen buffers.
#pragma once
#include <map>
#include <memory>
#include <set>
#include <vector>

#include "d3d9/dropped_triangles.h"
#include "d3d9/device_state.h"
#include "d3d9/draw_batch.h"
#include "d3d9/fixed_function.h"
#include "d3d9/gl_context.h"
#include "d3d9/gl_state_cache.h"
#include "d3d9/resource.h"
#include "d3d9/surface.h"
#include "d3d9/state_block.h"
#include "d3d9/streaming_buffer.h"
#include "d3d9/swap_chain.h"

namespace plat::d3d9 {

class Direct3D;
class StateBlock;

enum class Cooperation { Operational, Lost, NotReset };

class Device final : public IDirect3DDevice9 {
public:
    static HRESULT create(Direct3D* direct3D, UINT adapter, D3DDEVTYPE type, HWND focusWindow, DWORD behaviorFlags,
                          D3DPRESENT_PARAMETERS* parameters, IDirect3DDevice9** out);

    // IUnknown
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** object) override;
    ULONG STDMETHODCALLTYPE AddRef() override;
    ULONG STDMETHODCALLTYPE Release() override;

    // Device, swap chain and presentation (device.cpp)
    STDMETHOD(TestCooperativeLevel)() override;
    STDMETHOD_(UINT, GetAvailableTextureMem)() override;
    STDMETHOD(EvictManagedResources)() override;
    STDMETHOD(GetDirect3D)(IDirect3D9** direct3D) override;
    STDMETHOD(GetDeviceCaps)(D3DCAPS9* caps) override;
    STDMETHOD(GetDisplayMode)(UINT swapChain, D3DDISPLAYMODE* mode) override;
    STDMETHOD(GetCreationParameters)(D3DDEVICE_CREATION_PARAMETERS* parameters) override;
    STDMETHOD(SetCursorProperties)(UINT hotSpotX, UINT hotSpotY, IDirect3DSurface9* cursorBitmap) override;
    STDMETHOD_(void, SetCursorPosition)(int x, int y, DWORD flags) override;
    STDMETHOD_(BOOL, ShowCursor)(BOOL show) override;
    STDMETHOD(CreateAdditionalSwapChain)(D3DPRESENT_PARAMETERS* parameters, IDirect3DSwapChain9** swapChain) override;
    STDMETHOD(GetSwapChain)(UINT index, IDirect3DSwapChain9** swapChain) override;
    STDMETHOD_(UINT, GetNumberOfSwapChains)() override { return 1; }
    STDMETHOD(Reset)(D3DPRESENT_PARAMETERS* parameters) override;
    STDMETHOD(Present)(const RECT* sourceRect, const RECT* destRect, HWND destWindowOverride,
                       const RGNDATA* dirtyRegion) override;
    STDMETHOD(GetBackBuffer)(UINT swapChain, UINT index, D3DBACKBUFFER_TYPE type,
                             IDirect3DSurface9** backBuffer) override;
    STDMETHOD(GetRasterStatus)(UINT swapChain, D3DRASTER_STATUS* status) override;
    STDMETHOD(SetDialogBoxMode)(BOOL enable) override;
    STDMETHOD_(void, SetGammaRamp)(UINT swapChain, DWORD flags, const D3DGAMMARAMP* ramp) override;
    STDMETHOD_(void, GetGammaRamp)(UINT swapChain, D3DGAMMARAMP* ramp) override;

    // Resource creation (device_create.cpp)
    STDMETHOD(CreateTexture)(UINT width, UINT height, UINT levels, DWORD usage, D3DFORMAT format, D3DPOOL pool,
                             IDirect3DTexture9** texture, HANDLE* sharedHandle) override;
    STDMETHOD(CreateVolumeTexture)(UINT width, UINT height, UINT depth, UINT levels, DWORD usage, D3DFORMAT format,
                                   D3DPOOL pool, IDirect3DVolumeTexture9** texture, HANDLE* sharedHandle) override;
    STDMETHOD(CreateCubeTexture)(UINT edgeLength, UINT levels, DWORD usage, D3DFORMAT format, D3DPOOL pool,
                                 IDirect3DCubeTexture9** texture, HANDLE* sharedHandle) override;
    STDMETHOD(CreateVertexBuffer)(UINT length, DWORD usage, DWORD fvf, D3DPOOL pool,
                                  IDirect3DVertexBuffer9** buffer, HANDLE* sharedHandle) override;
    STDMETHOD(CreateIndexBuffer)(UINT length, DWORD usage, D3DFORMAT format, D3DPOOL pool,
                                 IDirect3DIndexBuffer9** buffer, HANDLE* sharedHandle) override;
    STDMETHOD(CreateRenderTarget)(UINT width, UINT height, D3DFORMAT format, D3DMULTISAMPLE_TYPE multiSample,
                                  DWORD multiSampleQuality, BOOL lockable, IDirect3DSurface9** surface,
                                  HANDLE* sharedHandle) override;
    STDMETHOD(CreateDepthStencilSurface)(UINT width, UINT height, D3DFORMAT format, D3DMULTISAMPLE_TYPE multiSample,
                                         DWORD multiSampleQuality, BOOL discard, IDirect3DSurface9** surface,
                                         HANDLE* sharedHandle) override;
    STDMETHOD(CreateOffscreenPlainSurface)(UINT width, UINT height, D3DFORMAT format, D3DPOOL pool,
                                           IDirect3DSurface9** surface, HANDLE* sharedHandle) override;
    STDMETHOD(CreateVertexDeclaration)(const D3DVERTEXELEMENT9* elements,
                                       IDirect3DVertexDeclaration9** declaration) override;
    STDMETHOD(CreateStateBlock)(D3DSTATEBLOCKTYPE type, IDirect3DStateBlock9** stateBlock) override;
    STDMETHOD(BeginStateBlock)() override;
    STDMETHOD(EndStateBlock)(IDirect3DStateBlock9** stateBlock) override;

    // Surface copies and render targets (device_surfaces.cpp)
    STDMETHOD(UpdateSurface)(IDirect3DSurface9* source, const RECT* sourceRect, IDirect3DSurface9* destination,
                             const POINT* destPoint) override;
    STDMETHOD(UpdateTexture)(IDirect3DBaseTexture9* source, IDirect3DBaseTexture9* destination) override;
    STDMETHOD(GetRenderTargetData)(IDirect3DSurface9* renderTarget, IDirect3DSurface9* destination) override;
    STDMETHOD(GetFrontBufferData)(UINT swapChain, IDirect3DSurface9* destination) override;
    STDMETHOD(StretchRect)(IDirect3DSurface9* source, const RECT* sourceRect, IDirect3DSurface9* destination,
                           const RECT* destRect, D3DTEXTUREFILTERTYPE filter) override;
    STDMETHOD(ColorFill)(IDirect3DSurface9* surface, const RECT* rect, D3DCOLOR color) override;
    STDMETHOD(SetRenderTarget)(DWORD index, IDirect3DSurface9* renderTarget) override;
    STDMETHOD(GetRenderTarget)(DWORD index, IDirect3DSurface9** renderTarget) override;
    STDMETHOD(SetDepthStencilSurface)(IDirect3DSurface9* depthStencil) override;
    STDMETHOD(GetDepthStencilSurface)(IDirect3DSurface9** depthStencil) override;

    // State (device_set_state.cpp)
    STDMETHOD(SetTransform)(D3DTRANSFORMSTATETYPE type, const D3DMATRIX* matrix) override;
    STDMETHOD(GetTransform)(D3DTRANSFORMSTATETYPE type, D3DMATRIX* matrix) override;
    STDMETHOD(MultiplyTransform)(D3DTRANSFORMSTATETYPE type, const D3DMATRIX* matrix) override;
    STDMETHOD(SetViewport)(const D3DVIEWPORT9* viewport) override;
    STDMETHOD(GetViewport)(D3DVIEWPORT9* viewport) override;
    STDMETHOD(SetMaterial)(const D3DMATERIAL9* material) override;
    STDMETHOD(GetMaterial)(D3DMATERIAL9* material) override;
    STDMETHOD(SetLight)(DWORD index, const D3DLIGHT9* light) override;
    STDMETHOD(GetLight)(DWORD index, D3DLIGHT9* light) override;
    STDMETHOD(LightEnable)(DWORD index, BOOL enable) override;
    STDMETHOD(GetLightEnable)(DWORD index, BOOL* enable) override;
    STDMETHOD(SetClipPlane)(DWORD index, const float* plane) override;
    STDMETHOD(GetClipPlane)(DWORD index, float* plane) override;
    STDMETHOD(SetRenderState)(D3DRENDERSTATETYPE state, DWORD value) override;
    STDMETHOD(GetRenderState)(D3DRENDERSTATETYPE state, DWORD* value) override;
    STDMETHOD(SetClipStatus)(const D3DCLIPSTATUS9* status) override;
    STDMETHOD(GetClipStatus)(D3DCLIPSTATUS9* status) override;
    STDMETHOD(GetTexture)(DWORD stage, IDirect3DBaseTexture9** texture) override;
    STDMETHOD(SetTexture)(DWORD stage, IDirect3DBaseTexture9* texture) override;
    STDMETHOD(GetTextureStageState)(DWORD stage, D3DTEXTURESTAGESTATETYPE type, DWORD* value) override;
    STDMETHOD(SetTextureStageState)(DWORD stage, D3DTEXTURESTAGESTATETYPE type, DWORD value) override;
    STDMETHOD(GetSamplerState)(DWORD sampler, D3DSAMPLERSTATETYPE type, DWORD* value) override;
    STDMETHOD(SetSamplerState)(DWORD sampler, D3DSAMPLERSTATETYPE type, DWORD value) override;
    STDMETHOD(ValidateDevice)(DWORD* passes) override;
    STDMETHOD(SetPaletteEntries)(UINT palette, const PALETTEENTRY* entries) override;
    STDMETHOD(GetPaletteEntries)(UINT palette, PALETTEENTRY* entries) override;
    STDMETHOD(SetCurrentTexturePalette)(UINT palette) override;
    STDMETHOD(GetCurrentTexturePalette)(UINT* palette) override;
    STDMETHOD(SetScissorRect)(const RECT* rect) override;
    STDMETHOD(GetScissorRect)(RECT* rect) override;
    STDMETHOD(SetSoftwareVertexProcessing)(BOOL software) override;
    STDMETHOD_(BOOL, GetSoftwareVertexProcessing)() override;
    STDMETHOD(SetNPatchMode)(float segments) override;
    STDMETHOD_(float, GetNPatchMode)() override { return 0.0f; }
    STDMETHOD(SetVertexDeclaration)(IDirect3DVertexDeclaration9* declaration) override;
    STDMETHOD(GetVertexDeclaration)(IDirect3DVertexDeclaration9** declaration) override;
    STDMETHOD(SetFVF)(DWORD fvf) override;
    STDMETHOD(GetFVF)(DWORD* fvf) override;
    STDMETHOD(SetStreamSource)(UINT stream, IDirect3DVertexBuffer9* buffer, UINT offset, UINT stride) override;
    STDMETHOD(GetStreamSource)(UINT stream, IDirect3DVertexBuffer9** buffer, UINT* offset, UINT* stride) override;
    STDMETHOD(SetStreamSourceFreq)(UINT stream, UINT setting) override;
    STDMETHOD(GetStreamSourceFreq)(UINT stream, UINT* setting) override;
    STDMETHOD(SetIndices)(IDirect3DIndexBuffer9* indices) override;
    STDMETHOD(GetIndices)(IDirect3DIndexBuffer9** indices) override;

    // Scenes and drawing (device_draw.cpp)
    STDMETHOD(BeginScene)() override;
    STDMETHOD(EndScene)() override;
    STDMETHOD(Clear)(DWORD count, const D3DRECT* rects, DWORD flags, D3DCOLOR color, float z, DWORD stencil) override;
    STDMETHOD(DrawPrimitive)(D3DPRIMITIVETYPE type, UINT startVertex, UINT primitiveCount) override;
    STDMETHOD(DrawIndexedPrimitive)(D3DPRIMITIVETYPE type, INT baseVertex, UINT minIndex, UINT vertexCount,
                                    UINT startIndex, UINT primitiveCount) override;
    STDMETHOD(DrawPrimitiveUP)(D3DPRIMITIVETYPE type, UINT primitiveCount, const void* vertices,
                               UINT stride) override;
    STDMETHOD(DrawIndexedPrimitiveUP)(D3DPRIMITIVETYPE type, UINT minIndex, UINT vertexCount, UINT primitiveCount,
                                      const void* indices, D3DFORMAT indexFormat, const void* vertices,
                                      UINT stride) override;
    STDMETHOD(ProcessVertices)(UINT sourceStart, UINT destIndex, UINT vertexCount, IDirect3DVertexBuffer9* destination,
                               IDirect3DVertexDeclaration9* declaration, DWORD flags) override;

    // Programmable pipeline, patches and queries: not offered (device_unsupported.cpp)
    STDMETHOD(CreateVertexShader)(const DWORD* function, IDirect3DVertexShader9** shader) override;
    STDMETHOD(SetVertexShader)(IDirect3DVertexShader9* shader) override;
    STDMETHOD(GetVertexShader)(IDirect3DVertexShader9** shader) override;
    STDMETHOD(SetVertexShaderConstantF)(UINT start, const float* data, UINT count) override;
    STDMETHOD(GetVertexShaderConstantF)(UINT start, float* data, UINT count) override;
    STDMETHOD(SetVertexShaderConstantI)(UINT start, const int* data, UINT count) override;
    STDMETHOD(GetVertexShaderConstantI)(UINT start, int* data, UINT count) override;
    STDMETHOD(SetVertexShaderConstantB)(UINT start, const BOOL* data, UINT count) override;
    STDMETHOD(GetVertexShaderConstantB)(UINT start, BOOL* data, UINT count) override;
    STDMETHOD(CreatePixelShader)(const DWORD* function, IDirect3DPixelShader9** shader) override;
    STDMETHOD(SetPixelShader)(IDirect3DPixelShader9* shader) override;
    STDMETHOD(GetPixelShader)(IDirect3DPixelShader9** shader) override;
    STDMETHOD(SetPixelShaderConstantF)(UINT start, const float* data, UINT count) override;
    STDMETHOD(GetPixelShaderConstantF)(UINT start, float* data, UINT count) override;
    STDMETHOD(SetPixelShaderConstantI)(UINT start, const int* data, UINT count) override;
    STDMETHOD(GetPixelShaderConstantI)(UINT start, int* data, UINT count) override;
    STDMETHOD(SetPixelShaderConstantB)(UINT start, const BOOL* data, UINT count) override;
    STDMETHOD(GetPixelShaderConstantB)(UINT start, BOOL* data, UINT count) override;
    STDMETHOD(DrawRectPatch)(UINT handle, const float* segments, const D3DRECTPATCH_INFO* info) override;
    STDMETHOD(DrawTriPatch)(UINT handle, const float* segments, const D3DTRIPATCH_INFO* info) override;
    STDMETHOD(DeletePatch)(UINT handle) override;
    STDMETHOD(CreateQuery)(D3DQUERYTYPE type, IDirect3DQuery9** query) override;

    // For the device's own objects, before they use GL: gathered draws go first.
    void makeCurrent() {
        flushDraws();
        gl_.makeCurrent();
    }
    // Sends the gathered draws to GL (before anything they depend on changes).
    void flushDraws();
    // makeCurrent, and the GL objects drawing needs.
    void prepareToDraw() {
        makeCurrent();
        prepareDrawingObjects();
    }
    // Deletes nothing itself: the caller deletes the buffer right after.
    void releaseGlBuffer(GLuint buffer);
    // Before a buffer's bytes are written with these Lock flags, or freed (flags 0): where GL
    // draws from them in place, waits until the draws that read them are done.
    void settleDrawsReading(const BufferStorage& storage, DWORD lockFlags);
    // A surface's GL texture or renderbuffer is going away.
    void releaseGlSurface() { framebufferKnown_ = false; }
    DeviceState& state() { return state_; }
    // The state was replaced as a whole (a state block applied).
    void stateReplaced() { stateChangedDirectly(kEverythingChanged); }
    bool isRecording() const { return recording_ != nullptr; }
    void registerPoolMember(D3DPOOL pool, PoolMember* member);
    void unregisterPoolMember(D3DPOOL pool, PoolMember* member);
    const D3DCAPS9& caps() const { return caps_; }
    Cooperation cooperation() const { return cooperation_; }
    void setCooperation(Cooperation cooperation) { cooperation_ = cooperation; }
    HWND presentationWindow(HWND override) const;
    const D3DPRESENT_PARAMETERS& presentParameters() const { return swapChain_->parameters(); }
    // GL's rasterisation as the dropped-triangle test needs it, asked of GL when the
    // device is made and when a render target is attached.
    const Rasterisation& rasterisation() const { return rasterisationOverridden_ ? assumedRasterisation_ : rasterisation_; }
    // For tests: what GL is taken to answer from now on, in place of asking it.
    void assumeRasterisation(const Rasterisation& assumed) {
        flushDraws();
        assumedRasterisation_ = assumed;
        rasterisationOverridden_ = true;
    }
    // Triangles of gathered draws that were not sent to GL, since the device was made.
    uint64_t trianglesLeftOut() const { return trianglesLeftOut_; }
    // For tests: whether devices made from now on draw the common setups once as they are made.
    static void setPreparesPipelines(bool prepares);
    // For tests: whether devices made from now on let GL draw large buffers from their own
    // bytes where GL can.
    static void setDrawsBuffersInPlace(bool inPlace);
    bool drawsBuffersInPlace() const { return drawsInPlace_; }

private:
    Device(Direct3D* direct3D, const D3DDEVICE_CREATION_PARAMETERS& creation, const D3DCAPS9& caps);
    ~Device();
    HRESULT initialize(const D3DPRESENT_PARAMETERS& parameters);
    void createAutoDepthStencil(const D3DPRESENT_PARAMETERS& parameters);
    // Has GL and its driver compile the common draws now rather than at the first frame (device_warm_up.cpp).
    void preparePipelines(const D3DPRESENT_PARAMETERS& parameters);
    void prepareDrawingObjects() {
        if (!framebuffer_) createDrawingObjects();
    }
    void createDrawingObjects();
    HRESULT createBufferSurface(Surface::Storage storage, UINT width, UINT height, D3DFORMAT format,
                                D3DMULTISAMPLE_TYPE multiSample, bool lockable, IDirect3DSurface9** surface,
                                HANDLE* sharedHandle);
    void resetRenderTargets();

    // The Set calls write the device state, or the state block being recorded.
    DeviceState& target() { return recording_ ? recording_->values() : state_; }
    StateMask* recordingMask();

    // What a Set call changed in the device state, for the next draw: uniform groups
    // (bits of UniformGroup) and the program choice.
    static constexpr uint32_t kPipelineChanged = 1u << UniformGroupCount;
    static constexpr uint32_t kEverythingChanged = (kPipelineChanged << 1) - 1;
    void noteChange(uint32_t changes);
    // The same for a change the device makes itself, recording or not.
    void stateChangedDirectly(uint32_t changes);
    // The world matrix alone may change between gathered draws.
    void noteWorldChange();

    // Drawing (device_draw.cpp)
    struct DrawCall {
        D3DPRIMITIVETYPE type;
        UINT primitiveCount;
        UINT vertexCount;
        bool indexed;
        GLenum indexType;
        const void* indexOffset;
        GLint baseVertex;
        GLint firstVertex;
        GLuint largestIndex;  // of an indexed draw, before the base vertex is added
    };
    bool drawingAllowed() const;
    HRESULT drawPrepared(const DrawCall& call);
    void issueDraw(const DrawCall& call);
    // Gathering small list draws (device_batch.cpp)
    bool gathers(D3DPRIMITIVETYPE type, INT baseVertex, int64_t highest, UINT indexCount);
    HRESULT gather(D3DPRIMITIVETYPE type, INT baseVertex, int64_t highest, UINT startIndex, UINT indexCount);
    FixedFunctionProgram* batchedProgram();
    void createBatchObjects();
    bool bindFramebuffer();
    void applyVertexFormat();
    bool bindStreamSources();
    bool bindUserStream(UINT stride);
    const Elements* currentElements();
    bool streamsCover(const Elements& elements, uint64_t vertexEnd) const;

    // The pipeline as GL state (device_pipeline.cpp)
    FixedFunctionProgram* currentProgram();
    void buildPipelineKey();
    void applyRasterState();
    void applyBlendState();
    void bindTextures();
    void uploadUniforms(FixedFunctionProgram& program);
    void uploadTransforms(const FixedFunctionProgram& program);
    void uploadLighting(const FixedFunctionProgram& program);
    void uploadPixelConstants(const FixedFunctionProgram& program);

    ULONG refs_ = 1;
    Direct3D* direct3D_;
    D3DDEVICE_CREATION_PARAMETERS creation_;
    D3DCAPS9 caps_;
    GlContext gl_;
    std::unique_ptr<SwapChain> swapChain_;
    // GL draws large buffers from their own bytes. Draws are numbered from 1 on; every draw
    // numbered up to finishedDraws_ is done.
    bool drawsInPlace_ = false;
    uint64_t drawNumber_ = 1;
    uint64_t finishedDraws_ = 0;
    Surface* autoDepthStencil_ = nullptr;
    Bound<Surface> renderTarget_;
    Bound<Surface> depthStencil_;
    DeviceState state_;
    StateBlock* recording_ = nullptr;
    std::set<PoolMember*> defaultPool_;
    Cooperation cooperation_ = Cooperation::Operational;
    bool inScene_ = false;
    BOOL cursorVisible_ = FALSE;
    BOOL softwareVertexProcessing_ = FALSE;
    D3DCLIPSTATUS9 clipStatus_{};
    D3DGAMMARAMP gammaRamp_{};

    // GL objects of the pipeline, and what was last sent to them.
    GlStateCache glState_;
    FixedFunctionPrograms programs_;
    PipelineKey key_{};
    FixedFunctionProgram* program_ = nullptr;
    bool pipelineChanged_ = true;
    FixedFunctionProgram* batchProgram_ = nullptr;
    bool batchProgramKnown_ = false;
    DrawBatch batch_;
    DroppedTriangles droppedTriangles_;  // of the draw being gathered
    Rasterisation rasterisation_;
    Rasterisation assumedRasterisation_;
    bool rasterisationOverridden_ = false;
    uint64_t trianglesLeftOut_ = 0;
    StreamingBuffer stream_;  // what gathered draws send
    size_t uniformAlignment_ = 256;
    bool flushing_ = false;
    const D3DLIGHT9* activeLights_[kMaxActiveLights] = {};
    uint64_t generations_[UniformGroupCount] = {};
    uint64_t lastGeneration_ = 0;
    bool framebufferKnown_ = false;
    bool framebufferComplete_ = false;
    GLuint attachedColour_ = 0, attachedDepth_ = 0;
    Bound<VertexDeclaration> formattedDeclaration_;  // whose attribute formats the vertex array holds
    struct SamplerParameters {
        GLint wrap[3], minFilter, magFilter;
        float minLod, lodBias, border[4];
    };
    SamplerParameters appliedSamplers_[kStageCount] = {};
    bool samplerKnown_[kStageCount] = {};
    GLuint framebuffer_ = 0;
    GLuint vertexArray_ = 0;
    GLuint streamBuffer_ = 0;  // vertices and indices of the UP draws
    GLuint indexStreamBuffer_ = 0;
    GLuint samplers_[kStageCount] = {};
    std::map<DWORD, Bound<VertexDeclaration>> fvfDeclarations_;
};

Device* asDevice(IDirect3DDevice9* device);

}  // namespace plat::d3d9
