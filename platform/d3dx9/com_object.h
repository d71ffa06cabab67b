// Reference counting and QueryInterface shared by the layer's COM objects.
#pragma once
#include <initializer_list>

#include "unknwn.h"

namespace d3dx {

template <typename Interface>
class ComObject : public Interface {
public:
    ULONG STDMETHODCALLTYPE AddRef() override { return ++references_; }
    ULONG STDMETHODCALLTYPE Release() override {
        ULONG left = --references_;
        if (left == 0) delete this;
        return left;
    }

protected:
    // Hands out this object, with a new reference, for IUnknown and the given interfaces.
    HRESULT answer(REFIID riid, void** object, std::initializer_list<const IID*> interfaces) {
        if (!object) return E_POINTER;
        bool known = riid == IID_IUnknown;
        for (const IID* iid : interfaces) known = known || riid == *iid;
        if (!known) {
            *object = nullptr;
            return E_NOINTERFACE;
        }
        AddRef();
        *object = static_cast<Interface*>(this);
        return S_OK;
    }

private:
    ULONG references_ = 1;
};

}  // namespace d3dx
