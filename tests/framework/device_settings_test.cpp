#include <gtest/gtest.h>

#include "case_names.h"

#include <vector>

#include "D3DApplication.h"
#include "fake_direct3d.h"

namespace {

FakeDevice DeviceOfType(D3DDEVTYPE type) {
    FakeDevice device;
    device.type = type;
    return device;
}

class SettingsTest : public ::testing::Test {
protected:
    void Enumerate() {
        app.direct3D = &d3d;
        app.deviceEnumerator.SetDirect3D(&d3d);
        app.deviceEnumerator.usesDepthBuffer = true;
        ASSERT_EQ(S_OK, app.deviceEnumerator.Enumerate());
        SetRect(&app.clientRect, 0, 0, 341, 617);
    }

    FakeDirect3D d3d;
    CD3DApplication app;
};

TEST_F(SettingsTest, WindowedSearchPrefersAHalComboInTheDesktopFormat) {
    FakeAdapter first;
    first.modes = {{1024, 768, 60, D3DFMT_X8R8G8B8}};
    FakeDevice software = DeviceOfType(D3DDEVTYPE_SW);
    software.Accept(D3DFMT_X8R8G8B8, D3DFMT_X8R8G8B8, true);
    software.Accept(D3DFMT_X8R8G8B8, D3DFMT_A8R8G8B8, true);
    first.devices = {software};
    FakeAdapter second = first;
    FakeDevice hal = DeviceOfType(D3DDEVTYPE_HAL);
    hal.Accept(D3DFMT_X8R8G8B8, D3DFMT_X8R8G8B8, true);
    hal.Accept(D3DFMT_X8R8G8B8, D3DFMT_R5G6B5, true);
    second.devices = {hal};
    d3d.adapters = {first, second};
    Enumerate();

    ASSERT_TRUE(app.FindBestWindowedSettings(false, false));
    const DeviceComboRecord* combo = app.deviceSettings.windowedCombo;
    EXPECT_EQ(1u, combo->adapterOrdinal);
    EXPECT_EQ(D3DDEVTYPE_HAL, combo->deviceType);
    EXPECT_EQ(D3DFMT_X8R8G8B8, combo->backBufferFormat);
    EXPECT_TRUE(app.deviceSettings.windowed);
    EXPECT_EQ(341, app.deviceSettings.windowedWidth);
    EXPECT_EQ(617, app.deviceSettings.windowedHeight);
    EXPECT_EQ(D3DFMT_D16, app.deviceSettings.windowedDepthStencilFormat);
    EXPECT_EQ(1024u, app.deviceSettings.windowedDisplayMode.Width);
}

TEST_F(SettingsTest, HalComboWithAnotherBackBufferFormatIsKeptFirst) {
    FakeAdapter adapter;
    adapter.modes = {{1024, 768, 60, D3DFMT_X8R8G8B8}};
    FakeDevice hal = DeviceOfType(D3DDEVTYPE_HAL);
    hal.Accept(D3DFMT_X8R8G8B8, D3DFMT_A8R8G8B8, true);
    hal.Accept(D3DFMT_X8R8G8B8, D3DFMT_R5G6B5, true);
    adapter.devices = {hal};
    d3d.adapters = {adapter};
    Enumerate();
    ASSERT_TRUE(app.FindBestWindowedSettings(false, false));
    EXPECT_EQ(D3DFMT_A8R8G8B8, app.deviceSettings.windowedCombo->backBufferFormat);
}

TEST_F(SettingsTest, ReferenceRequirementSkipsOtherDevices) {
    FakeAdapter adapter;
    adapter.modes = {{1024, 768, 60, D3DFMT_X8R8G8B8}};
    FakeDevice hal = DeviceOfType(D3DDEVTYPE_HAL);
    hal.Accept(D3DFMT_X8R8G8B8, D3DFMT_X8R8G8B8, true);
    adapter.devices = {hal};
    d3d.adapters = {adapter};
    Enumerate();
    EXPECT_FALSE(app.FindBestWindowedSettings(false, true));

    FakeDevice reference = DeviceOfType(D3DDEVTYPE_REF);
    reference.Accept(D3DFMT_X8R8G8B8, D3DFMT_X8R8G8B8, true);
    d3d.adapters[0].devices.push_back(reference);
    CD3DApplication other;
    other.direct3D = &d3d;
    other.deviceEnumerator.SetDirect3D(&d3d);
    ASSERT_EQ(S_OK, other.deviceEnumerator.Enumerate());
    ASSERT_TRUE(other.FindBestWindowedSettings(false, true));
    EXPECT_EQ(D3DDEVTYPE_REF, other.deviceSettings.windowedCombo->deviceType);
}

struct ModeCase {
    const char* what;
    std::vector<D3DDISPLAYMODE> modes;
    D3DDISPLAYMODE expected;
};

// Tests named by their case, not by the bytes of the case.
void PrintTo(const ModeCase& c, std::ostream* out) { *out << c.what; }

class FullscreenModeTest : public SettingsTest, public ::testing::WithParamInterface<ModeCase> {};

TEST_P(FullscreenModeTest, ChoosesTheModeClosestToTheDesktop) {
    const ModeCase& c = GetParam();
    FakeAdapter adapter;
    adapter.desktop = {1024, 768, 75, D3DFMT_X8R8G8B8};
    adapter.modes = c.modes;
    FakeDevice hal = DeviceOfType(D3DDEVTYPE_HAL);
    hal.Accept(D3DFMT_X8R8G8B8, D3DFMT_X8R8G8B8, false);
    adapter.devices = {hal};
    d3d.adapters = {adapter};
    Enumerate();
    ASSERT_TRUE(app.FindBestFullscreenSettings(false, false));
    const D3DDISPLAYMODE chosen = app.deviceSettings.fullscreenDisplayMode;
    EXPECT_EQ(c.expected.Width, chosen.Width) << c.what;
    EXPECT_EQ(c.expected.Height, chosen.Height) << c.what;
    EXPECT_EQ(c.expected.RefreshRate, chosen.RefreshRate) << c.what;
    EXPECT_FALSE(app.deviceSettings.windowed);
    EXPECT_EQ(D3DPRESENT_INTERVAL_DEFAULT, app.deviceSettings.fullscreenPresentationInterval);
}

const D3DFORMAT X8 = D3DFMT_X8R8G8B8;

INSTANTIATE_TEST_SUITE_P(
    DesktopAt1024x768x75, FullscreenModeTest,
    ::testing::Values(
        ModeCase{"exact rate wins", {{1024, 768, 60, X8}, {1024, 768, 75, X8}}, {1024, 768, 75, X8}},
        ModeCase{"highest rate of the exact size", {{1024, 768, 60, X8}, {1024, 768, 70, X8}}, {1024, 768, 70, X8}},
        ModeCase{"exact size before a later mode of the same width",
                 {{1024, 768, 60, X8}, {1024, 800, 60, X8}, {1024, 900, 85, X8}},
                 {1024, 768, 60, X8}},
        ModeCase{"exact size after modes of the same width",
                 {{1024, 600, 85, X8}, {1024, 768, 60, X8}},
                 {1024, 768, 60, X8}},
        ModeCase{"last mode of the same width", {{800, 600, 60, X8}, {1024, 600, 60, X8}, {1024, 700, 60, X8}},
                 {1024, 700, 60, X8}},
        ModeCase{"first mode of the format", {{800, 600, 60, X8}, {1280, 1024, 60, X8}}, {800, 600, 60, X8}}),
    testsupport::CaseName());

TEST_F(SettingsTest, WindowedOnlyMachineStartsWindowedWithTheFullscreenHalfEmpty) {
    FakeAdapter adapter;
    adapter.modes = {{1024, 768, 60, D3DFMT_X8R8G8B8}};
    FakeDevice hal = DeviceOfType(D3DDEVTYPE_HAL);
    hal.Accept(D3DFMT_X8R8G8B8, D3DFMT_X8R8G8B8, true);
    adapter.devices = {hal};
    d3d.adapters = {adapter};
    Enumerate();
    EXPECT_EQ(S_OK, app.ChooseInitialSettings());
    EXPECT_TRUE(app.deviceSettings.windowed);
    EXPECT_EQ(nullptr, app.deviceSettings.fullscreenCombo);
}

TEST_F(SettingsTest, FullscreenOnlyMachineStartsFullscreen) {
    FakeAdapter adapter;
    adapter.modes = {{1024, 768, 60, D3DFMT_X8R8G8B8}};
    FakeDevice hal = DeviceOfType(D3DDEVTYPE_HAL);
    hal.Accept(D3DFMT_X8R8G8B8, D3DFMT_X8R8G8B8, false);
    adapter.devices = {hal};
    d3d.adapters = {adapter};
    Enumerate();
    EXPECT_EQ(S_OK, app.ChooseInitialSettings());
    EXPECT_FALSE(app.deviceSettings.windowed);
}

TEST_F(SettingsTest, NothingUsableIsReported) {
    FakeAdapter adapter;
    adapter.modes = {{1024, 768, 60, D3DFMT_X8R8G8B8}};
    adapter.devices = {DeviceOfType(D3DDEVTYPE_HAL)};
    d3d.adapters = {adapter};
    Enumerate();
    EXPECT_EQ(static_cast<HRESULT>(0x82000003), app.ChooseInitialSettings());
}

}  // namespace
