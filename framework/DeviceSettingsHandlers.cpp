// The settings dialog's change handlers: each choice refills the lists that
// depend on it, and the selections cascade through the posted notifications.
#include <cstdio>
#include <initializer_list>

#include "D3DHelpers.h"
#include "DeviceSettingsDialog.h"
#include "resource.h"

namespace {

template <typename T>
T* recordAt(CItemArray* items, UINT index) {
    return static_cast<T*>(items->GetItem(index));
}

template <typename T>
T valueAt(CItemArray* items, UINT index) {
    return *static_cast<T*>(items->GetItem(index));
}

UINT countOf(CItemArray* items) { return items ? items->Count() : 0; }

ULONG_PTR packedSize(UINT width, UINT height) { return MAKELONG(width, height); }

void resolutionText(char (&text)[64], UINT width, UINT height) { std::snprintf(text, sizeof text, "%u by %u", width, height); }

void rateText(char (&text)[64], UINT rate) {
    if (rate == 0) std::snprintf(text, sizeof text, "Default Rate");
    else std::snprintf(text, sizeof text, "%u Hz", rate);
}

}  // namespace

AdapterRecord* CDeviceSettingsDialog::SelectedAdapter() {
    return reinterpret_cast<AdapterRecord*>(SelectedComboItemData(IDC_ADAPTER_COMBO));
}

DeviceRecord* CDeviceSettingsDialog::SelectedDevice() {
    return reinterpret_cast<DeviceRecord*>(SelectedComboItemData(IDC_DEVICE_COMBO));
}

DeviceComboRecord* CDeviceSettingsDialog::CurrentCombo() const { return settings.Combo(); }

void CDeviceSettingsDialog::OnAdapterChanged() {
    AdapterRecord* adapter = SelectedAdapter();
    if (!adapter) return;
    (settings.windowed ? settings.windowedAdapter : settings.fullscreenAdapter) = adapter;
    const D3DDEVTYPE current = CurrentCombo() ? CurrentCombo()->deviceType : D3DDEVTYPE_HAL;
    ClearCombo(IDC_DEVICE_COMBO);
    for (UINT i = 0; i < countOf(adapter->devices); ++i) {
        DeviceRecord* device = recordAt<DeviceRecord>(adapter->devices, i);
        AddComboItem(IDC_DEVICE_COMBO, reinterpret_cast<ULONG_PTR>(device), DeviceTypeName(device->deviceType));
        if (device->deviceType == current) SelectComboItemByData(IDC_DEVICE_COMBO, reinterpret_cast<ULONG_PTR>(device));
    }
    if (!ComboHasSelection(IDC_DEVICE_COMBO) && ComboItemCount(IDC_DEVICE_COMBO) > 0)
        SelectComboItemByIndex(IDC_DEVICE_COMBO, 0);
}

void CDeviceSettingsDialog::OnDeviceChanged() {
    DeviceRecord* device = SelectedDevice();
    if (!device) return;
    (settings.windowed ? settings.windowedDevice : settings.fullscreenDevice) = device;
    bool hasWindowed = false;
    bool hasFullscreen = false;
    for (UINT i = 0; i < countOf(device->combos); ++i) {
        if (recordAt<DeviceComboRecord>(device->combos, i)->windowed) hasWindowed = true;
        else hasFullscreen = true;
    }
    EnableWindow(GetDlgItem(dialogWindow, IDC_WINDOW), hasWindowed ? TRUE : FALSE);
    EnableWindow(GetDlgItem(dialogWindow, IDC_FULLSCREEN), hasFullscreen ? TRUE : FALSE);
    const bool windowed = settings.windowed && hasWindowed;
    CheckRadioButton(dialogWindow, IDC_WINDOW, IDC_FULLSCREEN, windowed ? IDC_WINDOW : IDC_FULLSCREEN);
    OnWindowedFullscreenChanged();
}

void CDeviceSettingsDialog::OnWindowedFullscreenChanged() {
    AdapterRecord* adapter = SelectedAdapter();
    DeviceRecord* device = SelectedDevice();
    if (!adapter || !device) return;
    if (IsDlgButtonChecked(dialogWindow, IDC_WINDOW) == BST_CHECKED) {
        settings.windowed = true;
        settings.windowedAdapter = adapter;
        settings.windowedDevice = device;
        const D3DDISPLAYMODE mode = settings.windowedDisplayMode;
        char text[64];
        ClearCombo(IDC_ADAPTERFORMAT_COMBO);
        AddComboItem(IDC_ADAPTERFORMAT_COMBO, mode.Format, FormatName(mode.Format, true));
        ClearCombo(IDC_RESOLUTION_COMBO);
        resolutionText(text, mode.Width, mode.Height);
        AddComboItem(IDC_RESOLUTION_COMBO, packedSize(mode.Width, mode.Height), text);
        ClearCombo(IDC_REFRESHRATE_COMBO);
        rateText(text, mode.RefreshRate);
        AddComboItem(IDC_REFRESHRATE_COMBO, mode.RefreshRate, text);
        for (int id : {IDC_ADAPTERFORMAT_COMBO, IDC_RESOLUTION_COMBO, IDC_REFRESHRATE_COMBO}) {
            SelectComboItemByIndex(id, 0);
            SetListEnabled(id, false);
        }
        return;
    }
    settings.windowed = false;
    settings.fullscreenAdapter = adapter;
    settings.fullscreenDevice = device;
    ClearCombo(IDC_ADAPTERFORMAT_COMBO);
    for (UINT i = 0; i < countOf(device->combos); ++i) {
        const DeviceComboRecord* combo = recordAt<DeviceComboRecord>(device->combos, i);
        if (!combo->windowed)
            AddUniqueItem(IDC_ADAPTERFORMAT_COMBO, combo->adapterFormat, FormatName(combo->adapterFormat, true));
    }
    SelectCurrentOrFirst(IDC_ADAPTERFORMAT_COMBO, settings.fullscreenDisplayMode.Format);
    for (int id : {IDC_ADAPTERFORMAT_COMBO, IDC_RESOLUTION_COMBO, IDC_REFRESHRATE_COMBO}) SetListEnabled(id, true);
}

void CDeviceSettingsDialog::OnAdapterFormatChanged() {
    AdapterRecord* adapter = SelectedAdapter();
    DeviceRecord* device = SelectedDevice();
    if (!adapter || !device || !ComboHasSelection(IDC_ADAPTERFORMAT_COMBO)) return;
    const D3DFORMAT format = static_cast<D3DFORMAT>(SelectedComboItemData(IDC_ADAPTERFORMAT_COMBO));
    if (!settings.windowed) {
        settings.fullscreenDisplayMode.Format = format;
        ClearCombo(IDC_RESOLUTION_COMBO);
        for (UINT i = 0; i < countOf(adapter->displayModes); ++i) {
            const D3DDISPLAYMODE mode = valueAt<D3DDISPLAYMODE>(adapter->displayModes, i);
            if (mode.Format != format) continue;
            char text[64];
            resolutionText(text, mode.Width, mode.Height);
            AddUniqueItem(IDC_RESOLUTION_COMBO, packedSize(mode.Width, mode.Height), text);
        }
        const D3DDISPLAYMODE& current = settings.fullscreenDisplayMode;
        SelectCurrentOrFirst(IDC_RESOLUTION_COMBO, packedSize(current.Width, current.Height));
    }
    const D3DFORMAT displayFormat = settings.DisplayMode().Format;
    ClearCombo(IDC_BACKBUFFERFORMAT_COMBO);
    for (UINT i = 0; i < countOf(device->combos); ++i) {
        const DeviceComboRecord* combo = recordAt<DeviceComboRecord>(device->combos, i);
        if (combo->windowed == settings.windowed && combo->adapterFormat == displayFormat)
            AddUniqueItem(IDC_BACKBUFFERFORMAT_COMBO, combo->backBufferFormat,
                          FormatName(combo->backBufferFormat, true));
    }
    SelectCurrentOrFirst(IDC_BACKBUFFERFORMAT_COMBO, CurrentCombo() ? CurrentCombo()->backBufferFormat : D3DFMT_UNKNOWN);
}

void CDeviceSettingsDialog::OnResolutionChanged() {
    AdapterRecord* adapter = SelectedAdapter();
    if (settings.windowed || !adapter || !ComboHasSelection(IDC_RESOLUTION_COMBO)) return;
    const ULONG_PTR size = SelectedComboItemData(IDC_RESOLUTION_COMBO);
    D3DDISPLAYMODE& current = settings.fullscreenDisplayMode;
    current.Width = LOWORD(size);
    current.Height = HIWORD(size);
    ClearCombo(IDC_REFRESHRATE_COMBO);
    for (UINT i = 0; i < countOf(adapter->displayModes); ++i) {
        const D3DDISPLAYMODE mode = valueAt<D3DDISPLAYMODE>(adapter->displayModes, i);
        if (mode.Format != current.Format || mode.Width != current.Width || mode.Height != current.Height) continue;
        char text[64];
        rateText(text, mode.RefreshRate);
        AddUniqueItem(IDC_REFRESHRATE_COMBO, mode.RefreshRate, text);
    }
    SelectCurrentOrFirst(IDC_REFRESHRATE_COMBO, current.RefreshRate);
}

void CDeviceSettingsDialog::OnRefreshRateChanged() {
    if (settings.windowed || !ComboHasSelection(IDC_REFRESHRATE_COMBO)) return;
    settings.fullscreenDisplayMode.RefreshRate = static_cast<UINT>(SelectedComboItemData(IDC_REFRESHRATE_COMBO));
}

void CDeviceSettingsDialog::OnBackBufferFormatChanged() {
    DeviceRecord* device = SelectedDevice();
    if (!device) return;
    const D3DFORMAT adapterFormat = static_cast<D3DFORMAT>(SelectedComboItemData(IDC_ADAPTERFORMAT_COMBO));
    const D3DFORMAT backBufferFormat = static_cast<D3DFORMAT>(SelectedComboItemData(IDC_BACKBUFFERFORMAT_COMBO));
    DeviceComboRecord* found = nullptr;
    for (UINT i = 0; i < countOf(device->combos) && !found; ++i) {
        DeviceComboRecord* combo = recordAt<DeviceComboRecord>(device->combos, i);
        if (combo->windowed == settings.windowed && combo->adapterFormat == adapterFormat &&
            combo->backBufferFormat == backBufferFormat)
            found = combo;
    }
    if (!found) return;
    (settings.windowed ? settings.windowedCombo : settings.fullscreenCombo) = found;

    ClearCombo(IDC_DEPTHSTENCILBUFFERFORMAT_COMBO);
    if (enumerator && enumerator->usesDepthBuffer) {
        SetListEnabled(IDC_DEPTHSTENCILBUFFERFORMAT_COMBO, true);
        for (UINT i = 0; i < countOf(found->depthStencilFormats); ++i) {
            const D3DFORMAT format = valueAt<D3DFORMAT>(found->depthStencilFormats, i);
            AddComboItem(IDC_DEPTHSTENCILBUFFERFORMAT_COMBO, format, FormatName(format, true));
        }
        SelectCurrentOrFirst(IDC_DEPTHSTENCILBUFFERFORMAT_COMBO, settings.DepthStencilFormat());
    } else {
        SetListEnabled(IDC_DEPTHSTENCILBUFFERFORMAT_COMBO, false);
        AddComboItem(IDC_DEPTHSTENCILBUFFERFORMAT_COMBO, 0, "(not used)");
        SelectComboItemByIndex(IDC_DEPTHSTENCILBUFFERFORMAT_COMBO, 0);
    }

    ClearCombo(IDC_VERTEXPROCESSING_COMBO);
    for (UINT i = 0; i < countOf(found->vertexProcessingKinds); ++i) {
        const VertexProcessingKind kind = valueAt<VertexProcessingKind>(found->vertexProcessingKinds, i);
        AddComboItem(IDC_VERTEXPROCESSING_COMBO, kind, VertexProcessingName(kind));
    }
    SelectCurrentOrFirst(IDC_VERTEXPROCESSING_COMBO, settings.VertexProcessing());

    ClearCombo(IDC_PRESENTINTERVAL_COMBO);
    for (UINT i = 0; i < countOf(found->presentIntervals); ++i) {
        const UINT interval = valueAt<UINT>(found->presentIntervals, i);
        AddComboItem(IDC_PRESENTINTERVAL_COMBO, interval, PresentIntervalName(interval));
    }
    SelectCurrentOrFirst(IDC_PRESENTINTERVAL_COMBO, settings.PresentationInterval());
}

void CDeviceSettingsDialog::OnDepthStencilFormatChanged() {
    DeviceComboRecord* combo = CurrentCombo();
    if (!combo) return;
    const D3DFORMAT format = static_cast<D3DFORMAT>(SelectedComboItemData(IDC_DEPTHSTENCILBUFFERFORMAT_COMBO));
    if (enumerator && enumerator->usesDepthBuffer) settings.SetDepthStencilFormat(format);
    ClearCombo(IDC_MULTISAMPLE_COMBO);
    for (UINT i = 0; i < countOf(combo->multiSampleTypes); ++i) {
        const D3DMULTISAMPLE_TYPE type = valueAt<D3DMULTISAMPLE_TYPE>(combo->multiSampleTypes, i);
        bool conflicts = false;
        for (UINT c = 0; c < countOf(combo->depthMultisampleConflicts) && !conflicts; ++c) {
            const DepthMultisampleConflict conflict =
                valueAt<DepthMultisampleConflict>(combo->depthMultisampleConflicts, c);
            conflicts = conflict.depthStencilFormat == format && conflict.multiSampleType == type;
        }
        if (!conflicts) AddComboItem(IDC_MULTISAMPLE_COMBO, type, MultiSampleTypeName(type));
    }
    SelectCurrentOrFirst(IDC_MULTISAMPLE_COMBO, settings.MultiSampleType());
}

void CDeviceSettingsDialog::OnMultiSampleTypeChanged() {
    DeviceComboRecord* combo = CurrentCombo();
    if (!combo || !ComboHasSelection(IDC_MULTISAMPLE_COMBO)) return;
    const D3DMULTISAMPLE_TYPE type = static_cast<D3DMULTISAMPLE_TYPE>(SelectedComboItemData(IDC_MULTISAMPLE_COMBO));
    settings.SetMultiSampleType(type);
    DWORD qualities = 0;
    // The quality counts run beside the types; a type without one offers no quality.
    for (UINT i = 0; i < countOf(combo->multiSampleTypes); ++i)
        if (valueAt<D3DMULTISAMPLE_TYPE>(combo->multiSampleTypes, i) == type && i < countOf(combo->multiSampleQualities))
            qualities = valueAt<DWORD>(combo->multiSampleQualities, i);
    ClearCombo(IDC_MULTISAMPLE_QUALITY_COMBO);
    for (DWORD quality = 0; quality < qualities; ++quality) {
        char text[32];
        std::snprintf(text, sizeof text, "%lu", static_cast<unsigned long>(quality));
        AddComboItem(IDC_MULTISAMPLE_QUALITY_COMBO, quality, text);
    }
    SelectCurrentOrFirst(IDC_MULTISAMPLE_QUALITY_COMBO, settings.MultiSampleQuality());
}

void CDeviceSettingsDialog::OnMultiSampleQualityChanged() {
    if (!ComboHasSelection(IDC_MULTISAMPLE_QUALITY_COMBO)) return;
    settings.SetMultiSampleQuality(static_cast<DWORD>(SelectedComboItemData(IDC_MULTISAMPLE_QUALITY_COMBO)));
}

void CDeviceSettingsDialog::OnVertexProcessingChanged() {
    if (!ComboHasSelection(IDC_VERTEXPROCESSING_COMBO)) return;
    settings.SetVertexProcessing(static_cast<VertexProcessingKind>(SelectedComboItemData(IDC_VERTEXPROCESSING_COMBO)));
}

void CDeviceSettingsDialog::OnPresentIntervalChanged() {
    if (!ComboHasSelection(IDC_PRESENTINTERVAL_COMBO)) return;
    settings.SetPresentationInterval(static_cast<UINT>(SelectedComboItemData(IDC_PRESENTINTERVAL_COMBO)));
}
