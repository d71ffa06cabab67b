// What the machine's Direct3D can do, kept as a tree: adapters with their
// display modes and device types, each device type with its combinations of
// adapter format, back-buffer format and windowed use, each combination with
// the settings that work with it.
#pragma once
#include <windows.h>
#include <d3d9.h>

#include "ItemArray.h"

enum VertexProcessingKind { SOFTWARE_VP = 0, MIXED_VP = 1, HARDWARE_VP = 2, PURE_HARDWARE_VP = 3 };

typedef bool (*DeviceConfirmFn)(const D3DCAPS9* caps, VertexProcessingKind kind, D3DFORMAT adapterFormat,
                                D3DFORMAT backBufferFormat);

struct DepthMultisampleConflict {
    D3DFORMAT depthStencilFormat;
    D3DMULTISAMPLE_TYPE multiSampleType;
};

struct AdapterRecord {
    AdapterRecord();
    ~AdapterRecord();
    AdapterRecord(const AdapterRecord&) = delete;
    AdapterRecord& operator=(const AdapterRecord&) = delete;

    UINT adapterOrdinal;
    D3DADAPTER_IDENTIFIER9 identifier;
    CItemArray* displayModes;  // D3DDISPLAYMODE values
    CItemArray* devices;       // DeviceRecord*
};

struct DeviceRecord {
    DeviceRecord();
    ~DeviceRecord();
    DeviceRecord(const DeviceRecord&) = delete;
    DeviceRecord& operator=(const DeviceRecord&) = delete;

    UINT adapterOrdinal;
    D3DDEVTYPE deviceType;
    D3DCAPS9 caps;
    CItemArray* combos;  // DeviceComboRecord*
};

struct DeviceComboRecord {
    DeviceComboRecord();
    ~DeviceComboRecord();
    DeviceComboRecord(const DeviceComboRecord&) = delete;
    DeviceComboRecord& operator=(const DeviceComboRecord&) = delete;

    UINT adapterOrdinal;
    D3DDEVTYPE deviceType;
    D3DFORMAT adapterFormat;
    D3DFORMAT backBufferFormat;
    bool windowed;
    CItemArray* depthStencilFormats;        // D3DFORMAT
    CItemArray* multiSampleTypes;           // D3DMULTISAMPLE_TYPE
    CItemArray* multiSampleQualities;       // DWORD quality-level counts
    CItemArray* depthMultisampleConflicts;  // DepthMultisampleConflict
    CItemArray* vertexProcessingKinds;      // VertexProcessingKind
    CItemArray* presentIntervals;           // UINT
};

class CDeviceEnumerator {
public:
    CDeviceEnumerator();
    ~CDeviceEnumerator();
    CDeviceEnumerator(const CDeviceEnumerator&) = delete;
    CDeviceEnumerator& operator=(const CDeviceEnumerator&) = delete;

    void SetDirect3D(IDirect3D9* d3d) { direct3D = d3d; }
    HRESULT Enumerate();

    IDirect3D9* direct3D;
    CItemArray* adapters;  // AdapterRecord*
    DeviceConfirmFn confirmDevice;
    UINT minModeWidth;
    UINT minModeHeight;
    UINT minColourChannelBits;
    UINT minAlphaChannelBits;
    UINT minDepthBits;
    UINT minStencilBits;
    bool usesDepthBuffer;
    CItemArray* allowedAdapterFormats;  // D3DFORMAT

private:
    HRESULT CollectDevices(AdapterRecord* adapter, CItemArray* adapterFormats);
    HRESULT CollectDeviceCombos(DeviceRecord* device, CItemArray* adapterFormats);
    void FillDepthStencilFormats(DeviceComboRecord* combo);
    void FillMultiSampleTypes(DeviceComboRecord* combo);
    void FillDepthMultisampleConflicts(DeviceComboRecord* combo);
    void FillVertexProcessingKinds(DeviceRecord* device, DeviceComboRecord* combo);
    void FillPresentIntervals(DeviceRecord* device, DeviceComboRecord* combo);
};

UINT FormatColourBits(D3DFORMAT format);
UINT FormatAlphaBits(D3DFORMAT format);
UINT FormatDepthBits(D3DFORMAT format);
UINT FormatStencilBits(D3DFORMAT format);
int CompareDisplayModes(const void* first, const void* second);
