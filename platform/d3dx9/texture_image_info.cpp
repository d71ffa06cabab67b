// D3DXGetImageInfoFromFile: what a file holds, without making anything of it.
#include "d3dx9tex.h"
#include "image_decode.h"
#include "out_of_memory.h"
#include "texture_file.h"
#include "texture_image_info.h"

namespace d3dxfile {

void describeImage(const image::Image& img, D3DXIMAGE_INFO* info) {
    if (!info) return;
    info->Width = img.width;
    info->Height = img.height;
    info->Depth = 1;
    info->MipLevels = img.mipLevels;
    info->Format = D3DFORMAT(img.pixelFormat);
    info->ResourceType = D3DRTYPE_TEXTURE;
    info->ImageFileFormat = D3DXIMAGE_FILEFORMAT(img.fileFormat);
}

}  // namespace d3dxfile

namespace {

HRESULT imageInfoFromMemory(LPCVOID pSrcData, UINT SrcDataSize, D3DXIMAGE_INFO* pSrcInfo) {
    if (!pSrcData || !SrcDataSize || !pSrcInfo) return d3dxfile::kInvalidCall;
    image::Image img;
    if (!image::decodeImage(static_cast<const uint8_t*>(pSrcData), SrcDataSize, img)) return d3dxfile::kInvalidData;
    d3dxfile::describeImage(img, pSrcInfo);
    return S_OK;
}

}  // namespace

HRESULT WINAPI D3DXGetImageInfoFromFileInMemory(LPCVOID pSrcData, UINT SrcDataSize, D3DXIMAGE_INFO* pSrcInfo) {
    return d3dx::outOfMemoryAsResult([&] { return imageInfoFromMemory(pSrcData, SrcDataSize, pSrcInfo); });
}

HRESULT WINAPI D3DXGetImageInfoFromFileA(LPCSTR pSrcFile, D3DXIMAGE_INFO* pSrcInfo) {
    if (!pSrcFile || !pSrcInfo) return d3dxfile::kInvalidCall;
    std::vector<uint8_t> bytes;
    if (!d3dxfile::readFileBytes(pSrcFile, bytes)) return d3dxfile::kInvalidData;
    if (bytes.empty()) return d3dxfile::kInvalidData;
    return D3DXGetImageInfoFromFileInMemory(bytes.data(), UINT(bytes.size()), pSrcInfo);
}
