// Every release of an interface sets its holder to null, so a release may be repeated.
#pragma once

template <class Interface>
void releaseAndClear(Interface*& pointer) {
    if (pointer) pointer->Release();
    pointer = nullptr;
}
