// The program's entry: prepare the options and hand control to the framework.
#include <windows.h>
#include <commctrl.h>

#include "MyD3DApplication.h"
#include "ProcessOptions.h"

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
    setOptionDefaults(instance);
    InitCommonControls();
    if (FAILED(theApp.Create(instance))) return 0;
    return theApp.Run();
}
