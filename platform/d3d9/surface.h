// IDirect3DSurface9: a plain surface in memory, a texture level, a colour render
// target (a GL texture) or a depth/stencil buffer (a GL renderbuffer).
#pragma once
#include <cstdint>
#include <vector>

#include "d3d9/formats.h"
#include "d3d9/gl_api.h"
#include "d3d9/resource.h"

namespace plat::d3d9 {

class Texture;

class Surface final : public Resource<IDirect3DSurface9> {
public:
    enum class Storage { Memory, ColourTarget, DepthStencil };

    struct Description {
        Storage storage = Storage::Memory;
        D3DFORMAT format = D3DFMT_UNKNOWN;
        D3DPOOL pool = D3DPOOL_SYSTEMMEM;
        DWORD usage = 0;
        UINT width = 0;
        UINT height = 0;
        D3DMULTISAMPLE_TYPE multiSample = D3DMULTISAMPLE_NONE;
        DWORD multiSampleQuality = 0;
        bool lockable = true;
    };

    // A standalone surface holds its own reference count.
    static Surface* createStandalone(Device* device, const Description& description);
    // A texture level counts its references on the texture.
    static Surface* createTextureLevel(Device* device, Texture* texture, UINT level, const Description& description);
    // A swap chain's buffers and the automatic depth buffer count them on the device.
    static Surface* createDeviceOwned(Device* device, const Description& description);

    // The container ends the life of its levels and buffers.
    void destroyContained();

    ULONG STDMETHODCALLTYPE AddRef() override;
    ULONG STDMETHODCALLTYPE Release() override;
    void bind() override;
    void unbind() override;

    STDMETHOD_(D3DRESOURCETYPE, GetType)() override { return D3DRTYPE_SURFACE; }
    STDMETHOD(GetContainer)(REFIID riid, void** container) override;
    STDMETHOD(GetDesc)(D3DSURFACE_DESC* desc) override;
    STDMETHOD(LockRect)(D3DLOCKED_RECT* locked, const RECT* rect, DWORD flags) override;
    STDMETHOD(UnlockRect)() override;
    STDMETHOD(GetDC)(HDC* dc) override;
    STDMETHOD(ReleaseDC)(HDC dc) override;

    const Description& description() const { return description_; }
    const FormatInfo& format() const { return *format_; }
    UINT width() const { return description_.width; }
    UINT height() const { return description_.height; }
    Storage storage() const { return description_.storage; }
    bool locked() const { return locked_; }
    // Memory surfaces: their bytes, rows `pitch()` apart.
    uint8_t* bytes() { return memory_.data(); }
    const uint8_t* bytes() const { return memory_.data(); }
    UINT pitch() const { return formatPitch(*format_, description_.width); }
    GLuint glTexture() const { return glTexture_; }
    GLuint glRenderbuffer() const { return glRenderbuffer_; }

    // Every pixel as 0xAARRGGBB, top row first.
    bool readPixels(std::vector<uint32_t>* argb) const;
    bool writePixels(const std::vector<uint32_t>& argb);
    // Gives the buffers of a swap chain a new size and format (Reset).
    void reallocate(UINT width, UINT height, D3DFORMAT format);

protected:
    bool implements(REFIID riid) const override;

private:
    Surface(Device* device, Texture* texture, UINT level, bool deviceOwned, const Description& description);
    ~Surface() override;
    void allocate();
    void release();

    Description description_;
    const FormatInfo* format_;
    Texture* texture_;
    UINT level_;
    bool deviceOwned_;
    std::vector<uint8_t> memory_;
    GLuint glTexture_ = 0;
    GLuint glRenderbuffer_ = 0;
    bool locked_ = false;
    DWORD lockFlags_ = 0;
    std::vector<uint8_t> lockCopy_;  // a render target's pixels while it is locked
};

}  // namespace plat::d3d9
