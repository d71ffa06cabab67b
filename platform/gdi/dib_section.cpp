// Keeping a DIB section's memory and its surface in step.
#include "gdi/objects.h"

namespace plat::gdi {

void loadDibSection(Bitmap& bitmap) {
    if (!bitmap.dib || bitmap.dib->bits.empty()) return;
}

void storeDibSection(Bitmap& bitmap) {
    if (!bitmap.dib || bitmap.dib->bits.empty()) return;
}

}  // namespace plat::gdi
