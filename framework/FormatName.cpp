#include <cstring>

#include "D3DHelpers.h"

namespace {

struct NamedFormat {
    D3DFORMAT format;
    const char* name;
};

#define NAMED(format) {format, #format}

const NamedFormat kFormatNames[] = {
    NAMED(D3DFMT_UNKNOWN),       NAMED(D3DFMT_R8G8B8),        NAMED(D3DFMT_A8R8G8B8),
    NAMED(D3DFMT_X8R8G8B8),      NAMED(D3DFMT_R5G6B5),        NAMED(D3DFMT_X1R5G5B5),
    NAMED(D3DFMT_A1R5G5B5),      NAMED(D3DFMT_A4R4G4B4),      NAMED(D3DFMT_R3G3B2),
    NAMED(D3DFMT_A8),            NAMED(D3DFMT_A8R3G3B2),      NAMED(D3DFMT_X4R4G4B4),
    NAMED(D3DFMT_A2B10G10R10),   NAMED(D3DFMT_A8B8G8R8),      NAMED(D3DFMT_X8B8G8R8),
    NAMED(D3DFMT_G16R16),        NAMED(D3DFMT_A2R10G10B10),   NAMED(D3DFMT_A16B16G16R16),
    NAMED(D3DFMT_A8P8),          NAMED(D3DFMT_P8),            NAMED(D3DFMT_L8),
    NAMED(D3DFMT_A8L8),          NAMED(D3DFMT_A4L4),          NAMED(D3DFMT_V8U8),
    NAMED(D3DFMT_L6V5U5),        NAMED(D3DFMT_X8L8V8U8),      NAMED(D3DFMT_Q8W8V8U8),
    NAMED(D3DFMT_V16U16),        NAMED(D3DFMT_A2W10V10U10),   NAMED(D3DFMT_D16_LOCKABLE),
    NAMED(D3DFMT_D32),           NAMED(D3DFMT_D15S1),         NAMED(D3DFMT_D24S8),
    NAMED(D3DFMT_D24X8),         NAMED(D3DFMT_D24X4S4),       NAMED(D3DFMT_D16),
    NAMED(D3DFMT_L16),           NAMED(D3DFMT_VERTEXDATA),    NAMED(D3DFMT_INDEX16),
    NAMED(D3DFMT_INDEX32),       NAMED(D3DFMT_Q16W16V16U16),  NAMED(D3DFMT_R16F),
    NAMED(D3DFMT_G16R16F),       NAMED(D3DFMT_A16B16G16R16F), NAMED(D3DFMT_R32F),
    NAMED(D3DFMT_G32R32F),       NAMED(D3DFMT_A32B32G32R32F), NAMED(D3DFMT_CxV8U8),
    NAMED(D3DFMT_MULTI2_ARGB8),  NAMED(D3DFMT_DXT1),          NAMED(D3DFMT_DXT2),
    NAMED(D3DFMT_YUY2),          NAMED(D3DFMT_DXT3),          NAMED(D3DFMT_DXT4),
    NAMED(D3DFMT_DXT5),          NAMED(D3DFMT_UYVY),
};

#undef NAMED

const char kPrefix[] = "D3DFMT_";

}  // namespace

const char* FormatName(D3DFORMAT format, bool withPrefix) {
    const char* name = "Unknown format";
    for (const NamedFormat& entry : kFormatNames) {
        if (entry.format == format) {
            name = entry.name;
            break;
        }
    }
    if (!withPrefix && strstr(name, kPrefix) != nullptr) return name + strlen(kPrefix);
    return name;
}
