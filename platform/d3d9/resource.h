// What every Direct3D resource shares: private data, priority, its pool.
#pragma once
#include <cstring>
#include <map>
#include <vector>

#include "d3d9/device_child.h"

namespace plat::d3d9 {

class Device;

// Lets the device ask, at Reset, which default-pool objects the application still holds.
class PoolMember {
public:
    virtual ~PoolMember() = default;
    virtual bool heldByApplication() const = 0;
};

// Registers a default-pool object with its device for its lifetime.
void registerPoolMember(Device* device, D3DPOOL pool, PoolMember* member);
void unregisterPoolMember(Device* device, D3DPOOL pool, PoolMember* member);

template <class Interface>
class Resource : public DeviceChild<Interface>, public PoolMember {
public:
    STDMETHOD(SetPrivateData)(REFGUID guid, const void* data, DWORD size, DWORD flags) override {
        if (!data && size) return D3DERR_INVALIDCALL;
        FreePrivateData(guid);
        PrivateEntry entry;
        if (flags & D3DSPD_IUNKNOWN) {
            if (size != sizeof(IUnknown*)) return D3DERR_INVALIDCALL;
            entry.object = *static_cast<IUnknown* const*>(data);
            if (entry.object) entry.object->AddRef();
        } else {
            const BYTE* bytes = static_cast<const BYTE*>(data);
            entry.bytes.assign(bytes, bytes + size);
        }
        privateData_[key(guid)] = std::move(entry);
        return D3D_OK;
    }
    STDMETHOD(GetPrivateData)(REFGUID guid, void* data, DWORD* size) override {
        if (!size) return D3DERR_INVALIDCALL;
        auto it = privateData_.find(key(guid));
        if (it == privateData_.end()) return D3DERR_NOTFOUND;
        const PrivateEntry& entry = it->second;
        DWORD needed = entry.object ? sizeof(IUnknown*) : static_cast<DWORD>(entry.bytes.size());
        if (!data) {
            *size = needed;
            return D3D_OK;
        }
        if (*size < needed) {
            *size = needed;
            return D3DERR_MOREDATA;
        }
        if (entry.object) {
            entry.object->AddRef();
            *static_cast<IUnknown**>(data) = entry.object;
        } else if (needed) {
            memcpy(data, entry.bytes.data(), needed);
        }
        *size = needed;
        return D3D_OK;
    }
    STDMETHOD(FreePrivateData)(REFGUID guid) override {
        auto it = privateData_.find(key(guid));
        if (it == privateData_.end()) return D3DERR_NOTFOUND;
        if (it->second.object) it->second.object->Release();
        privateData_.erase(it);
        return D3D_OK;
    }
    STDMETHOD_(DWORD, SetPriority)(DWORD priority) override {
        DWORD old = priority_;
        if (pool_ == D3DPOOL_MANAGED) priority_ = priority;
        return old;
    }
    STDMETHOD_(DWORD, GetPriority)() override { return priority_; }
    STDMETHOD_(void, PreLoad)() override {}

    D3DPOOL pool() const { return pool_; }
    bool heldByApplication() const override { return this->publicRefs() > 0; }

protected:
    Resource(Device* device, IDirect3DDevice9* asInterface, D3DPOOL pool, bool counted = true)
        : DeviceChild<Interface>(asInterface, counted), owner_(device), pool_(pool) {
        registerPoolMember(owner_, pool_, this);
    }
    ~Resource() override {
        unregisterPoolMember(owner_, pool_, this);
        for (auto& [guid, entry] : privateData_)
            if (entry.object) entry.object->Release();
    }
    Device* owner() const { return owner_; }

private:
    struct PrivateEntry {
        std::vector<BYTE> bytes;
        IUnknown* object = nullptr;
    };
    using Key = std::vector<BYTE>;
    static Key key(REFGUID guid) {
        const BYTE* p = reinterpret_cast<const BYTE*>(&guid);
        return Key(p, p + sizeof(GUID));
    }

    Device* owner_;
    D3DPOOL pool_;
    DWORD priority_ = 0;
    std::map<Key, PrivateEntry> privateData_;
};

}  // namespace plat::d3d9
