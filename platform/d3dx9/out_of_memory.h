// A D3DX call that runs out of memory fails with E_OUTOFMEMORY, as the platform's own
// functions do, instead of ending the program with an exception.
#pragma once
#include <new>
#include <stdexcept>

#include "d3dx9.h"

namespace d3dx {

template <class Call>
HRESULT outOfMemoryAsResult(Call call) noexcept {
    try {
        return call();
    } catch (const std::bad_alloc&) {
        return E_OUTOFMEMORY;
    } catch (const std::length_error&) {  // a size no container can hold
        return E_OUTOFMEMORY;
    }
}

}  // namespace d3dx
