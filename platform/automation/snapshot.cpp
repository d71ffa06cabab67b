// What a window shows: its pixels as PNG, and the window tree as text.
#include <png.h>
#include <strings.h>

#include <cstdio>
#include <functional>
#include <vector>

#include "automation/automation.h"
#include "user/draw_target.h"

namespace plat::automation {

namespace {

constexpr UINT kGetCheck = 0x00F0;  // BM_GETCHECK

std::vector<std::function<std::string(HWND)>>& annotators() {
    static std::vector<std::function<std::string(HWND)>> list;
    return list;
}

std::string escaped(const std::string& text) {
    std::string out;
    for (char c : text) {
        if (c == '\n') out += "\\n";
        else if (c == '\r') out += "\\r";
        else if (c == '\t') out += "\\t";
        else if (c == '"' || c == '\\') out += std::string("\\") + c;
        else out += c;
    }
    return out;
}

void describe(HWND hwnd, int depth, std::string* out) {
    RECT r, c;
    GetWindowRect(hwnd, &r);
    GetClientRect(hwnd, &c);
    DWORD style = static_cast<DWORD>(GetWindowLongA(hwnd, GWL_STYLE));
    char line[1600];
    snprintf(line, sizeof(line), "%*s0x%08lX class=\"%s\" text=\"%s\" rect=(%ld,%ld)-(%ld,%ld) client=%ldx%ld style=0x%08lX %s",
             depth * 2, "", static_cast<unsigned long>(reinterpret_cast<uintptr_t>(hwnd)),
             escaped(windowClass(hwnd)).c_str(), escaped(windowText(hwnd)).c_str(), static_cast<long>(r.left),
             static_cast<long>(r.top), static_cast<long>(r.right), static_cast<long>(r.bottom),
             static_cast<long>(c.right), static_cast<long>(c.bottom), static_cast<unsigned long>(style),
             IsWindowVisible(hwnd) ? "visible" : "hidden");
    *out += line;
    if (style & WS_DISABLED) *out += " disabled";
    if ((style & WS_CHILD) && GetDlgCtrlID(hwnd)) *out += " id=" + std::to_string(GetDlgCtrlID(hwnd));
    if (strcasecmp(windowClass(hwnd).c_str(), "Button") == 0 && SendMessageA(hwnd, kGetCheck, 0, 0) > 0)
        *out += " checked";
    for (auto& annotate : annotators()) {
        std::string extra = annotate(hwnd);
        if (!extra.empty()) *out += " " + extra;
    }
    *out += "\n";
    for (HWND child = GetWindow(hwnd, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
        describe(child, depth + 1, out);
}

}  // namespace

void addTreeAnnotator(std::function<std::string(HWND)> annotate) { annotators().push_back(std::move(annotate)); }

std::string windowTree(HWND root) {
    std::string out;
    if (root) {
        describe(root, 0, &out);
        return out;
    }
    for (HWND top = GetTopWindow(nullptr); top; top = GetWindow(top, GW_HWNDNEXT)) describe(top, 0, &out);
    return out;
}

bool savePng(HWND hwnd, const std::string& path, bool clientOnly, std::string* error) {
    auto fail = [&](const std::string& why) {
        if (error) *error = why;
        return false;
    };
    DrawTarget target;
    if (!user::windowDrawTarget(hwnd, clientOnly, &target) || !target.surface) return fail("no such window");
    RECT size;
    if (clientOnly) {
        GetClientRect(hwnd, &size);
    } else {
        GetWindowRect(hwnd, &size);
        OffsetRect(&size, -size.left, -size.top);
    }
    int width = size.right, height = size.bottom;
    if (width <= 0 || height <= 0) return fail("the window has no pixels");
    // volatile: read again after libpng's longjmp back to the setjmp below.
    FILE* volatile file = fopen(path.c_str(), "wb");
    if (!file) return fail("cannot write " + path);
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!png || !info || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        fclose(file);
        return fail("PNG writing failed");
    }
    png_init_io(png, file);
    png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8, PNG_COLOR_TYPE_RGB,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    std::vector<png_byte> row(static_cast<size_t>(width) * 3);
    const Surface& s = *target.surface;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            int sx = target.origin.x + x, sy = target.origin.y + y;
            uint32_t px = s.contains(sx, sy) ? s.row(sy)[sx] : 0;
            row[static_cast<size_t>(x) * 3] = static_cast<png_byte>(px >> 16);
            row[static_cast<size_t>(x) * 3 + 1] = static_cast<png_byte>(px >> 8);
            row[static_cast<size_t>(x) * 3 + 2] = static_cast<png_byte>(px);
        }
        png_write_row(png, row.data());
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    if (fclose(file) != 0) return fail("cannot finish " + path);
    return true;
}

}  // namespace plat::automation
