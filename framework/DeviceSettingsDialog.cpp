#include "DeviceSettingsDialog.h"

#include "resource.h"
#include "StringUtilities.h"

CDeviceSettingsDialog* settingsDialogInstance = nullptr;

CDeviceSettingsDialog::CDeviceSettingsDialog(CDeviceEnumerator* enumerator, DeviceSettings* source)
    : dialogWindow(nullptr), enumerator(enumerator), settings(*source) {
    settingsDialogInstance = this;
}

// The dialog is never shown: the caller keeps its settings.
INT_PTR CDeviceSettingsDialog::Show(HWND) { return 0; }

void CDeviceSettingsDialog::CopySettings(DeviceSettings* destination) const { *destination = settings; }

INT_PTR CALLBACK CDeviceSettingsDialog::StaticDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    if (!settingsDialogInstance) return 0;
    return settingsDialogInstance->DlgProc(dialog, message, wParam, lParam);
}

INT_PTR CDeviceSettingsDialog::DlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
    if (message == WM_INITDIALOG) {
        dialogWindow = dialog;
        const UINT ordinal = settings.Adapter() ? settings.Adapter()->adapterOrdinal : 0;
        const UINT count = enumerator && enumerator->adapters ? enumerator->adapters->Count() : 0;
        for (UINT i = 0; i < count; ++i) {
            AdapterRecord* adapter = static_cast<AdapterRecord*>(enumerator->adapters->GetItem(i));
            char description[512];
            CopyStringChars(description, adapter->identifier.Description, sizeof description);
            AddComboItem(IDC_ADAPTER_COMBO, reinterpret_cast<ULONG_PTR>(adapter), description);
            if (adapter->adapterOrdinal == ordinal)
                SelectComboItemByData(IDC_ADAPTER_COMBO, reinterpret_cast<ULONG_PTR>(adapter));
        }
        if (!ComboHasSelection(IDC_ADAPTER_COMBO) && ComboItemCount(IDC_ADAPTER_COMBO) > 0)
            SelectComboItemByIndex(IDC_ADAPTER_COMBO, 0);
        return TRUE;
    }
    if (message != WM_COMMAND) return FALSE;
    const int id = LOWORD(wParam);
    switch (id) {
        case IDOK:
        case IDCANCEL: EndDialog(dialog, id); return TRUE;
        case IDC_WINDOW:
        case IDC_FULLSCREEN: OnWindowedFullscreenChanged(); return TRUE;
        default: break;
    }
    if (HIWORD(wParam) != CBN_SELCHANGE) return TRUE;
    switch (id) {
        case IDC_ADAPTER_COMBO: OnAdapterChanged(); break;
        case IDC_DEVICE_COMBO: OnDeviceChanged(); break;
        case IDC_ADAPTERFORMAT_COMBO: OnAdapterFormatChanged(); break;
        case IDC_RESOLUTION_COMBO: OnResolutionChanged(); break;
        case IDC_REFRESHRATE_COMBO: OnRefreshRateChanged(); break;
        case IDC_BACKBUFFERFORMAT_COMBO: OnBackBufferFormatChanged(); break;
        case IDC_DEPTHSTENCILBUFFERFORMAT_COMBO: OnDepthStencilFormatChanged(); break;
        case IDC_MULTISAMPLE_COMBO: OnMultiSampleTypeChanged(); break;
        case IDC_MULTISAMPLE_QUALITY_COMBO: OnMultiSampleQualityChanged(); break;
        case IDC_VERTEXPROCESSING_COMBO: OnVertexProcessingChanged(); break;
        case IDC_PRESENTINTERVAL_COMBO: OnPresentIntervalChanged(); break;
        default: break;
    }
    return TRUE;
}

const char* DeviceTypeName(D3DDEVTYPE type) {
    switch (type) {
        case D3DDEVTYPE_HAL: return "D3DDEVTYPE_HAL";
        case D3DDEVTYPE_REF: return "D3DDEVTYPE_REF";
        case D3DDEVTYPE_SW: return "D3DDEVTYPE_SW";
        default: return "Unknown devType";
    }
}

const char* MultiSampleTypeName(D3DMULTISAMPLE_TYPE type) {
    static const char* const names[] = {
        "D3DMULTISAMPLE_NONE",        "D3DMULTISAMPLE_NONMASKABLE", "D3DMULTISAMPLE_2_SAMPLES",
        "D3DMULTISAMPLE_3_SAMPLES",   "D3DMULTISAMPLE_4_SAMPLES",   "D3DMULTISAMPLE_5_SAMPLES",
        "D3DMULTISAMPLE_6_SAMPLES",   "D3DMULTISAMPLE_7_SAMPLES",   "D3DMULTISAMPLE_8_SAMPLES",
        "D3DMULTISAMPLE_9_SAMPLES",   "D3DMULTISAMPLE_10_SAMPLES",  "D3DMULTISAMPLE_11_SAMPLES",
        "D3DMULTISAMPLE_12_SAMPLES",  "D3DMULTISAMPLE_13_SAMPLES",  "D3DMULTISAMPLE_14_SAMPLES",
        "D3DMULTISAMPLE_15_SAMPLES",  "D3DMULTISAMPLE_16_SAMPLES"};
    const int index = static_cast<int>(type);
    if (index < 0 || index >= static_cast<int>(sizeof names / sizeof names[0])) return "Unknown Multisample Type";
    return names[index];
}

const char* VertexProcessingName(VertexProcessingKind kind) {
    switch (kind) {
        case SOFTWARE_VP: return "SOFTWARE_VP";
        case MIXED_VP: return "MIXED_VP";
        case HARDWARE_VP: return "HARDWARE_VP";
        case PURE_HARDWARE_VP: return "PURE_HARDWARE_VP";
        default: return "Unknown VertexProcessingType";
    }
}

const char* PresentIntervalName(UINT interval) {
    switch (interval) {
        case D3DPRESENT_INTERVAL_IMMEDIATE: return "D3DPRESENT_INTERVAL_IMMEDIATE";
        case D3DPRESENT_INTERVAL_DEFAULT: return "D3DPRESENT_INTERVAL_DEFAULT";
        case D3DPRESENT_INTERVAL_ONE: return "D3DPRESENT_INTERVAL_ONE";
        case D3DPRESENT_INTERVAL_TWO: return "D3DPRESENT_INTERVAL_TWO";
        case D3DPRESENT_INTERVAL_THREE: return "D3DPRESENT_INTERVAL_THREE";
        case D3DPRESENT_INTERVAL_FOUR: return "D3DPRESENT_INTERVAL_FOUR";
        default: return "Unknown PresentInterval";
    }
}
