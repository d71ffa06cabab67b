// Failure values turned into one message box; a must-exit report closes the
// program and silences every later report, so a chain of failures shows one box.
#include <cstring>

#include "D3DApplication.h"

bool fatalErrorShown = false;

namespace {

const char kExitEnding[] = "\n\nThis program will now exit.";
const char kReferenceEnding[] =
    "\n\nSwitching to the reference rasterizer,\na software device that implements the entire\nDirect3D "
    "feature set, but runs very slowly.";

const char* ErrorText(HRESULT value) {
    switch (static_cast<DWORD>(value)) {
    case 0x82000001UL:
        return "Could not initialize Direct3D. You may\nwant to check that the latest version of\nDirectX is "
               "correctly installed on your\nsystem.  Also make sure that this program\nwas compiled with header "
               "files that match\nthe installed DirectX DLLs.";
    case 0x82000003UL:
        return "Could not find any compatible Direct3D\ndevices.";
    case 0x82000004UL:
        return "This program cannot run in a desktop\nwindow with the current display settings.\nPlease change "
               "your desktop settings to a\n16- or 32-bit display mode and re-run this\nprogram.";
    case 0x82000005UL:
        return "No hardware-accelerated Direct3D devices\nwere found.";
    case 0x82000006UL:
        return "This program requires functionality that is\nnot available on your Direct3D hardware\naccelerator.";
    case 0x82000007UL:
        return "Your Direct3D hardware accelerator cannot\nrender into a window.\nPress F2 while the app is "
               "running to see a\nlist of available devices and modes.";
    case 0x82000008UL:
        return "Your Direct3D hardware accelerator cannot\nrender into a window with the current\ndesktop display "
               "settings.\nPress F2 while the app is running to see a\nlist of available devices and modes.";
    case 0x82000009UL:
        return "This program requires functionality that is\nnot available on your Direct3D hardware\naccelerator "
               "with the current desktop display\nsettings.\nPress F2 while the app is running to see a\nlist of "
               "available devices and modes.";
    case 0x8200000AUL:
        return "A D3D object has a non-zero reference\ncount (meaning things were not properly\ncleaned up).";
    case 0x8200000BUL:
    case 0x80070002UL:
        return "Could not load required media.";
    case 0x8200000CUL:
        return "Could not reset the Direct3D device.";
    case 0x8200000DUL:
        return "Warning: Nothing will be rendered.\nThe reference rendering device was selected, but your\ncomputer "
               "only has a reduced-functionality reference device\ninstalled.  Install the Direct3D developer "
               "runtime to get the full\nreference device.\n";
    case 0x8007000EUL:
        return "Not enough memory.";
    case 0x8876017CUL:
        return "Not enough video memory.";
    case 0x88760827UL:
        return "A serious problem occured inside the display driver.";
    default:
        return "Generic application error. Enable\ndebug output for detailed information.";
    }
}

}  // namespace

HRESULT CD3DApplication::ReportError(HRESULT value, ErrorReportKind kind) {
    if (fatalErrorShown) return value;
    // The box has no owner: what arrives while it is up waits for it.
    const InputGate::Operation box(inputGate);

    char text[512];
    strncpy(text, ErrorText(value), sizeof(text) - 1);
    text[sizeof(text) - 1] = 0;
    if (static_cast<DWORD>(value) == 0x88760827UL) kind = ErrorReportKind::MustExit;

    if (kind == ErrorReportKind::MustExit) {
        fatalErrorShown = true;
        strncat(text, kExitEnding, sizeof(text) - strlen(text) - 1);
        MessageBoxA(nullptr, text, windowTitle, MB_ICONERROR | MB_OK);
        // Closed now, before the code that follows the report runs on.
        if (d3dWindow != nullptr) CloseProgram();
    } else {
        if (kind == ErrorReportKind::SwitchToReference)
            strncat(text, kReferenceEnding, sizeof(text) - strlen(text) - 1);
        MessageBoxA(nullptr, text, windowTitle, MB_ICONWARNING | MB_OK);
    }
    return value;
}
