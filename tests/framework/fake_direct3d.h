// A Direct3D object whose adapters, modes and device answers a test lays out,
// for the enumeration and the choice of settings.
#pragma once
#include <d3d9.h>

#include <cstring>
#include <set>
#include <string>
#include <tuple>
#include <vector>

struct FakeDevice {
    D3DDEVTYPE type = D3DDEVTYPE_HAL;
    DWORD devCaps = D3DDEVCAPS_HWTRANSFORMANDLIGHT;
    DWORD presentationIntervals = D3DPRESENT_INTERVAL_IMMEDIATE | D3DPRESENT_INTERVAL_ONE;
    // (adapter format, back-buffer format, windowed) pairs that CheckDeviceType accepts.
    std::set<std::tuple<D3DFORMAT, D3DFORMAT, bool>> acceptedPairs;
    std::set<D3DFORMAT> depthFormats = {D3DFMT_D16, D3DFMT_D24S8};
    std::set<int> multiSampleTypes = {D3DMULTISAMPLE_NONE};
    // (depth format, multisample type) pairs that do not work together.
    std::set<std::pair<D3DFORMAT, int>> conflicts;

    void Accept(D3DFORMAT adapterFormat, D3DFORMAT backBufferFormat, bool windowed) {
        acceptedPairs.insert(std::make_tuple(adapterFormat, backBufferFormat, windowed));
    }
};

struct FakeAdapter {
    std::string description = "Fake adapter";
    D3DDISPLAYMODE desktop = {1024, 768, 60, D3DFMT_X8R8G8B8};
    std::vector<D3DDISPLAYMODE> modes;
    std::vector<FakeDevice> devices;
};

class FakeDirect3D : public IDirect3D9 {
public:
    std::vector<FakeAdapter> adapters;
    bool desktopReadable = true;

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID, void**) override { return E_NOINTERFACE; }
    ULONG STDMETHODCALLTYPE AddRef() override { return ++references; }
    ULONG STDMETHODCALLTYPE Release() override { return --references; }

    HRESULT STDMETHODCALLTYPE RegisterSoftwareDevice(void*) override { return E_NOTIMPL; }
    UINT STDMETHODCALLTYPE GetAdapterCount() override { return static_cast<UINT>(adapters.size()); }
    HRESULT STDMETHODCALLTYPE GetAdapterIdentifier(UINT adapter, DWORD, D3DADAPTER_IDENTIFIER9* identifier) override {
        if (adapter >= adapters.size()) return D3DERR_INVALIDCALL;
        memset(identifier, 0, sizeof(*identifier));
        strncpy(identifier->Description, adapters[adapter].description.c_str(), sizeof(identifier->Description) - 1);
        return S_OK;
    }
    UINT STDMETHODCALLTYPE GetAdapterModeCount(UINT adapter, D3DFORMAT format) override {
        return static_cast<UINT>(ModesOf(adapter, format).size());
    }
    HRESULT STDMETHODCALLTYPE EnumAdapterModes(UINT adapter, D3DFORMAT format, UINT index,
                                               D3DDISPLAYMODE* mode) override {
        const std::vector<D3DDISPLAYMODE> modes = ModesOf(adapter, format);
        if (index >= modes.size()) return D3DERR_INVALIDCALL;
        *mode = modes[index];
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetAdapterDisplayMode(UINT adapter, D3DDISPLAYMODE* mode) override {
        if (!desktopReadable || adapter >= adapters.size()) return D3DERR_INVALIDCALL;
        *mode = adapters[adapter].desktop;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE CheckDeviceType(UINT adapter, D3DDEVTYPE type, D3DFORMAT adapterFormat,
                                              D3DFORMAT backBufferFormat, BOOL windowed) override {
        const FakeDevice* device = DeviceOf(adapter, type);
        if (device == nullptr) return D3DERR_NOTAVAILABLE;
        return device->acceptedPairs.count(std::make_tuple(adapterFormat, backBufferFormat, windowed != FALSE))
                   ? S_OK
                   : D3DERR_NOTAVAILABLE;
    }
    HRESULT STDMETHODCALLTYPE CheckDeviceFormat(UINT adapter, D3DDEVTYPE type, D3DFORMAT, DWORD usage,
                                                D3DRESOURCETYPE, D3DFORMAT format) override {
        const FakeDevice* device = DeviceOf(adapter, type);
        if (device == nullptr) return D3DERR_NOTAVAILABLE;
        if (usage == D3DUSAGE_DEPTHSTENCIL) return device->depthFormats.count(format) ? S_OK : D3DERR_NOTAVAILABLE;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE CheckDeviceMultiSampleType(UINT adapter, D3DDEVTYPE type, D3DFORMAT surfaceFormat,
                                                         BOOL, D3DMULTISAMPLE_TYPE sampleType,
                                                         DWORD* qualityLevels) override {
        const FakeDevice* device = DeviceOf(adapter, type);
        if (device == nullptr || !device->multiSampleTypes.count(sampleType)) return D3DERR_NOTAVAILABLE;
        if (device->conflicts.count(std::make_pair(surfaceFormat, static_cast<int>(sampleType))))
            return D3DERR_NOTAVAILABLE;
        if (qualityLevels != nullptr) *qualityLevels = 1;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE CheckDepthStencilMatch(UINT, D3DDEVTYPE, D3DFORMAT, D3DFORMAT, D3DFORMAT) override {
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE CheckDeviceFormatConversion(UINT, D3DDEVTYPE, D3DFORMAT, D3DFORMAT) override {
        return D3DERR_NOTAVAILABLE;
    }
    HRESULT STDMETHODCALLTYPE GetDeviceCaps(UINT adapter, D3DDEVTYPE type, D3DCAPS9* caps) override {
        const FakeDevice* device = DeviceOf(adapter, type);
        if (device == nullptr) return D3DERR_NOTAVAILABLE;
        memset(caps, 0, sizeof(*caps));
        caps->DeviceType = type;
        caps->AdapterOrdinal = adapter;
        caps->DevCaps = device->devCaps;
        caps->PresentationIntervals = device->presentationIntervals;
        return S_OK;
    }
    HMONITOR STDMETHODCALLTYPE GetAdapterMonitor(UINT) override { return nullptr; }
    HRESULT STDMETHODCALLTYPE CreateDevice(UINT, D3DDEVTYPE, HWND, DWORD, D3DPRESENT_PARAMETERS*,
                                           IDirect3DDevice9**) override {
        return D3DERR_NOTAVAILABLE;
    }

private:
    std::vector<D3DDISPLAYMODE> ModesOf(UINT adapter, D3DFORMAT format) const {
        std::vector<D3DDISPLAYMODE> found;
        if (adapter >= adapters.size()) return found;
        for (const D3DDISPLAYMODE& mode : adapters[adapter].modes)
            if (mode.Format == format) found.push_back(mode);
        return found;
    }
    const FakeDevice* DeviceOf(UINT adapter, D3DDEVTYPE type) const {
        if (adapter >= adapters.size()) return nullptr;
        for (const FakeDevice& device : adapters[adapter].devices)
            if (device.type == type) return &device;
        return nullptr;
    }

    ULONG references = 1;
};
