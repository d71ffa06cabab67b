// The frames the program shows, for the step clock of scripts (automation.h).
#pragma once

namespace plat::automation {

// The layer's Direct3D presentation calls this once a frame is in its window.
void noteFrameShown();

}  // namespace plat::automation
