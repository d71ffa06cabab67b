#include <gtest/gtest.h>

#include <vector>

#include "DeviceEnumerator.h"
#include "fake_direct3d.h"

namespace {

template <typename T>
std::vector<T> ValuesOf(CItemArray* list) {
    std::vector<T> values;
    for (UINT i = 0; i < list->Count(); ++i) values.push_back(*static_cast<T*>(list->GetItem(i)));
    return values;
}

template <typename T>
T* RecordAt(CItemArray* list, UINT index) {
    return static_cast<T*>(list->GetItem(index));
}

FakeDevice HalDevice() {
    FakeDevice device;
    device.type = D3DDEVTYPE_HAL;
    device.Accept(D3DFMT_X8R8G8B8, D3DFMT_X8R8G8B8, false);
    device.Accept(D3DFMT_X8R8G8B8, D3DFMT_X8R8G8B8, true);
    return device;
}

class DeviceEnumeratorTest : public ::testing::Test {
protected:
    void SetUp() override {
        FakeAdapter adapter;
        adapter.modes = {{1024, 768, 60, D3DFMT_X8R8G8B8}};
        adapter.devices = {HalDevice()};
        d3d.adapters = {adapter};
        enumerator.SetDirect3D(&d3d);
    }

    AdapterRecord* Adapter(UINT index = 0) { return RecordAt<AdapterRecord>(enumerator.adapters, index); }
    DeviceRecord* Device(UINT adapter = 0, UINT index = 0) {
        return RecordAt<DeviceRecord>(Adapter(adapter)->devices, index);
    }
    DeviceComboRecord* Combo(UINT index, UINT device = 0) {
        return RecordAt<DeviceComboRecord>(Device(0, device)->combos, index);
    }

    FakeDirect3D d3d;
    CDeviceEnumerator enumerator;
};

TEST_F(DeviceEnumeratorTest, WithoutDirect3DNothingIsBuilt) {
    CDeviceEnumerator empty;
    EXPECT_EQ(E_FAIL, empty.Enumerate());
    EXPECT_EQ(nullptr, empty.adapters);
}

TEST_F(DeviceEnumeratorTest, SmallModesAreDroppedAndTheRestSorted) {
    d3d.adapters[0].modes = {
        {1024, 768, 75, D3DFMT_X8R8G8B8}, {639, 480, 60, D3DFMT_X8R8G8B8},  {800, 479, 60, D3DFMT_X8R8G8B8},
        {1024, 768, 60, D3DFMT_X8R8G8B8}, {800, 600, 85, D3DFMT_R5G6B5},    {640, 480, 60, D3DFMT_X8R8G8B8},
        {800, 600, 60, D3DFMT_R5G6B5},    {800, 600, 60, D3DFMT_X8R8G8B8},
    };
    ASSERT_EQ(S_OK, enumerator.Enumerate());
    const std::vector<D3DDISPLAYMODE> modes = ValuesOf<D3DDISPLAYMODE>(Adapter()->displayModes);
    const D3DDISPLAYMODE expected[] = {
        {640, 480, 60, D3DFMT_X8R8G8B8}, {800, 600, 60, D3DFMT_X8R8G8B8},  {800, 600, 60, D3DFMT_R5G6B5},
        {800, 600, 85, D3DFMT_R5G6B5},   {1024, 768, 60, D3DFMT_X8R8G8B8}, {1024, 768, 75, D3DFMT_X8R8G8B8},
    };
    ASSERT_EQ(6u, modes.size());
    for (size_t i = 0; i < modes.size(); ++i) {
        EXPECT_EQ(expected[i].Width, modes[i].Width) << "mode " << i;
        EXPECT_EQ(expected[i].Height, modes[i].Height) << "mode " << i;
        EXPECT_EQ(expected[i].RefreshRate, modes[i].RefreshRate) << "mode " << i;
        EXPECT_EQ(expected[i].Format, modes[i].Format) << "mode " << i;
    }
}

TEST_F(DeviceEnumeratorTest, CombosFollowTheAdapterFormatsItsModesOffer) {
    d3d.adapters[0].modes = {{1024, 768, 60, D3DFMT_R5G6B5}};
    FakeDevice& device = d3d.adapters[0].devices[0];
    device.Accept(D3DFMT_R5G6B5, D3DFMT_R5G6B5, false);
    device.Accept(D3DFMT_R5G6B5, D3DFMT_R5G6B5, true);
    device.Accept(D3DFMT_R5G6B5, D3DFMT_X8R8G8B8, true);
    ASSERT_EQ(S_OK, enumerator.Enumerate());
    ASSERT_EQ(3u, Device()->combos->Count());
    for (UINT i = 0; i < 3; ++i) EXPECT_EQ(D3DFMT_R5G6B5, Combo(i)->adapterFormat) << "combo " << i;
    // Back-buffer order (X8R8G8B8 before R5G6B5), fullscreen before windowed.
    EXPECT_EQ(D3DFMT_X8R8G8B8, Combo(0)->backBufferFormat);
    EXPECT_TRUE(Combo(0)->windowed);
    EXPECT_EQ(D3DFMT_R5G6B5, Combo(1)->backBufferFormat);
    EXPECT_FALSE(Combo(1)->windowed);
    EXPECT_TRUE(Combo(2)->windowed);
}

TEST_F(DeviceEnumeratorTest, VertexProcessingKindsRunFromMostToLeastHardware) {
    struct Case {
        const char* what;
        DWORD devCaps;
        std::vector<VertexProcessingKind> expected;
    };
    const Case cases[] = {
        {"no hardware transform", 0, {SOFTWARE_VP}},
        {"hardware transform", D3DDEVCAPS_HWTRANSFORMANDLIGHT, {HARDWARE_VP, SOFTWARE_VP}},
        {"pure device",
         D3DDEVCAPS_HWTRANSFORMANDLIGHT | D3DDEVCAPS_PUREDEVICE,
         {PURE_HARDWARE_VP, HARDWARE_VP, SOFTWARE_VP}},
    };
    for (const Case& c : cases) {
        FakeDirect3D local;
        local.adapters = d3d.adapters;
        local.adapters[0].devices[0].devCaps = c.devCaps;
        CDeviceEnumerator e;
        e.SetDirect3D(&local);
        ASSERT_EQ(S_OK, e.Enumerate()) << c.what;
        AdapterRecord* adapter = RecordAt<AdapterRecord>(e.adapters, 0);
        DeviceRecord* device = RecordAt<DeviceRecord>(adapter->devices, 0);
        for (UINT i = 0; i < device->combos->Count(); ++i) {
            DeviceComboRecord* combo = RecordAt<DeviceComboRecord>(device->combos, i);
            EXPECT_EQ(c.expected, ValuesOf<VertexProcessingKind>(combo->vertexProcessingKinds)) << c.what;
        }
    }
}

bool RefuseEverything(const D3DCAPS9*, VertexProcessingKind, D3DFORMAT, D3DFORMAT) { return false; }
bool HardwareOnly(const D3DCAPS9*, VertexProcessingKind kind, D3DFORMAT, D3DFORMAT) {
    return kind != SOFTWARE_VP;
}

TEST_F(DeviceEnumeratorTest, RefusingCallbackDropsCombosDeviceAndAdapter) {
    enumerator.confirmDevice = RefuseEverything;
    EXPECT_EQ(S_OK, enumerator.Enumerate());
    ASSERT_NE(nullptr, enumerator.adapters);
    EXPECT_EQ(0u, enumerator.adapters->Count());
}

TEST_F(DeviceEnumeratorTest, CallbackDecidesPerKind) {
    enumerator.confirmDevice = HardwareOnly;
    ASSERT_EQ(S_OK, enumerator.Enumerate());
    EXPECT_EQ(std::vector<VertexProcessingKind>{HARDWARE_VP}, ValuesOf<VertexProcessingKind>(Combo(0)->vertexProcessingKinds));
}

TEST_F(DeviceEnumeratorTest, PresentIntervalsOfWindowedCombosStopAtOne) {
    d3d.adapters[0].devices[0].presentationIntervals = D3DPRESENT_INTERVAL_IMMEDIATE | D3DPRESENT_INTERVAL_ONE |
                                                       D3DPRESENT_INTERVAL_TWO | D3DPRESENT_INTERVAL_FOUR;
    ASSERT_EQ(S_OK, enumerator.Enumerate());
    const std::vector<UINT> fullscreen = {D3DPRESENT_INTERVAL_IMMEDIATE, D3DPRESENT_INTERVAL_DEFAULT,
                                          D3DPRESENT_INTERVAL_ONE, D3DPRESENT_INTERVAL_TWO, D3DPRESENT_INTERVAL_FOUR};
    const std::vector<UINT> windowed = {D3DPRESENT_INTERVAL_IMMEDIATE, D3DPRESENT_INTERVAL_DEFAULT,
                                        D3DPRESENT_INTERVAL_ONE};
    ASSERT_FALSE(Combo(0)->windowed);
    EXPECT_EQ(fullscreen, ValuesOf<UINT>(Combo(0)->presentIntervals));
    ASSERT_TRUE(Combo(1)->windowed);
    EXPECT_EQ(windowed, ValuesOf<UINT>(Combo(1)->presentIntervals));
}

TEST_F(DeviceEnumeratorTest, DefaultIntervalIsAlwaysListed) {
    d3d.adapters[0].devices[0].presentationIntervals = 0;
    ASSERT_EQ(S_OK, enumerator.Enumerate());
    EXPECT_EQ(std::vector<UINT>{D3DPRESENT_INTERVAL_DEFAULT}, ValuesOf<UINT>(Combo(0)->presentIntervals));
}

TEST_F(DeviceEnumeratorTest, DepthFormatsAndMultisampleConflicts) {
    FakeDevice& device = d3d.adapters[0].devices[0];
    device.depthFormats = {D3DFMT_D16, D3DFMT_D24S8, D3DFMT_D32};
    device.multiSampleTypes = {D3DMULTISAMPLE_NONE, D3DMULTISAMPLE_4_SAMPLES};
    device.conflicts = {{D3DFMT_D24S8, D3DMULTISAMPLE_4_SAMPLES}};
    enumerator.usesDepthBuffer = true;
    ASSERT_EQ(S_OK, enumerator.Enumerate());
    DeviceComboRecord* combo = Combo(0);
    EXPECT_EQ((std::vector<D3DFORMAT>{D3DFMT_D16, D3DFMT_D24S8, D3DFMT_D32}),
              ValuesOf<D3DFORMAT>(combo->depthStencilFormats));
    EXPECT_EQ((std::vector<D3DMULTISAMPLE_TYPE>{D3DMULTISAMPLE_NONE, D3DMULTISAMPLE_4_SAMPLES}),
              ValuesOf<D3DMULTISAMPLE_TYPE>(combo->multiSampleTypes));
    const std::vector<DepthMultisampleConflict> conflicts =
        ValuesOf<DepthMultisampleConflict>(combo->depthMultisampleConflicts);
    ASSERT_EQ(1u, conflicts.size());
    EXPECT_EQ(D3DFMT_D24S8, conflicts[0].depthStencilFormat);
    EXPECT_EQ(D3DMULTISAMPLE_4_SAMPLES, conflicts[0].multiSampleType);
}

TEST_F(DeviceEnumeratorTest, CombosWithoutADepthFormatAreDroppedWhenOneIsNeeded) {
    d3d.adapters[0].devices[0].depthFormats = {};
    enumerator.usesDepthBuffer = true;
    EXPECT_EQ(S_OK, enumerator.Enumerate());
    EXPECT_EQ(0u, enumerator.adapters->Count());
}

TEST_F(DeviceEnumeratorTest, DeviceTypesAreCollectedHalSoftwareReference) {
    FakeDevice reference = HalDevice();
    reference.type = D3DDEVTYPE_REF;
    d3d.adapters[0].devices.insert(d3d.adapters[0].devices.begin(), reference);
    ASSERT_EQ(S_OK, enumerator.Enumerate());
    ASSERT_EQ(2u, Adapter()->devices->Count());
    EXPECT_EQ(D3DDEVTYPE_HAL, Device(0, 0)->deviceType);
    EXPECT_EQ(D3DDEVTYPE_REF, Device(0, 1)->deviceType);
    EXPECT_STREQ("Fake adapter", Adapter()->identifier.Description);
}

TEST(FormatBits, TableOfFormats) {
    struct Case {
        D3DFORMAT format;
        UINT colour, alpha, depth, stencil;
    };
    const Case cases[] = {
        {D3DFMT_X8R8G8B8, 8, 0, 0, 0},    {D3DFMT_A8R8G8B8, 8, 8, 0, 0},    {D3DFMT_R5G6B5, 5, 0, 0, 0},
        {D3DFMT_A1R5G5B5, 5, 1, 0, 0},    {D3DFMT_A4R4G4B4, 4, 4, 0, 0},    {D3DFMT_A2R10G10B10, 10, 2, 0, 0},
        {D3DFMT_A8R3G3B2, 2, 8, 0, 0},    {D3DFMT_D16, 0, 0, 16, 0},        {D3DFMT_D15S1, 0, 0, 15, 1},
        {D3DFMT_D24S8, 0, 0, 24, 8},      {D3DFMT_D24X4S4, 0, 0, 24, 4},    {D3DFMT_D32, 0, 0, 32, 0},
        {D3DFMT_UNKNOWN, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.colour, FormatColourBits(c.format)) << "format " << c.format;
        EXPECT_EQ(c.alpha, FormatAlphaBits(c.format)) << "format " << c.format;
        EXPECT_EQ(c.depth, FormatDepthBits(c.format)) << "format " << c.format;
        EXPECT_EQ(c.stencil, FormatStencilBits(c.format)) << "format " << c.format;
    }
}

}  // namespace
