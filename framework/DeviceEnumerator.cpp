#include "DeviceEnumerator.h"

#include <cstdlib>
#include <cstring>
#include <new>

namespace {

const D3DFORMAT kAllowedAdapterFormats[] = {D3DFMT_X8R8G8B8, D3DFMT_X1R5G5B5, D3DFMT_R5G6B5, D3DFMT_A2R10G10B10};
const D3DDEVTYPE kDeviceTypes[] = {D3DDEVTYPE_HAL, D3DDEVTYPE_SW, D3DDEVTYPE_REF};
const D3DFORMAT kBackBufferFormats[] = {D3DFMT_A8R8G8B8, D3DFMT_X8R8G8B8, D3DFMT_A2R10G10B10,
                                        D3DFMT_R5G6B5,   D3DFMT_A1R5G5B5, D3DFMT_X1R5G5B5};
const D3DFORMAT kDepthStencilFormats[] = {D3DFMT_D16,   D3DFMT_D15S1,   D3DFMT_D24X8,
                                          D3DFMT_D24S8, D3DFMT_D24X4S4, D3DFMT_D32};
const UINT kPresentIntervals[] = {D3DPRESENT_INTERVAL_IMMEDIATE, D3DPRESENT_INTERVAL_DEFAULT,
                                  D3DPRESENT_INTERVAL_ONE,       D3DPRESENT_INTERVAL_TWO,
                                  D3DPRESENT_INTERVAL_THREE,     D3DPRESENT_INTERVAL_FOUR};

CItemArray* NewValueList(UINT itemSize) { return new (std::nothrow) CItemArray(ValueItems, itemSize); }
CItemArray* NewPointerList() { return new (std::nothrow) CItemArray(PointerItems, sizeof(void*)); }

template <typename Record>
void DeleteRecords(CItemArray* list) {
    if (list == nullptr) return;
    for (UINT i = 0; i < list->Count(); ++i) delete static_cast<Record*>(list->GetItem(i));
    delete list;
}

}  // namespace

UINT FormatColourBits(D3DFORMAT format) {
    switch (format) {
    case D3DFMT_R8G8B8:
    case D3DFMT_A8R8G8B8:
    case D3DFMT_X8R8G8B8:
        return 8;
    case D3DFMT_R5G6B5:
    case D3DFMT_X1R5G5B5:
    case D3DFMT_A1R5G5B5:
        return 5;
    case D3DFMT_A4R4G4B4:
    case D3DFMT_X4R4G4B4:
        return 4;
    case D3DFMT_R3G3B2:
    case D3DFMT_A8R3G3B2:
        return 2;
    case D3DFMT_A2B10G10R10:
    case D3DFMT_A2R10G10B10:
        return 10;
    default:
        return 0;
    }
}

UINT FormatAlphaBits(D3DFORMAT format) {
    switch (format) {
    case D3DFMT_A8R8G8B8:
    case D3DFMT_A8R3G3B2:
        return 8;
    case D3DFMT_A1R5G5B5:
        return 1;
    case D3DFMT_A4R4G4B4:
        return 4;
    case D3DFMT_A2B10G10R10:
    case D3DFMT_A2R10G10B10:
        return 2;
    default:
        return 0;
    }
}

UINT FormatDepthBits(D3DFORMAT format) {
    switch (format) {
    case D3DFMT_D32:
        return 32;
    case D3DFMT_D15S1:
        return 15;
    case D3DFMT_D24S8:
    case D3DFMT_D24X8:
    case D3DFMT_D24X4S4:
        return 24;
    case D3DFMT_D16:
        return 16;
    default:
        return 0;
    }
}

UINT FormatStencilBits(D3DFORMAT format) {
    switch (format) {
    case D3DFMT_D15S1:
        return 1;
    case D3DFMT_D24S8:
        return 8;
    case D3DFMT_D24X4S4:
        return 4;
    default:
        return 0;
    }
}

int CompareDisplayModes(const void* first, const void* second) {
    const D3DDISPLAYMODE* a = static_cast<const D3DDISPLAYMODE*>(first);
    const D3DDISPLAYMODE* b = static_cast<const D3DDISPLAYMODE*>(second);
    if (a->Width != b->Width) return a->Width < b->Width ? -1 : 1;
    if (a->Height != b->Height) return a->Height < b->Height ? -1 : 1;
    const int formatA = static_cast<int>(a->Format);
    const int formatB = static_cast<int>(b->Format);
    if (formatA != formatB) return formatA < formatB ? -1 : 1;
    if (a->RefreshRate != b->RefreshRate) return a->RefreshRate < b->RefreshRate ? -1 : 1;
    return 0;
}

AdapterRecord::AdapterRecord() : adapterOrdinal(0), displayModes(nullptr), devices(nullptr) {
    memset(&identifier, 0, sizeof(identifier));
}

AdapterRecord::~AdapterRecord() {
    delete displayModes;
    DeleteRecords<DeviceRecord>(devices);
}

DeviceRecord::DeviceRecord() : adapterOrdinal(0), deviceType(D3DDEVTYPE_HAL), combos(nullptr) {
    memset(&caps, 0, sizeof(caps));
}

DeviceRecord::~DeviceRecord() { DeleteRecords<DeviceComboRecord>(combos); }

DeviceComboRecord::DeviceComboRecord()
    : adapterOrdinal(0),
      deviceType(D3DDEVTYPE_HAL),
      adapterFormat(D3DFMT_UNKNOWN),
      backBufferFormat(D3DFMT_UNKNOWN),
      windowed(false),
      depthStencilFormats(nullptr),
      multiSampleTypes(nullptr),
      multiSampleQualities(nullptr),
      depthMultisampleConflicts(nullptr),
      vertexProcessingKinds(nullptr),
      presentIntervals(nullptr) {}

DeviceComboRecord::~DeviceComboRecord() {
    delete depthStencilFormats;
    delete multiSampleTypes;
    delete multiSampleQualities;
    delete depthMultisampleConflicts;
    delete vertexProcessingKinds;
    delete presentIntervals;
}

CDeviceEnumerator::CDeviceEnumerator()
    : direct3D(nullptr),
      adapters(nullptr),
      confirmDevice(nullptr),
      minModeWidth(640),
      minModeHeight(480),
      minColourChannelBits(5),
      minAlphaChannelBits(0),
      minDepthBits(15),
      minStencilBits(0),
      usesDepthBuffer(false),
      allowedAdapterFormats(nullptr) {}

CDeviceEnumerator::~CDeviceEnumerator() {
    DeleteRecords<AdapterRecord>(adapters);
    adapters = nullptr;
    delete allowedAdapterFormats;
    allowedAdapterFormats = nullptr;
}

HRESULT CDeviceEnumerator::Enumerate() {
    if (direct3D == nullptr) return E_FAIL;

    adapters = NewPointerList();
    allowedAdapterFormats = NewValueList(sizeof(D3DFORMAT));
    if (adapters == nullptr || allowedAdapterFormats == nullptr) return E_OUTOFMEMORY;
    for (D3DFORMAT format : kAllowedAdapterFormats) {
        const HRESULT added = allowedAdapterFormats->Add(&format);
        if (FAILED(added)) return added;
    }

    CItemArray adapterFormats(ValueItems, sizeof(D3DFORMAT));
    const UINT adapterCount = direct3D->GetAdapterCount();
    for (UINT ordinal = 0; ordinal < adapterCount; ++ordinal) {
        AdapterRecord* adapter = new (std::nothrow) AdapterRecord;
        if (adapter == nullptr) return E_OUTOFMEMORY;
        adapter->displayModes = NewValueList(sizeof(D3DDISPLAYMODE));
        adapter->devices = NewPointerList();
        if (adapter->displayModes == nullptr || adapter->devices == nullptr) {
            delete adapter;
            return E_OUTOFMEMORY;
        }
        adapter->adapterOrdinal = ordinal;
        direct3D->GetAdapterIdentifier(ordinal, 0, &adapter->identifier);

        adapterFormats.Clear();
        for (UINT f = 0; f < allowedAdapterFormats->Count(); ++f) {
            const D3DFORMAT format = *static_cast<D3DFORMAT*>(allowedAdapterFormats->GetItem(f));
            const UINT modeCount = direct3D->GetAdapterModeCount(ordinal, format);
            for (UINT m = 0; m < modeCount; ++m) {
                D3DDISPLAYMODE mode;
                if (FAILED(direct3D->EnumAdapterModes(ordinal, format, m, &mode))) continue;
                if (mode.Width < minModeWidth || mode.Height < minModeHeight ||
                    FormatColourBits(mode.Format) < minColourChannelBits)
                    continue;
                if (FAILED(adapter->displayModes->Add(&mode))) {
                    delete adapter;
                    return E_OUTOFMEMORY;
                }
                if (!adapterFormats.Contains(&mode.Format) && FAILED(adapterFormats.Add(&mode.Format))) {
                    delete adapter;
                    return E_OUTOFMEMORY;
                }
            }
        }
        if (adapter->displayModes->Count() > 0)
            qsort(adapter->displayModes->GetItem(0), adapter->displayModes->Count(), sizeof(D3DDISPLAYMODE),
                  CompareDisplayModes);

        const HRESULT collected = CollectDevices(adapter, &adapterFormats);
        if (FAILED(collected)) {
            delete adapter;
            return collected;
        }
        if (adapter->devices->Count() == 0) {
            delete adapter;
        } else if (FAILED(adapters->Add(adapter))) {
            delete adapter;
            return E_OUTOFMEMORY;
        }
    }
    return S_OK;
}

HRESULT CDeviceEnumerator::CollectDevices(AdapterRecord* adapter, CItemArray* adapterFormats) {
    for (D3DDEVTYPE type : kDeviceTypes) {
        DeviceRecord* device = new (std::nothrow) DeviceRecord;
        if (device == nullptr) return E_OUTOFMEMORY;
        device->combos = NewPointerList();
        if (device->combos == nullptr) {
            delete device;
            return E_OUTOFMEMORY;
        }
        device->adapterOrdinal = adapter->adapterOrdinal;
        device->deviceType = type;
        if (FAILED(direct3D->GetDeviceCaps(adapter->adapterOrdinal, type, &device->caps))) {
            delete device;
            continue;
        }
        const HRESULT collected = CollectDeviceCombos(device, adapterFormats);
        if (FAILED(collected)) {
            delete device;
            return collected;
        }
        if (device->combos->Count() == 0) {
            delete device;
        } else if (FAILED(adapter->devices->Add(device))) {
            delete device;
            return E_OUTOFMEMORY;
        }
    }
    return S_OK;
}

HRESULT CDeviceEnumerator::CollectDeviceCombos(DeviceRecord* device, CItemArray* adapterFormats) {
    for (UINT f = 0; f < adapterFormats->Count(); ++f) {
        const D3DFORMAT adapterFormat = *static_cast<D3DFORMAT*>(adapterFormats->GetItem(f));
        for (D3DFORMAT backBufferFormat : kBackBufferFormats) {
            if (FormatAlphaBits(backBufferFormat) < minAlphaChannelBits) continue;
            for (int windowedPass = 0; windowedPass < 2; ++windowedPass) {
                const BOOL windowed = windowedPass == 1;
                if (FAILED(direct3D->CheckDeviceType(device->adapterOrdinal, device->deviceType, adapterFormat,
                                                     backBufferFormat, windowed)))
                    continue;
                DeviceComboRecord* combo = new (std::nothrow) DeviceComboRecord;
                if (combo == nullptr) return E_OUTOFMEMORY;
                combo->depthStencilFormats = NewValueList(sizeof(D3DFORMAT));
                combo->multiSampleTypes = NewValueList(sizeof(D3DMULTISAMPLE_TYPE));
                combo->multiSampleQualities = NewValueList(sizeof(DWORD));
                combo->depthMultisampleConflicts = NewValueList(sizeof(DepthMultisampleConflict));
                combo->vertexProcessingKinds = NewValueList(sizeof(VertexProcessingKind));
                combo->presentIntervals = NewValueList(sizeof(UINT));
                if (!combo->depthStencilFormats || !combo->multiSampleTypes || !combo->multiSampleQualities ||
                    !combo->depthMultisampleConflicts || !combo->vertexProcessingKinds || !combo->presentIntervals) {
                    delete combo;
                    return E_OUTOFMEMORY;
                }
                combo->adapterOrdinal = device->adapterOrdinal;
                combo->deviceType = device->deviceType;
                combo->adapterFormat = adapterFormat;
                combo->backBufferFormat = backBufferFormat;
                combo->windowed = windowed != FALSE;

                if (usesDepthBuffer) {
                    FillDepthStencilFormats(combo);
                    if (combo->depthStencilFormats->Count() == 0) {
                        delete combo;
                        continue;
                    }
                }
                FillMultiSampleTypes(combo);
                if (combo->multiSampleTypes->Count() == 0) {
                    delete combo;
                    continue;
                }
                FillDepthMultisampleConflicts(combo);
                FillVertexProcessingKinds(device, combo);
                if (combo->vertexProcessingKinds->Count() == 0) {
                    delete combo;
                    continue;
                }
                FillPresentIntervals(device, combo);
                if (FAILED(device->combos->Add(combo))) {
                    delete combo;
                    return E_OUTOFMEMORY;
                }
            }
        }
    }
    return S_OK;
}

void CDeviceEnumerator::FillDepthStencilFormats(DeviceComboRecord* combo) {
    for (D3DFORMAT format : kDepthStencilFormats) {
        if (FormatDepthBits(format) < minDepthBits || FormatStencilBits(format) < minStencilBits) continue;
        if (FAILED(direct3D->CheckDeviceFormat(combo->adapterOrdinal, combo->deviceType, combo->adapterFormat,
                                               D3DUSAGE_DEPTHSTENCIL, D3DRTYPE_SURFACE, format)))
            continue;
        if (FAILED(direct3D->CheckDepthStencilMatch(combo->adapterOrdinal, combo->deviceType, combo->adapterFormat,
                                                    combo->backBufferFormat, format)))
            continue;
        combo->depthStencilFormats->Add(&format);
    }
}

void CDeviceEnumerator::FillMultiSampleTypes(DeviceComboRecord* combo) {
    for (int t = D3DMULTISAMPLE_NONE; t <= D3DMULTISAMPLE_16_SAMPLES; ++t) {
        const D3DMULTISAMPLE_TYPE type = static_cast<D3DMULTISAMPLE_TYPE>(t);
        DWORD qualityLevels = 0;
        if (SUCCEEDED(direct3D->CheckDeviceMultiSampleType(combo->adapterOrdinal, combo->deviceType,
                                                           combo->backBufferFormat, combo->windowed, type,
                                                           &qualityLevels))) {
            combo->multiSampleTypes->Add(&type);
            combo->multiSampleQualities->Add(&qualityLevels);
        }
    }
}

void CDeviceEnumerator::FillDepthMultisampleConflicts(DeviceComboRecord* combo) {
    for (UINT d = 0; d < combo->depthStencilFormats->Count(); ++d) {
        const D3DFORMAT format = *static_cast<D3DFORMAT*>(combo->depthStencilFormats->GetItem(d));
        for (UINT m = 0; m < combo->multiSampleTypes->Count(); ++m) {
            const D3DMULTISAMPLE_TYPE type = *static_cast<D3DMULTISAMPLE_TYPE*>(combo->multiSampleTypes->GetItem(m));
            if (FAILED(direct3D->CheckDeviceMultiSampleType(combo->adapterOrdinal, combo->deviceType, format,
                                                            combo->windowed, type, nullptr))) {
                DepthMultisampleConflict conflict = {format, type};
                combo->depthMultisampleConflicts->Add(&conflict);
            }
        }
    }
}

void CDeviceEnumerator::FillVertexProcessingKinds(DeviceRecord* device, DeviceComboRecord* combo) {
    auto accepted = [&](VertexProcessingKind kind) {
        return confirmDevice == nullptr ||
               confirmDevice(&device->caps, kind, combo->adapterFormat, combo->backBufferFormat);
    };
    auto append = [&](VertexProcessingKind kind) { combo->vertexProcessingKinds->Add(&kind); };
    if (device->caps.DevCaps & D3DDEVCAPS_HWTRANSFORMANDLIGHT) {
        if ((device->caps.DevCaps & D3DDEVCAPS_PUREDEVICE) && accepted(PURE_HARDWARE_VP)) append(PURE_HARDWARE_VP);
        if (accepted(HARDWARE_VP)) append(HARDWARE_VP);
    }
    if (accepted(SOFTWARE_VP)) append(SOFTWARE_VP);
}

void CDeviceEnumerator::FillPresentIntervals(DeviceRecord* device, DeviceComboRecord* combo) {
    for (UINT interval : kPresentIntervals) {
        if (combo->windowed && (interval == D3DPRESENT_INTERVAL_TWO || interval == D3DPRESENT_INTERVAL_THREE ||
                                interval == D3DPRESENT_INTERVAL_FOUR))
            continue;
        if (interval == D3DPRESENT_INTERVAL_DEFAULT || (device->caps.PresentationIntervals & interval))
            combo->presentIntervals->Add(&interval);
    }
}
