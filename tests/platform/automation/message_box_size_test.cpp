// Message boxes with texts wider or taller than the screen: the text wraps (a
// word longer than a line is broken inside), the box stays on the work area,
// and the box holds the whole text.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "automation/automation.h"
#include "surface_grid.h"
#include "user/message_box.h"

using namespace plat::automation;

namespace {

struct SeenBox {
    RECT window{}, client{};
    RECT text{};  // the text's area, in the box's client area
    std::string said;
    bool inkOnLastLine = false;
};

int lineHeight() {
    HDC dc = GetDC(nullptr);
    HGDIOBJ old = SelectObject(dc, GetStockObject(DEFAULT_GUI_FONT));
    TEXTMETRICA tm{};
    GetTextMetricsA(dc, &tm);
    SelectObject(dc, old);
    ReleaseDC(nullptr, dc);
    return tm.tmHeight;
}

// Shows an ownerless box with the text and looks at it once it is painted.
SeenBox show(const std::string& text) {
    SeenBox seen;
    Step painted{"the box is painted", [](std::string*) { return topMessageBox() ? StepResult::Done : StepResult::Again; }};
    Step look{"look at the box", [&seen](std::string* error) {
                  HWND box = topMessageBox();
                  WindowQuery query;
                  query.className = plat::user::kMessageBoxTextClass;
                  query.within = box;
                  HWND textWindow = findWindow(query);
                  if (!textWindow) {
                      *error = "the box has no text";
                      return StepResult::Failed;
                  }
                  GetWindowRect(box, &seen.window);
                  GetClientRect(box, &seen.client);
                  GetWindowRect(textWindow, &seen.text);
                  MapWindowPoints(nullptr, box, reinterpret_cast<POINT*>(&seen.text), 2);
                  seen.said = messageBoxText(box);
                  // Some pixel of the lowest line's band differs from the box's face.
                  const uint32_t face = GetSysColor(COLOR_BTNFACE);
                  const uint32_t faceRgb = (GetRValue(face) << 16) | (GetGValue(face) << 8) | GetBValue(face);
                  const int width = seen.text.right - seen.text.left, height = seen.text.bottom - seen.text.top;
                  for (int y = std::max(height - lineHeight(), 0); y < height && !seen.inkOnLastLine; ++y)
                      for (int x = 0; x < width && !seen.inkOnLastLine; ++x)
                          seen.inkOnLastLine = testsupport::clientPixel(textWindow, x, y) != faceRgb;
                  answerMessageBox(box, "OK");
                  return StepResult::Done;
              }};
    runScript({painted, look});
    MessageBoxA(nullptr, text.c_str(), "Error", MB_OK | MB_ICONHAND);
    return seen;
}

std::string repeated(const std::string& part, int times) {
    std::string out;
    for (int k = 0; k < times; ++k) out += part;
    return out;
}

TEST(MessageBoxSize, LongTextsWrapWithinTheScreenAndReachTheBoxWhole) {
    setFailureHandler([](const std::string& why) { ADD_FAILURE() << why; });
    RECT work;
    ASSERT_TRUE(SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0));
    const int workWidth = work.right - work.left;
    const int line = lineHeight();
    const struct {
        const char* name;
        std::string text;
        bool wraps;
    } cases[] = {
        {"a short question", "Save changes to knot.x?", false},
        {"a name of 2,000 characters",
         "Could not open File \"" + std::string(2000, 'n') + ".bmp\": the file cannot be opened", true},
        {"a name of 100,000 characters",
         "Could not open File \"" + std::string(100000, 'n') + ".bmp\": the file cannot be opened", true},
        {"2,000 words", repeated("texture ", 2000), true},
        {"3,000 lines", repeated("line\n", 3000), true},
        {"a word and a long one", "Missing: " + std::string(3000, 'W'), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const SeenBox seen = show(c.text);
        EXPECT_TRUE(seen.said == c.text) << "the box holds " << seen.said.size() << " characters of "
                                         << c.text.size() << ", not the whole text";
        EXPECT_GE(seen.window.left, work.left);
        EXPECT_GE(seen.window.top, work.top);
        EXPECT_LE(seen.window.right, work.right);
        EXPECT_LE(seen.window.bottom, work.bottom);
        EXPECT_LE(seen.window.right - seen.window.left, workWidth * 7 / 8);
        EXPECT_GE(seen.text.left, 0);
        EXPECT_GE(seen.text.top, 0);
        EXPECT_LE(seen.text.right, seen.client.right);
        EXPECT_LE(seen.text.bottom, seen.client.bottom);
        if (c.wraps) {
            EXPECT_GE(seen.text.bottom - seen.text.top, 2 * line) << "the text takes several lines";
        } else {
            EXPECT_LT(seen.text.bottom - seen.text.top, 2 * line) << "a short text takes one line";
            EXPECT_LT(seen.window.right - seen.window.left, workWidth / 2);
        }
        EXPECT_TRUE(seen.inkOnLastLine) << "the lines are drawn down to the bottom of the text's area";
    }
}

}  // namespace
