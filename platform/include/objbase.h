// COM start-up; the layer's COM objects need no apartment.
#pragma once
#include "unknwn.h"

#define COINIT_APARTMENTTHREADED 0x2
#define COINIT_MULTITHREADED 0x0
#ifdef __cplusplus
extern "C" {
#endif

HRESULT WINAPI CoInitialize(LPVOID reserved);
HRESULT WINAPI CoInitializeEx(LPVOID reserved, DWORD flags);
void WINAPI CoUninitialize(void);

#ifdef __cplusplus
}
#endif
