// The start-up choice of device settings: the best windowed and the best
// fullscreen combination the enumeration found.
#include <cstring>

#include "D3DApplication.h"

namespace {

template <typename Record>
Record* ItemAt(CItemArray* list, UINT index) {
    return static_cast<Record*>(list->GetItem(index));
}

template <typename Value>
Value FirstValue(CItemArray* list) {
    return list->Count() > 0 ? *static_cast<Value*>(list->GetItem(0)) : Value();
}

bool DeviceSkipped(const DeviceRecord* device, bool hardwareRequired, bool referenceRequired) {
    return (hardwareRequired && device->deviceType != D3DDEVTYPE_HAL) ||
           (referenceRequired && device->deviceType != D3DDEVTYPE_REF);
}

// How well a fullscreen mode fits the desktop: the desktop's exact size ranks
// above a mode that only shares its width, which ranks above any other.
enum ModeFit { OtherSize = 0, SameWidth = 1, SameSize = 2 };

ModeFit FitOf(const D3DDISPLAYMODE& mode, const D3DDISPLAYMODE& desktop) {
    if (mode.Width == desktop.Width && mode.Height == desktop.Height) return SameSize;
    if (mode.Width == desktop.Width) return SameWidth;
    return OtherSize;
}

D3DDISPLAYMODE ChooseFullscreenMode(AdapterRecord* adapter, D3DFORMAT format, const D3DDISPLAYMODE& desktop) {
    D3DDISPLAYMODE chosen;
    memset(&chosen, 0, sizeof(chosen));
    ModeFit chosenFit = OtherSize;
    for (UINT i = 0; i < adapter->displayModes->Count(); ++i) {
        const D3DDISPLAYMODE mode = *ItemAt<D3DDISPLAYMODE>(adapter->displayModes, i);
        if (mode.Format != format) continue;
        const ModeFit fit = FitOf(mode, desktop);
        if (fit == SameSize && mode.RefreshRate == desktop.RefreshRate) return mode;
        bool take = false;
        if (fit == SameSize)
            take = chosenFit < SameSize || mode.RefreshRate > chosen.RefreshRate;
        else if (fit == SameWidth)
            take = chosenFit <= SameWidth;
        else
            take = chosen.Width == 0;
        if (take) {
            chosen = mode;
            chosenFit = fit;
        }
    }
    return chosen;
}

}  // namespace

bool CD3DApplication::FindBestWindowedSettings(bool hardwareRequired, bool referenceRequired) {
    D3DDISPLAYMODE desktop;
    if (direct3D == nullptr || FAILED(direct3D->GetAdapterDisplayMode(0, &desktop))) return false;
    if (deviceEnumerator.adapters == nullptr) return false;

    AdapterRecord* bestAdapter = nullptr;
    DeviceRecord* bestDevice = nullptr;
    DeviceComboRecord* bestCombo = nullptr;
    bool done = false;
    for (UINT a = 0; a < deviceEnumerator.adapters->Count() && !done; ++a) {
        AdapterRecord* adapter = ItemAt<AdapterRecord>(deviceEnumerator.adapters, a);
        for (UINT d = 0; d < adapter->devices->Count() && !done; ++d) {
            DeviceRecord* device = ItemAt<DeviceRecord>(adapter->devices, d);
            if (DeviceSkipped(device, hardwareRequired, referenceRequired)) continue;
            for (UINT c = 0; c < device->combos->Count(); ++c) {
                DeviceComboRecord* combo = ItemAt<DeviceComboRecord>(device->combos, c);
                if (!combo->windowed || combo->adapterFormat != desktop.Format) continue;
                const bool matches = combo->backBufferFormat == combo->adapterFormat;
                const bool hal = combo->deviceType == D3DDEVTYPE_HAL;
                if (bestCombo == nullptr || (bestCombo->deviceType != D3DDEVTYPE_HAL && hal) || (hal && matches)) {
                    bestAdapter = adapter;
                    bestDevice = device;
                    bestCombo = combo;
                    if (hal && matches) {
                        done = true;
                        break;
                    }
                }
            }
        }
    }
    if (bestCombo == nullptr) return false;

    deviceSettings.windowedAdapter = bestAdapter;
    deviceSettings.windowedDevice = bestDevice;
    deviceSettings.windowedCombo = bestCombo;
    deviceSettings.windowed = true;
    deviceSettings.windowedDisplayMode = desktop;
    deviceSettings.windowedWidth = clientRect.right - clientRect.left;
    deviceSettings.windowedHeight = clientRect.bottom - clientRect.top;
    if (deviceEnumerator.usesDepthBuffer)
        deviceSettings.windowedDepthStencilFormat = FirstValue<D3DFORMAT>(bestCombo->depthStencilFormats);
    deviceSettings.windowedMultiSampleType = FirstValue<D3DMULTISAMPLE_TYPE>(bestCombo->multiSampleTypes);
    deviceSettings.windowedMultiSampleQuality = 0;
    deviceSettings.windowedVertexProcessing = FirstValue<VertexProcessingKind>(bestCombo->vertexProcessingKinds);
    deviceSettings.windowedPresentationInterval = FirstValue<UINT>(bestCombo->presentIntervals);
    return true;
}

bool CD3DApplication::FindBestFullscreenSettings(bool hardwareRequired, bool referenceRequired) {
    if (direct3D == nullptr || deviceEnumerator.adapters == nullptr) return false;

    D3DDISPLAYMODE bestDesktop;
    memset(&bestDesktop, 0, sizeof(bestDesktop));
    AdapterRecord* bestAdapter = nullptr;
    DeviceRecord* bestDevice = nullptr;
    DeviceComboRecord* bestCombo = nullptr;
    bool done = false;
    for (UINT a = 0; a < deviceEnumerator.adapters->Count() && !done; ++a) {
        AdapterRecord* adapter = ItemAt<AdapterRecord>(deviceEnumerator.adapters, a);
        D3DDISPLAYMODE desktop;
        if (FAILED(direct3D->GetAdapterDisplayMode(adapter->adapterOrdinal, &desktop))) continue;
        for (UINT d = 0; d < adapter->devices->Count() && !done; ++d) {
            DeviceRecord* device = ItemAt<DeviceRecord>(adapter->devices, d);
            if (DeviceSkipped(device, hardwareRequired, referenceRequired)) continue;
            for (UINT c = 0; c < device->combos->Count(); ++c) {
                DeviceComboRecord* combo = ItemAt<DeviceComboRecord>(device->combos, c);
                if (combo->windowed) continue;
                const bool matchesBackBuffer = combo->backBufferFormat == combo->adapterFormat;
                const bool matchesDesktop = combo->adapterFormat == desktop.Format;
                const bool hal = combo->deviceType == D3DDEVTYPE_HAL;
                const bool take = bestCombo == nullptr ||
                                  (bestCombo->deviceType != D3DDEVTYPE_HAL && device->deviceType == D3DDEVTYPE_HAL) ||
                                  (hal && matchesDesktop && bestCombo->adapterFormat != desktop.Format) ||
                                  (hal && matchesDesktop && matchesBackBuffer);
                if (!take) continue;
                bestAdapter = adapter;
                bestDevice = device;
                bestCombo = combo;
                bestDesktop = desktop;
                if (hal && matchesDesktop && matchesBackBuffer) {
                    done = true;
                    break;
                }
            }
        }
    }
    if (bestCombo == nullptr) return false;

    deviceSettings.fullscreenAdapter = bestAdapter;
    deviceSettings.fullscreenDevice = bestDevice;
    deviceSettings.fullscreenCombo = bestCombo;
    deviceSettings.windowed = false;
    deviceSettings.fullscreenDisplayMode = ChooseFullscreenMode(bestAdapter, bestCombo->adapterFormat, bestDesktop);
    if (deviceEnumerator.usesDepthBuffer)
        deviceSettings.fullscreenDepthStencilFormat = FirstValue<D3DFORMAT>(bestCombo->depthStencilFormats);
    deviceSettings.fullscreenMultiSampleType = FirstValue<D3DMULTISAMPLE_TYPE>(bestCombo->multiSampleTypes);
    deviceSettings.fullscreenMultiSampleQuality = 0;
    deviceSettings.fullscreenVertexProcessing = FirstValue<VertexProcessingKind>(bestCombo->vertexProcessingKinds);
    deviceSettings.fullscreenPresentationInterval = D3DPRESENT_INTERVAL_DEFAULT;
    return true;
}

HRESULT CD3DApplication::ChooseInitialSettings() {
    const bool foundFullscreen = FindBestFullscreenSettings(false, false);
    const bool foundWindowed = FindBestWindowedSettings(false, false);
    if (startFullscreen && foundFullscreen) deviceSettings.windowed = false;
    if (!foundWindowed && foundFullscreen) deviceSettings.windowed = false;
    return (foundWindowed || foundFullscreen) ? S_OK : D3DAPPERR_NOCOMPATIBLEDEVICES;
}
