// JPEG through libjpeg-turbo. Errors unwind by longjmp back to this frame; nothing
// between the setjmp and the library calls owns resources of its own.
#include <csetjmp>
#include <cstdio>

#include <jpeglib.h>
#include <jerror.h>

#include "image_decode.h"

namespace image {
namespace {

struct ErrorManager {
    jpeg_error_mgr base;
    jmp_buf jump;
};

void onError(j_common_ptr cinfo) { longjmp(reinterpret_cast<ErrorManager*>(cinfo->err)->jump, 1); }
void onMessage(j_common_ptr) {}

// A file that ends early would be decoded on as grey to its full declared size; a
// truncated file is refused instead, so a few bytes cannot ask for a large decode.
void onEmit(j_common_ptr cinfo, int level) {
    if (level < 0 && cinfo->err->msg_code == JWRN_JPEG_EOF) onError(cinfo);
}

// Progressive files can hold thousands of tiny scans; so many is never a real image.
void onProgress(j_common_ptr cinfo) {
    auto* d = reinterpret_cast<j_decompress_ptr>(cinfo);
    if (d->is_decompressor && d->input_scan_number > 256) onError(cinfo);
}

}  // namespace

bool decodeJpeg(const uint8_t* data, size_t size, Image& out) {
    jpeg_decompress_struct cinfo;
    ErrorManager err;
    jpeg_progress_mgr progress;
    cinfo.err = jpeg_std_error(&err.base);
    err.base.error_exit = onError;
    err.base.output_message = onMessage;
    err.base.emit_message = onEmit;
    progress.progress_monitor = onProgress;
    JSAMPROW row[1];
    if (setjmp(err.jump)) {
        jpeg_destroy_decompress(&cinfo);
        out.rgba.clear();
        return false;
    }
    jpeg_create_decompress(&cinfo);
    cinfo.progress = &progress;
    jpeg_mem_src(&cinfo, data, static_cast<unsigned long>(size));
    if (jpeg_read_header(&cinfo, TRUE) != JPEG_HEADER_OK) onError(reinterpret_cast<j_common_ptr>(&cinfo));
    bool cmyk = cinfo.jpeg_color_space == JCS_CMYK || cinfo.jpeg_color_space == JCS_YCCK;
    cinfo.out_color_space = cmyk ? JCS_CMYK : JCS_EXT_RGBA;
    // an 8 x 8 block takes at least two bits per component: a file far smaller than its
    // declared size is refused before anything of that size is allocated
    if (uint64_t(cinfo.image_width) * cinfo.image_height > uint64_t(size) * 1024 ||
        !allocate(out, cinfo.image_width, cinfo.image_height))
        onError(reinterpret_cast<j_common_ptr>(&cinfo));
    out.fileFormat = kJpg;
    out.pixelFormat = cinfo.num_components == 1 ? kL8 : kX8R8G8B8;
    jpeg_start_decompress(&cinfo);
    if (cinfo.output_width != out.width || cinfo.output_height != out.height) onError(reinterpret_cast<j_common_ptr>(&cinfo));
    while (cinfo.output_scanline < cinfo.output_height) {
        row[0] = out.pixel(0, cinfo.output_scanline);
        jpeg_read_scanlines(&cinfo, row, 1);
    }
    if (cmyk) {
        // Adobe stores CMYK inverted: each channel times K gives the colour
        for (size_t i = 0; i < out.rgba.size(); i += 4) {
            uint8_t* p = &out.rgba[i];
            uint32_t k = p[3];
            p[0] = uint8_t(p[0] * k / 255), p[1] = uint8_t(p[1] * k / 255), p[2] = uint8_t(p[2] * k / 255), p[3] = 255;
        }
    }
    jpeg_finish_decompress(&cinfo);
    jpeg_destroy_decompress(&cinfo);
    return true;
}

}  // namespace image
