// Reference counting shared by every object a device hands out. Release returns the
// count left; while the application holds the object it holds a reference on the
// device. The device's own bindings (SetTexture, SetStreamSource, state blocks ...)
// keep the object alive with a separate count that Release does not report.
#pragma once
#include "d3d9/windows_headers.h"

namespace plat::d3d9 {

template <class Interface>
class DeviceChild : public Interface {
public:
    DeviceChild(const DeviceChild&) = delete;
    DeviceChild& operator=(const DeviceChild&) = delete;

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** object) override {
        if (!object) return E_POINTER;
        if (riid == IID_IUnknown || implements(riid)) {
            *object = static_cast<Interface*>(this);
            this->AddRef();
            return S_OK;
        }
        *object = nullptr;
        return E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override {
        if (refs_++ == 0) device_->AddRef();
        return refs_;
    }
    ULONG STDMETHODCALLTYPE Release() override {
        if (refs_ == 0) return 0;
        ULONG left = --refs_;
        if (left == 0) {
            IDirect3DDevice9* device = device_;
            if (binds_ == 0) delete this;
            device->Release();  // last: it may end the device, which unbinds this object
        }
        return left;
    }
    STDMETHOD(GetDevice)(IDirect3DDevice9** device) override {
        if (!device) return D3DERR_INVALIDCALL;
        device_->AddRef();
        *device = device_;
        return D3D_OK;
    }

    virtual void bind() { ++binds_; }
    virtual void unbind() {
        if (binds_ > 0 && --binds_ == 0 && refs_ == 0) delete this;
    }

protected:
    // The creator's reference is the first one; it takes a reference on the device.
    // A contained object (a texture level, a back buffer) counts nothing itself.
    explicit DeviceChild(IDirect3DDevice9* device, bool counted = true) : device_(device), refs_(counted ? 1 : 0) {
        if (counted) device_->AddRef();
    }
    ~DeviceChild() override = default;

    virtual bool implements(REFIID riid) const = 0;
    IDirect3DDevice9* device() const { return device_; }
    ULONG publicRefs() const { return refs_; }

private:
    IDirect3DDevice9* device_;
    ULONG refs_;
    ULONG binds_ = 0;
};

// A binding of the device (or of a state block) to one of its objects.
template <class T>
class Bound {
public:
    Bound() = default;
    explicit Bound(T* object) : object_(object) {
        if (object_) object_->bind();
    }
    Bound(const Bound& other) : Bound(other.object_) {}
    Bound& operator=(const Bound& other) {
        reset(other.object_);
        return *this;
    }
    ~Bound() { reset(nullptr); }

    void reset(T* object) {
        if (object) object->bind();
        T* old = object_;
        object_ = object;
        if (old) old->unbind();
    }
    T* get() const { return object_; }
    T* operator->() const { return object_; }
    explicit operator bool() const { return object_ != nullptr; }

private:
    T* object_ = nullptr;
};

}  // namespace plat::d3d9
