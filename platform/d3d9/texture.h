// IDirect3DTexture9: mip levels kept in memory in their own format and uploaded
// to a GL texture when a draw needs them; render-target textures live in GL.
#pragma once
#include <vector>

#include "d3d9/gl_api.h"
#include "d3d9/resource.h"

namespace plat::d3d9 {

class Surface;

class Texture final : public Resource<IDirect3DTexture9> {
public:
    static HRESULT create(Device* device, UINT width, UINT height, UINT levels, DWORD usage, D3DFORMAT format,
                          D3DPOOL pool, Texture** out);

    STDMETHOD_(D3DRESOURCETYPE, GetType)() override { return D3DRTYPE_TEXTURE; }
    STDMETHOD_(DWORD, SetLOD)(DWORD lod) override;
    STDMETHOD_(DWORD, GetLOD)() override { return lod_; }
    STDMETHOD_(DWORD, GetLevelCount)() override;
    STDMETHOD(SetAutoGenFilterType)(D3DTEXTUREFILTERTYPE filter) override;
    STDMETHOD_(D3DTEXTUREFILTERTYPE, GetAutoGenFilterType)() override { return autoGenFilter_; }
    STDMETHOD_(void, GenerateMipSubLevels)() override { dirty_ = true; }
    STDMETHOD(GetLevelDesc)(UINT level, D3DSURFACE_DESC* desc) override;
    STDMETHOD(GetSurfaceLevel)(UINT level, IDirect3DSurface9** surface) override;
    STDMETHOD(LockRect)(UINT level, D3DLOCKED_RECT* locked, const RECT* rect, DWORD flags) override;
    STDMETHOD(UnlockRect)(UINT level) override;
    STDMETHOD(AddDirtyRect)(const RECT* rect) override;

    // Called by a level when its pixels may have changed.
    void levelChanged() { dirty_ = true; }
    // The GL texture with the current pixels of every level.
    GLuint prepareForSampling();
    DWORD usage() const { return usage_; }
    UINT levelCount() const { return static_cast<UINT>(levels_.size()); }
    Surface* level(UINT index) const { return levels_[index]; }

protected:
    bool implements(REFIID riid) const override;

private:
    Texture(Device* device, DWORD usage, D3DPOOL pool);
    ~Texture() override;

    DWORD usage_;
    std::vector<Surface*> levels_;
    GLuint glTexture_ = 0;
    bool dirty_ = true;
    DWORD lod_ = 0;
    D3DTEXTUREFILTERTYPE autoGenFilter_ = D3DTEXF_LINEAR;
};

}  // namespace plat::d3d9
