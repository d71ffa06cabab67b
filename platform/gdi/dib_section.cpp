// Keeping a DIB section's memory and its surface in step.
#include "gdi/objects.h"

namespace plat::gdi {

void loadDibSection(Bitmap& bitmap) {
    if (!bitmap.dib || bitmap.dib->bits.empty()) return;
    DibSection& dib = *bitmap.dib;
    static thread_local std::vector<uint8_t> written;
    decodeDib(dib.layout, dib.bits.data(), dib.bits.size(), 0, dib.layout.height, bitmap.surface, written);
}

void storeDibSection(Bitmap& bitmap) {
    if (!bitmap.dib || bitmap.dib->bits.empty()) return;
    DibSection& dib = *bitmap.dib;
    encodeDib(dib.layout, bitmap.surface, 0, dib.layout.height, dib.bits.data());
}

}  // namespace plat::gdi
