// Back to the state of a fresh process, for tests that run many cases in one.
#include "automation/automation.h"
#include "comdlg/starting_folder.h"
#include "user/message_queue.h"
#include "user/window_state.h"

namespace plat::automation {

void resetSession() {
    using namespace plat::user;
    ReleaseCapture();
    for (HWND top = GetTopWindow(nullptr); top; top = GetTopWindow(nullptr))
        if (!DestroyWindow(top)) break;
    // What the program or a test registered goes; the layer's own classes (no
    // instance, or global like the built-in controls) stay.
    State& s = state();
    for (auto it = s.classes.begin(); it != s.classes.end();) {
        const bool layers = it->second->instance == nullptr || (it->second->style & CS_GLOBALCLASS);
        it = layers ? std::next(it) : s.classes.erase(it);
    }
    queue().clear();
    s.focus = nullptr;
    s.active = nullptr;
    s.capture = nullptr;
    s.clipCursor = false;
    plat::comdlg::forgetChosenFolders();
}

}  // namespace plat::automation
