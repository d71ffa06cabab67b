// Every release of an interface sets its holder to null, so a release may be repeated.
#pragma once

template <class Interface>
void releaseAndClear(Interface*& pointer) {
    if (pointer) pointer->Release();
    pointer = nullptr;
}

// The same for an owned array.
template <class Element>
void deleteArrayAndClear(Element*& array) {
    delete[] array;
    array = nullptr;
}
