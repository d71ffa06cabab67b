// Device contexts: the drawing state and where the pixels go.
#pragma once
#include <memory>
#include <optional>
#include <vector>
#include "core/handles.h"
#include "gdi/objects.h"
#include "user/draw_target.h"

namespace plat::gdi {

struct DcState {
    uint32_t pen = 0, brush = 0, font = 0, bitmap = 0, palette = 0;  // selected handles
    std::shared_ptr<Pen> penObject;
    std::shared_ptr<Brush> brushObject;
    std::shared_ptr<Font> fontObject;
    std::shared_ptr<Bitmap> bitmapObject;
    COLORREF textColor = RGB(0, 0, 0);
    COLORREF bkColor = RGB(255, 255, 255);
    COLORREF dcBrushColor = RGB(255, 255, 255);
    COLORREF dcPenColor = RGB(0, 0, 0);
    int bkMode = OPAQUE;
    int rop2 = R2_COPYPEN;
    int stretchMode = BLACKONWHITE;
    int mapMode = MM_TEXT;
    UINT textAlign = TA_LEFT | TA_TOP | TA_NOUPDATECP;
    int charExtra = 0;
    POINT position{0, 0};
    POINT brushOrigin{0, 0};
    POINT windowOrigin{0, 0}, viewportOrigin{0, 0};
    SIZE windowExtent{1, 1}, viewportExtent{1, 1};
    std::optional<RectList> clip;  // device coordinates; none = whole surface
};

struct DeviceContext {
    uint32_t handle = 0;
    HWND window = nullptr;  // null for memory DCs
    bool clientArea = true;
    DrawTarget target;          // window DCs: surface, origin and visible parts
    std::optional<RECT> paintClip;  // window DCs: device coordinates
    DcState state;
    std::vector<DcState> saved;
    bool changedSinceNotify = false;
    unsigned styleStep = 0;  // dash position carried from one LineTo to the next
    bool releasable = false;  // made by GetDC / BeginPaint: ReleaseDC ends it

    // Derived from the above by refresh(): the clip in surface coordinates.
    Surface* surface = nullptr;
    POINT origin{0, 0};
    RectList clip;
    RECT clipBounds{0, 0, 0, 0};
    int surfaceWidth = 0, surfaceHeight = 0;  // the surface's size when the clip was worked out
    bool stale = true;

    void refresh();
    bool isMemory() const { return window == nullptr; }

    // Logical to device coordinates (and back) under the mapping mode.
    bool identityMapping() const {
        return state.windowExtent.cx == state.viewportExtent.cx && state.windowExtent.cy == state.viewportExtent.cy;
    }
    POINT toDevice(int x, int y) const {
        if (identityMapping())
            return POINT{x - state.windowOrigin.x + state.viewportOrigin.x, y - state.windowOrigin.y + state.viewportOrigin.y};
        return scaledToDevice(x, y);
    }
    POINT scaledToDevice(int x, int y) const;
    POINT toLogical(int x, int y) const;
    // A logical length along x or y as a device length (absolute value).
    int deviceLengthX(int n) const;
    int deviceLengthY(int n) const;
};

HandleTable<DeviceContext>& dcTable();
// The last DC found is remembered: drawing calls come in long runs on one DC.
extern uint32_t lastFoundDC;
extern DeviceContext* lastFoundDCObject;
DeviceContext* findDCInTable(uint32_t value);
inline DeviceContext* findDC(HDC hdc) {
    uint32_t value = handleValue(hdc);
    if (value && value == lastFoundDC) return lastFoundDCObject;
    return findDCInTable(value);
}
HDC addDC(std::unique_ptr<DeviceContext> dc);
void initDefaultState(DcState& state);

// Pixels of one drawing call: a surface in which drawing is clipped.
// Takes care of DIB section memory and of telling USER a window changed.
class DrawScope {
public:
    explicit DrawScope(HDC hdc);
    ~DrawScope();
    DrawScope(const DrawScope&) = delete;
    DrawScope& operator=(const DrawScope&) = delete;
    explicit operator bool() const { return dc_ != nullptr; }
    DeviceContext& dc() const { return *dc_; }
    Surface& surface() const { return *dc_->surface; }

private:
    DeviceContext* dc_ = nullptr;
};

void notifyWindowChanged(DeviceContext& dc);

}  // namespace plat::gdi
