// The "Direct3D Settings" dialog: its names, and its lists filled and chained
// from the enumerated tree as choices change.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "D3DApplication.h"
#include "DeviceSettingsDialog.h"
#include "automation/automation.h"
#include "fake_direct3d.h"
#include "resource.h"

namespace {

namespace automation = plat::automation;

TEST(SettingsDialogNames, EveryKnownValueAndTheRest) {
    const struct {
        const char* got;
        const char* expected;
    } cases[] = {
        {DeviceTypeName(D3DDEVTYPE_HAL), "D3DDEVTYPE_HAL"},
        {DeviceTypeName(D3DDEVTYPE_REF), "D3DDEVTYPE_REF"},
        {DeviceTypeName(static_cast<D3DDEVTYPE>(3)), "D3DDEVTYPE_SW"},
        {DeviceTypeName(static_cast<D3DDEVTYPE>(9)), "Unknown devType"},
        {MultiSampleTypeName(D3DMULTISAMPLE_NONE), "D3DMULTISAMPLE_NONE"},
        {MultiSampleTypeName(D3DMULTISAMPLE_NONMASKABLE), "D3DMULTISAMPLE_NONMASKABLE"},
        {MultiSampleTypeName(D3DMULTISAMPLE_2_SAMPLES), "D3DMULTISAMPLE_2_SAMPLES"},
        {MultiSampleTypeName(D3DMULTISAMPLE_16_SAMPLES), "D3DMULTISAMPLE_16_SAMPLES"},
        {MultiSampleTypeName(static_cast<D3DMULTISAMPLE_TYPE>(17)), "Unknown Multisample Type"},
        {MultiSampleTypeName(static_cast<D3DMULTISAMPLE_TYPE>(-1)), "Unknown Multisample Type"},
        {VertexProcessingName(SOFTWARE_VP), "SOFTWARE_VP"},
        {VertexProcessingName(PURE_HARDWARE_VP), "PURE_HARDWARE_VP"},
        {VertexProcessingName(static_cast<VertexProcessingKind>(4)), "Unknown VertexProcessingType"},
        {PresentIntervalName(0x80000000u), "D3DPRESENT_INTERVAL_IMMEDIATE"},
        {PresentIntervalName(0), "D3DPRESENT_INTERVAL_DEFAULT"},
        {PresentIntervalName(1), "D3DPRESENT_INTERVAL_ONE"},
        {PresentIntervalName(8), "D3DPRESENT_INTERVAL_FOUR"},
        {PresentIntervalName(3), "Unknown PresentInterval"},
    };
    for (const auto& c : cases) EXPECT_STREQ(c.got, c.expected);
}

class SettingsDialogTest : public ::testing::Test {
protected:
    void SetUp() override {
        FakeAdapter adapter;
        adapter.description = "Test adapter";
        adapter.desktop = {1024, 768, 75, D3DFMT_X8R8G8B8};
        adapter.modes = {{640, 480, 60, D3DFMT_X8R8G8B8},
                         {800, 600, 60, D3DFMT_X8R8G8B8},
                         {800, 600, 85, D3DFMT_X8R8G8B8},
                         {800, 600, 0, D3DFMT_R5G6B5},
                         {1024, 768, 75, D3DFMT_X8R8G8B8}};
        FakeDevice hal;
        hal.Accept(D3DFMT_X8R8G8B8, D3DFMT_X8R8G8B8, true);
        hal.Accept(D3DFMT_X8R8G8B8, D3DFMT_A8R8G8B8, true);
        hal.Accept(D3DFMT_X8R8G8B8, D3DFMT_X8R8G8B8, false);
        hal.Accept(D3DFMT_R5G6B5, D3DFMT_R5G6B5, false);
        hal.multiSampleTypes = {D3DMULTISAMPLE_NONE, D3DMULTISAMPLE_2_SAMPLES};
        hal.conflicts = {{D3DFMT_D24S8, D3DMULTISAMPLE_2_SAMPLES}};
        FakeDevice reference = hal;
        reference.type = D3DDEVTYPE_REF;
        adapter.devices = {hal, reference};
        d3d.adapters = {adapter};
        app.direct3D = &d3d;
        app.deviceEnumerator.SetDirect3D(&d3d);
        app.deviceEnumerator.usesDepthBuffer = true;
        ASSERT_EQ(S_OK, app.deviceEnumerator.Enumerate());
        SetRect(&app.clientRect, 0, 0, 300, 200);
        ASSERT_TRUE(app.FindBestWindowedSettings(false, false));
        ASSERT_TRUE(app.FindBestFullscreenSettings(false, false));
        app.deviceSettings.windowed = true;
    }
    void TearDown() override {
        if (window) DestroyWindow(window);
        settingsDialogInstance = nullptr;
    }
    // The dialog as a modeless window, its first choices made.
    void open() {
        dialog.reset(new CDeviceSettingsDialog(&app.deviceEnumerator, &app.deviceSettings));
        window = CreateDialogParamA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(IDD_SELECTDEVICE), nullptr,
                                    CDeviceSettingsDialog::StaticDlgProc, 0);
        ASSERT_NE(window, nullptr);
        ASSERT_TRUE(automation::pumpUntilIdle());
    }
    std::vector<std::string> items(int id) {
        std::vector<std::string> out;
        HWND combo = GetDlgItem(window, id);
        const LRESULT count = SendMessageA(combo, CB_GETCOUNT, 0, 0);
        for (LRESULT i = 0; i < count; ++i) {
            char text[256] = {};
            SendMessageA(combo, CB_GETLBTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text));
            out.push_back(text);
        }
        return out;
    }
    std::string selected(int id) {
        HWND combo = GetDlgItem(window, id);
        const LRESULT index = SendMessageA(combo, CB_GETCURSEL, 0, 0);
        if (index < 0) return "(none)";
        char text[256] = {};
        SendMessageA(combo, CB_GETLBTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(text));
        return text;
    }
    bool enabled(int id) { return IsWindowEnabled(GetDlgItem(window, id)) != FALSE; }
    // Chooses the item with this text, as a person picking it from the list does.
    void choose(int id, const std::string& text) {
        HWND combo = GetDlgItem(window, id);
        const LRESULT index = SendMessageA(combo, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                                           reinterpret_cast<LPARAM>(text.c_str()));
        ASSERT_GE(index, 0) << text;
        SendMessageA(combo, CB_SETCURSEL, static_cast<WPARAM>(index), 0);
        SendMessageA(window, WM_COMMAND, MAKEWPARAM(id, CBN_SELCHANGE), reinterpret_cast<LPARAM>(combo));
        ASSERT_TRUE(automation::pumpUntilIdle());
    }
    void clickRadio(int id) {
        CheckRadioButton(window, IDC_WINDOW, IDC_FULLSCREEN, id);
        SendMessageA(window, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(window, id)));
        ASSERT_TRUE(automation::pumpUntilIdle());
    }

    FakeDirect3D d3d;
    CD3DApplication app;
    std::unique_ptr<CDeviceSettingsDialog> dialog;
    HWND window = nullptr;
};

TEST_F(SettingsDialogTest, ShowReturnsAtOnceAndShowsNothing) {
    CDeviceSettingsDialog shown(&app.deviceEnumerator, &app.deviceSettings);
    EXPECT_EQ(shown.Show(nullptr), 0);
    automation::WindowQuery query;
    query.text = "Direct3D Settings";
    query.visibleOnly = false;
    EXPECT_EQ(automation::findWindow(query), nullptr);
    EXPECT_EQ(settingsDialogInstance, &shown);
}

TEST_F(SettingsDialogTest, WindowedChoicesFollowTheDesktopMode) {
    open();
    const struct {
        int id;
        std::vector<std::string> items;
        std::string selection;
        bool enabled;
    } lists[] = {
        {IDC_ADAPTER_COMBO, {"Test adapter"}, "Test adapter", true},
        {IDC_DEVICE_COMBO, {"D3DDEVTYPE_HAL", "D3DDEVTYPE_REF"}, "D3DDEVTYPE_HAL", true},
        {IDC_ADAPTERFORMAT_COMBO, {"D3DFMT_X8R8G8B8"}, "D3DFMT_X8R8G8B8", false},
        {IDC_RESOLUTION_COMBO, {"1024 by 768"}, "1024 by 768", false},
        {IDC_REFRESHRATE_COMBO, {"75 Hz"}, "75 Hz", false},
        {IDC_BACKBUFFERFORMAT_COMBO, {"D3DFMT_A8R8G8B8", "D3DFMT_X8R8G8B8"}, "D3DFMT_X8R8G8B8", true},
        {IDC_DEPTHSTENCILBUFFERFORMAT_COMBO, {"D3DFMT_D16", "D3DFMT_D24S8"}, "D3DFMT_D16", true},
        {IDC_MULTISAMPLE_COMBO, {"D3DMULTISAMPLE_NONE", "D3DMULTISAMPLE_2_SAMPLES"}, "D3DMULTISAMPLE_NONE", true},
        {IDC_MULTISAMPLE_QUALITY_COMBO, {"0"}, "0", true},
    };
    for (const auto& l : lists) {
        EXPECT_EQ(items(l.id), l.items) << "list " << l.id;
        EXPECT_EQ(selected(l.id), l.selection) << "list " << l.id;
        EXPECT_EQ(enabled(l.id), l.enabled) << "list " << l.id;
    }
    EXPECT_EQ(IsDlgButtonChecked(window, IDC_WINDOW), static_cast<UINT>(BST_CHECKED));
    EXPECT_FALSE(items(IDC_VERTEXPROCESSING_COMBO).empty());
    EXPECT_FALSE(items(IDC_PRESENTINTERVAL_COMBO).empty());

    choose(IDC_BACKBUFFERFORMAT_COMBO, "D3DFMT_A8R8G8B8");
    choose(IDC_DEPTHSTENCILBUFFERFORMAT_COMBO, "D3DFMT_D24S8");
    EXPECT_EQ(items(IDC_MULTISAMPLE_COMBO), std::vector<std::string>{"D3DMULTISAMPLE_NONE"})
        << "a type that conflicts with the depth format is not offered";
    choose(IDC_PRESENTINTERVAL_COMBO, "D3DPRESENT_INTERVAL_ONE");
    DeviceSettings result = {};
    dialog->CopySettings(&result);
    EXPECT_TRUE(result.windowed);
    EXPECT_EQ(result.windowedCombo->backBufferFormat, D3DFMT_A8R8G8B8);
    EXPECT_EQ(result.windowedDepthStencilFormat, D3DFMT_D24S8);
    EXPECT_EQ(result.windowedPresentationInterval, static_cast<UINT>(D3DPRESENT_INTERVAL_ONE));
    EXPECT_EQ(app.deviceSettings.windowedCombo->backBufferFormat, D3DFMT_X8R8G8B8) << "the caller's settings stay";
}

TEST_F(SettingsDialogTest, FullscreenChoicesChainFromFormatToRate) {
    open();
    clickRadio(IDC_FULLSCREEN);
    EXPECT_FALSE(dialog->settings.windowed);
    EXPECT_EQ(items(IDC_ADAPTERFORMAT_COMBO), (std::vector<std::string>{"D3DFMT_R5G6B5", "D3DFMT_X8R8G8B8"}));
    for (int id : {IDC_ADAPTERFORMAT_COMBO, IDC_RESOLUTION_COMBO, IDC_REFRESHRATE_COMBO}) EXPECT_TRUE(enabled(id));

    choose(IDC_ADAPTERFORMAT_COMBO, "D3DFMT_X8R8G8B8");
    EXPECT_EQ(items(IDC_RESOLUTION_COMBO), (std::vector<std::string>{"1024 by 768", "640 by 480", "800 by 600"}));
    choose(IDC_RESOLUTION_COMBO, "800 by 600");
    EXPECT_EQ(items(IDC_REFRESHRATE_COMBO), (std::vector<std::string>{"60 Hz", "85 Hz"}));
    choose(IDC_REFRESHRATE_COMBO, "85 Hz");
    const D3DDISPLAYMODE mode = dialog->settings.fullscreenDisplayMode;
    EXPECT_EQ(mode.Width, 800u);
    EXPECT_EQ(mode.Height, 600u);
    EXPECT_EQ(mode.RefreshRate, 85u);
    EXPECT_EQ(mode.Format, D3DFMT_X8R8G8B8);

    choose(IDC_ADAPTERFORMAT_COMBO, "D3DFMT_R5G6B5");
    EXPECT_EQ(items(IDC_RESOLUTION_COMBO), std::vector<std::string>{"800 by 600"});
    EXPECT_EQ(items(IDC_REFRESHRATE_COMBO), std::vector<std::string>{"Default Rate"});
    EXPECT_EQ(items(IDC_BACKBUFFERFORMAT_COMBO), std::vector<std::string>{"D3DFMT_R5G6B5"});
    EXPECT_EQ(dialog->settings.fullscreenCombo->adapterFormat, D3DFMT_R5G6B5);

    clickRadio(IDC_WINDOW);
    EXPECT_TRUE(dialog->settings.windowed);
    EXPECT_FALSE(enabled(IDC_RESOLUTION_COMBO));
}

TEST_F(SettingsDialogTest, WithoutADepthBufferTheListSaysNotUsed) {
    app.deviceEnumerator.usesDepthBuffer = false;
    open();
    EXPECT_EQ(items(IDC_DEPTHSTENCILBUFFERFORMAT_COMBO), std::vector<std::string>{"(not used)"});
    EXPECT_FALSE(enabled(IDC_DEPTHSTENCILBUFFERFORMAT_COMBO));
    EXPECT_EQ(dialog->settings.windowedDepthStencilFormat, app.deviceSettings.windowedDepthStencilFormat);
}

TEST_F(SettingsDialogTest, OkAndCancelEndTheDialogWithTheirId) {
    for (int button : {IDOK, IDCANCEL}) {
        CDeviceSettingsDialog modal(&app.deviceEnumerator, &app.deviceSettings);
        automation::runScript({{"press the button", [button](std::string*) {
                                    automation::WindowQuery query;
                                    query.text = "Direct3D Settings";
                                    HWND box = automation::findWindow(query);
                                    if (!box) return automation::StepResult::Again;
                                    PostMessageA(box, WM_COMMAND, MAKEWPARAM(button, BN_CLICKED), 0);
                                    return automation::StepResult::Done;
                                }}});
        const INT_PTR result = DialogBoxParamA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(IDD_SELECTDEVICE), nullptr,
                                               CDeviceSettingsDialog::StaticDlgProc, 0);
        EXPECT_EQ(result, button);
    }
}

}  // namespace
