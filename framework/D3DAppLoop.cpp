// The message loop, one frame, the frame statistics and nested pausing.
#include <cstdio>
#include <cstring>

#include "D3DApplication.h"
#include "D3DHelpers.h"
#include "Timer.h"

int pauseCount = 0;
int statsFrameCount = 0;
// Absolute times are large (the counter runs since boot), so the last update
// is kept in double precision; a float would lose the fraction of a second.
double statsLastTime = 0.0;

int CD3DApplication::Run() {
    HACCEL accelerators = LoadAcceleratorsA(nullptr, MAKEINTRESOURCEA(IDR_MAIN_ACCEL));
    MSG message;
    memset(&message, 0, sizeof(message));
    PeekMessageA(&message, nullptr, 0, 0, PM_NOREMOVE);

    while (message.message != WM_QUIT) {
        bool received;
        if (active) {
            received = PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE) != 0;
        } else {
            const BOOL got = GetMessageA(&message, nullptr, 0, 0);
            // A failed wait leaves the message unfilled: end the loop rather
            // than dispatch it.
            if (got == -1) break;
            received = true;
            if (got == 0) message.message = WM_QUIT;
        }
        if (received) {
            if (message.message == WM_QUIT) break;
            const bool translated = accelerators != nullptr && d3dWindow != nullptr &&
                                    TranslateAcceleratorA(d3dWindow, accelerators, &message) != 0;
            if (!translated) {
                TranslateMessage(&message);
                DispatchMessageA(&message);
            }
        } else {
            if (deviceLost) Sleep(100);
            if (active && FAILED(RenderFrame())) CloseProgram();
        }
    }
    if (accelerators != nullptr) DestroyAcceleratorTable(accelerators);
    return static_cast<int>(message.wParam);
}

HRESULT CD3DApplication::RenderFrame() {
    if (device == nullptr) return S_OK;
    if (deviceLost) {
        const HRESULT level = device->TestCooperativeLevel();
        if (FAILED(level)) {
            if (level == D3DERR_DEVICELOST) return S_OK;
            if (level == D3DERR_DEVICENOTRESET) {
                if (windowed) {
                    direct3D->GetAdapterDisplayMode(deviceSettings.Adapter()->adapterOrdinal,
                                                    &deviceSettings.windowedDisplayMode);
                    presentParams.BackBufferFormat = deviceSettings.windowedDisplayMode.Format;
                }
                const InputGate::Operation reset(inputGate);
                return ResetDevice();
            }
            return level;
        }
        deviceLost = false;
    }

    const float appTime = QueryTimer(TimerCommand::TimeSinceReset);
    const float sinceLastFrame = QueryTimer(TimerCommand::TimeSinceLastCall);
    if (sinceLastFrame == 0.0f && frameMoving) return S_OK;

    if (frameMoving || singleStep) {
        time = appTime;
        elapsedTime = sinceLastFrame;
        const HRESULT updated = UpdateFrame();
        if (FAILED(updated)) return updated;
        singleStep = false;
    }

    const HRESULT rendered = RenderScene();
    if (FAILED(rendered)) return rendered;
    UpdateFrameStats();

    if (device->Present(nullptr, nullptr, nullptr, nullptr) == D3DERR_DEVICELOST) deviceLost = true;
    return S_OK;
}

void CD3DApplication::UpdateFrameStats() {
    const double now = QueryTimerPrecise(TimerCommand::AbsoluteTime);
    ++statsFrameCount;
    if (!(now - statsLastTime > 1.0)) return;

    framesPerSecond = static_cast<float>(statsFrameCount / (now - statsLastTime));
    statsLastTime = now;
    statsFrameCount = 0;

    const D3DDISPLAYMODE mode = deviceSettings.DisplayMode();
    char modeText[100];
    if (mode.Format == backBufferDesc.Format)
        snprintf(modeText, sizeof(modeText), "%s", FormatName(mode.Format, false));
    else
        snprintf(modeText, sizeof(modeText), "backbuf %s, adapter %s", FormatName(backBufferDesc.Format, false),
                 FormatName(mode.Format, false));

    char depthText[30] = "";
    if (deviceEnumerator.usesDepthBuffer)
        snprintf(depthText, sizeof(depthText), " (%s)", FormatName(deviceSettings.DepthStencilFormat(), false));

    char multisampleText[40] = "";
    const int samples = static_cast<int>(deviceSettings.MultiSampleType());
    if (samples == 1)
        snprintf(multisampleText, sizeof(multisampleText), " (Nonmaskable Multisample)");
    else if (samples >= 2 && samples <= 16)
        snprintf(multisampleText, sizeof(multisampleText), " (%dx Multisample)", samples);

    // The statistics line keeps what fits in its field; the rest is cut off.
    const int length = snprintf(frameStatsText, sizeof(frameStatsText), "%.02f fps (%dx%d), %s%s%s",
                                framesPerSecond, static_cast<int>(backBufferDesc.Width),
                                static_cast<int>(backBufferDesc.Height), modeText, depthText, multisampleText);
    if (length < 0) frameStatsText[0] = 0;
}

void CD3DApplication::Pause(bool pause) {
    pauseCount += pause ? 1 : -1;
    active = pauseCount == 0;
    if (pause && pauseCount == 1 && frameMoving) QueryTimer(TimerCommand::Stop);
    if (pauseCount == 0 && frameMoving) QueryTimer(TimerCommand::Start);
}
