// The settings dialog's drop-down lists: items with values, selection and lookups.
#include <cstring>

#include "DeviceSettingsDialog.h"

namespace {

const int kTextSize = 200;

}  // namespace

void CDeviceSettingsDialog::AddComboItem(int id, ULONG_PTR value, const char* text) {
    HWND combo = GetDlgItem(dialogWindow, id);
    const LRESULT index = SendMessageA(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text));
    if (index >= 0) SendMessageA(combo, CB_SETITEMDATA, static_cast<WPARAM>(index), static_cast<LPARAM>(value));
}

void CDeviceSettingsDialog::SelectComboItemByData(int id, ULONG_PTR value) {
    HWND combo = GetDlgItem(dialogWindow, id);
    const int count = ComboItemCount(id);
    for (int i = 0; i < count; ++i) {
        if (static_cast<ULONG_PTR>(SendMessageA(combo, CB_GETITEMDATA, i, 0)) != value) continue;
        SendMessageA(combo, CB_SETCURSEL, i, 0);
        PostMessageA(dialogWindow, WM_COMMAND, MAKEWPARAM(id, CBN_SELCHANGE), reinterpret_cast<LPARAM>(combo));
        return;
    }
}

void CDeviceSettingsDialog::SelectComboItemByIndex(int id, int index) {
    HWND combo = GetDlgItem(dialogWindow, id);
    SendMessageA(combo, CB_SETCURSEL, index, 0);
    PostMessageA(dialogWindow, WM_COMMAND, MAKEWPARAM(id, CBN_SELCHANGE), reinterpret_cast<LPARAM>(combo));
}

ULONG_PTR CDeviceSettingsDialog::SelectedComboItemData(int id) {
    HWND combo = GetDlgItem(dialogWindow, id);
    const LRESULT index = SendMessageA(combo, CB_GETCURSEL, 0, 0);
    if (index < 0) return 0;
    return static_cast<ULONG_PTR>(SendMessageA(combo, CB_GETITEMDATA, static_cast<WPARAM>(index), 0));
}

bool CDeviceSettingsDialog::ComboHasSelection(int id) {
    return SendMessageA(GetDlgItem(dialogWindow, id), CB_GETCURSEL, 0, 0) >= 0;
}

int CDeviceSettingsDialog::ComboItemCount(int id) {
    const LRESULT count = SendMessageA(GetDlgItem(dialogWindow, id), CB_GETCOUNT, 0, 0);
    return count > 0 ? static_cast<int>(count) : 0;
}

void CDeviceSettingsDialog::ClearCombo(int id) { SendMessageA(GetDlgItem(dialogWindow, id), CB_RESETCONTENT, 0, 0); }

bool CDeviceSettingsDialog::ComboContainsText(int id, const char* text) {
    HWND combo = GetDlgItem(dialogWindow, id);
    const int count = ComboItemCount(id);
    for (int i = 0; i < count; ++i) {
        // An item too long for the buffer is not read, so it equals no text that fits.
        const LRESULT length = SendMessageA(combo, CB_GETLBTEXTLEN, i, 0);
        if (length < 0 || length >= kTextSize) continue;
        char item[kTextSize] = {};
        SendMessageA(combo, CB_GETLBTEXT, i, reinterpret_cast<LPARAM>(item));
        if (std::strcmp(item, text) == 0) return true;
    }
    return false;
}

void CDeviceSettingsDialog::SelectCurrentOrFirst(int id, ULONG_PTR current) {
    SelectComboItemByData(id, current);
    if (!ComboHasSelection(id) && ComboItemCount(id) > 0) SelectComboItemByIndex(id, 0);
}

void CDeviceSettingsDialog::AddUniqueItem(int id, ULONG_PTR value, const char* text) {
    if (!ComboContainsText(id, text)) AddComboItem(id, value, text);
}

void CDeviceSettingsDialog::SetListEnabled(int id, bool enabled) {
    EnableWindow(GetDlgItem(dialogWindow, id), enabled ? TRUE : FALSE);
}
