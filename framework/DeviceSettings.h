// What the framework creates its device from: one half for windowed use, one
// for fullscreen, and which half is current. Points into the enumerator's
// tree; owns nothing.
#pragma once
#include <windows.h>
#include <d3d9.h>

#include "DeviceEnumerator.h"

struct DeviceSettings {
    bool windowed;
    AdapterRecord* windowedAdapter;
    DeviceRecord* windowedDevice;
    DeviceComboRecord* windowedCombo;
    D3DDISPLAYMODE windowedDisplayMode;
    D3DFORMAT windowedDepthStencilFormat;
    D3DMULTISAMPLE_TYPE windowedMultiSampleType;
    DWORD windowedMultiSampleQuality;
    VertexProcessingKind windowedVertexProcessing;
    UINT windowedPresentationInterval;
    int windowedWidth;
    int windowedHeight;
    AdapterRecord* fullscreenAdapter;
    DeviceRecord* fullscreenDevice;
    DeviceComboRecord* fullscreenCombo;
    D3DDISPLAYMODE fullscreenDisplayMode;
    D3DFORMAT fullscreenDepthStencilFormat;
    D3DMULTISAMPLE_TYPE fullscreenMultiSampleType;
    DWORD fullscreenMultiSampleQuality;
    VertexProcessingKind fullscreenVertexProcessing;
    UINT fullscreenPresentationInterval;

    AdapterRecord* Adapter() const { return windowed ? windowedAdapter : fullscreenAdapter; }
    DeviceRecord* Device() const { return windowed ? windowedDevice : fullscreenDevice; }
    DeviceComboRecord* Combo() const { return windowed ? windowedCombo : fullscreenCombo; }
    UINT AdapterOrdinal() const { return Combo()->adapterOrdinal; }
    D3DDEVTYPE DeviceType() const { return Combo()->deviceType; }
    D3DFORMAT BackBufferFormat() const { return Combo()->backBufferFormat; }
    D3DDISPLAYMODE DisplayMode() const { return windowed ? windowedDisplayMode : fullscreenDisplayMode; }
    D3DFORMAT DepthStencilFormat() const {
        return windowed ? windowedDepthStencilFormat : fullscreenDepthStencilFormat;
    }
    D3DMULTISAMPLE_TYPE MultiSampleType() const {
        return windowed ? windowedMultiSampleType : fullscreenMultiSampleType;
    }
    DWORD MultiSampleQuality() const { return windowed ? windowedMultiSampleQuality : fullscreenMultiSampleQuality; }
    VertexProcessingKind VertexProcessing() const {
        return windowed ? windowedVertexProcessing : fullscreenVertexProcessing;
    }
    UINT PresentationInterval() const {
        return windowed ? windowedPresentationInterval : fullscreenPresentationInterval;
    }

    void SetDepthStencilFormat(D3DFORMAT format) {
        (windowed ? windowedDepthStencilFormat : fullscreenDepthStencilFormat) = format;
    }
    void SetMultiSampleType(D3DMULTISAMPLE_TYPE type) {
        (windowed ? windowedMultiSampleType : fullscreenMultiSampleType) = type;
    }
    void SetMultiSampleQuality(DWORD quality) {
        (windowed ? windowedMultiSampleQuality : fullscreenMultiSampleQuality) = quality;
    }
    void SetVertexProcessing(VertexProcessingKind kind) {
        (windowed ? windowedVertexProcessing : fullscreenVertexProcessing) = kind;
    }
    void SetPresentationInterval(UINT interval) {
        (windowed ? windowedPresentationInterval : fullscreenPresentationInterval) = interval;
    }
};
