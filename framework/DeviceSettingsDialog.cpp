#include "DeviceSettingsDialog.h"

CDeviceSettingsDialog* settingsDialogInstance = nullptr;

CDeviceSettingsDialog::CDeviceSettingsDialog(CDeviceEnumerator* enumerator, DeviceSettings* source)
    : dialogWindow(nullptr), enumerator(enumerator), settings(*source) {
    settingsDialogInstance = this;
}

// The dialog is never shown: the caller keeps its settings.
INT_PTR CDeviceSettingsDialog::Show(HWND) { return 0; }

void CDeviceSettingsDialog::CopySettings(DeviceSettings* destination) const { *destination = settings; }
