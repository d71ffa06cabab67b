#include "StripEntry.h"

StripEntry::StripEntry()
    : singleStrip(nullptr), manyStrips(nullptr), singleStripIndexCount(0), stripLengths(nullptr), stripCount(0) {}

void StripEntry::release() {
    if (singleStrip) singleStrip->Release();
    singleStrip = nullptr;
    if (manyStrips) manyStrips->Release();
    manyStrips = nullptr;
    delete[] stripLengths;
    stripLengths = nullptr;
    singleStripIndexCount = 0;
    stripCount = 0;
}
