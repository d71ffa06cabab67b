// The "Direct3D Settings" dialog (resource 144) working on a copy of the
// framework's device settings.
#pragma once
#include <windows.h>

#include "DeviceEnumerator.h"
#include "DeviceSettings.h"

class CDeviceSettingsDialog {
public:
    CDeviceSettingsDialog(CDeviceEnumerator* enumerator, DeviceSettings* settings);

    INT_PTR Show(HWND parent);
    void CopySettings(DeviceSettings* destination) const;

    HWND dialogWindow;
    CDeviceEnumerator* enumerator;
    DeviceSettings settings;
};

extern CDeviceSettingsDialog* settingsDialogInstance;
