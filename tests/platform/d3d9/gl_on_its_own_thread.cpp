// Mesa runs the GL calls of this test process on a thread of its own, as it does for many
// programs: a draw reads its buffers after the call returns, so what a test sees shows whether
// writing and freeing them waited for it.
#include <cstdlib>

namespace {

const bool glOnItsOwnThread = [] { return setenv("mesa_glthread", "true", 0) == 0; }();

}  // namespace

// Freed memory is filled, so that a draw reading bytes already freed draws something else.
extern "C" const char* __asan_default_options() { return "max_free_fill_size=65536"; }
