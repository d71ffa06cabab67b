// The "Direct3D Settings" dialog (resource 144) working on a copy of the
// framework's device settings.
#pragma once
#include <windows.h>

#include "DeviceEnumerator.h"
#include "DeviceSettings.h"

class CDeviceSettingsDialog {
public:
    CDeviceSettingsDialog(CDeviceEnumerator* enumerator, DeviceSettings* settings);

    // Returns 0 at once: the dialog is not shown and the caller keeps its settings.
    INT_PTR Show(HWND parent);
    void CopySettings(DeviceSettings* destination) const;

    static INT_PTR CALLBACK StaticDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
    INT_PTR DlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

    // The lists, each named by its control id; an item carries a pointer-sized value.
    void AddComboItem(int id, ULONG_PTR value, const char* text);
    void SelectComboItemByData(int id, ULONG_PTR value);
    void SelectComboItemByIndex(int id, int index);
    ULONG_PTR SelectedComboItemData(int id);
    bool ComboHasSelection(int id);
    int ComboItemCount(int id);
    void ClearCombo(int id);
    bool ComboContainsText(int id, const char* text);

    void OnAdapterChanged();
    void OnDeviceChanged();
    void OnWindowedFullscreenChanged();
    void OnAdapterFormatChanged();
    void OnResolutionChanged();
    void OnRefreshRateChanged();
    void OnBackBufferFormatChanged();
    void OnDepthStencilFormatChanged();
    void OnMultiSampleTypeChanged();
    void OnMultiSampleQualityChanged();
    void OnVertexProcessingChanged();
    void OnPresentIntervalChanged();

    HWND dialogWindow;
    CDeviceEnumerator* enumerator;
    DeviceSettings settings;

private:
    // The selected value, or the current setting when the list has it and the
    // first item otherwise, is selected after a list is filled.
    void SelectCurrentOrFirst(int id, ULONG_PTR current);
    void AddUniqueItem(int id, ULONG_PTR value, const char* text);
    void SetListEnabled(int id, bool enabled);
    AdapterRecord* SelectedAdapter();
    DeviceRecord* SelectedDevice();
    DeviceComboRecord* CurrentCombo() const;
};

const char* DeviceTypeName(D3DDEVTYPE type);
const char* MultiSampleTypeName(D3DMULTISAMPLE_TYPE type);
const char* VertexProcessingName(VertexProcessingKind kind);
const char* PresentIntervalName(UINT interval);

extern CDeviceSettingsDialog* settingsDialogInstance;
