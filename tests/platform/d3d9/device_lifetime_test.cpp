// Reference counts, device loss and Reset.
#include "d3d9/device_loss.h"
#include "device_fixture.h"

namespace d3d9test {
namespace {

using DeviceLifetimeTest = DeviceTest;

// The fixture holds one reference to the device. Creating a buffer and a state block each add one
// more, so the AddRef below returns 4 and the Release that follows brings the count back to 3.
TEST_F(DeviceLifetimeTest, ResourcesAndStateBlocksHoldTheDevice) {
    IDirect3DVertexBuffer9* buffer = nullptr;
    ASSERT_EQ(device->CreateVertexBuffer(64, 0, 0, D3DPOOL_MANAGED, &buffer, nullptr), D3D_OK);
    IDirect3DStateBlock9* block = nullptr;
    ASSERT_EQ(device->CreateStateBlock(D3DSBT_ALL, &block), D3D_OK);
    EXPECT_EQ(device->AddRef(), 4u) << "the test's, the buffer's, the state block's and this one";
    EXPECT_EQ(device->Release(), 3u);

    // GetDevice hands out a counted reference. Releasing it returns 3, which shows the count had
    // risen to 4, and the test is left with the same 3 it had before.
    IDirect3DDevice9* owner = nullptr;
    ASSERT_EQ(buffer->GetDevice(&owner), D3D_OK);
    EXPECT_EQ(owner, device);
    EXPECT_EQ(owner->Release(), 3u);
    // Releasing the buffer and the state block takes their counts to 0 and also drops the hold
    // each had on the device. The AddRef below then returns 2: the fixture's reference plus this
    // one.
    EXPECT_EQ(buffer->Release(), 0u);
    EXPECT_EQ(block->Release(), 0u);
    EXPECT_EQ(device->AddRef(), 2u);
    device->Release();
}

// SetTexture does not add to the count the application sees, yet the texture stays usable through
// its binding after its last Release returns 0.
TEST_F(DeviceLifetimeTest, ABoundTextureOutlivesTheApplicationsLastReference) {
    IDirect3DTexture9* texture = makeTexture(2, 2, {0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF});
    device->SetTexture(0, texture);
    EXPECT_EQ(texture->Release(), 0u) << "the binding is not counted";
    IDirect3DBaseTexture9* bound = nullptr;
    // GetTexture adds a reference to the bound texture. The Release below returns 0 again, so the
    // binding itself was never part of the count.
    ASSERT_EQ(device->GetTexture(0, &bound), D3D_OK);
    ASSERT_EQ(bound, texture);
    D3DSURFACE_DESC desc;
    EXPECT_EQ(static_cast<IDirect3DTexture9*>(bound)->GetLevelDesc(0, &desc), D3D_OK);
    EXPECT_EQ(bound->Release(), 0u);
    device->SetTexture(0, nullptr);
}

// The back buffer returned by GetBackBuffer counts on the device. The AddRef below therefore
// returns 3: the fixture's reference, the surface's and its own.
TEST_F(DeviceLifetimeTest, BackBufferAndSwapChainCountOnTheDevice) {
    IDirect3DSurface9* backBuffer = nullptr;
    ASSERT_EQ(device->GetBackBuffer(0, 0, D3DBACKBUFFER_TYPE_MONO, &backBuffer), D3D_OK);
    EXPECT_EQ(device->AddRef(), 3u);
    device->Release();
    D3DSURFACE_DESC desc;
    backBuffer->GetDesc(&desc);
    EXPECT_EQ(desc.Width, 16u);
    EXPECT_EQ(desc.Format, D3DFMT_X8R8G8B8);
    EXPECT_EQ(desc.Usage, static_cast<DWORD>(D3DUSAGE_RENDERTARGET));
    // After the application's reference goes, the count is still 1, so something besides the
    // application still holds the surface.
    EXPECT_EQ(backBuffer->Release(), 1u);
    IDirect3DSurface9* missing = nullptr;
    // Back buffer index 1 is refused with D3DERR_INVALIDCALL, and the out pointer stays null.
    EXPECT_EQ(device->GetBackBuffer(0, 1, D3DBACKBUFFER_TYPE_MONO, &missing), D3DERR_INVALIDCALL);
    EXPECT_EQ(missing, nullptr);
}

// Steps through the whole loss cycle in order. While lost, Present fails but drawing calls
// succeed, and Reset is refused until a reset is allowed. After that, Reset is refused while a
// default-pool resource is alive. It succeeds once that resource is released, returning the state
// to its defaults and sizing the viewport to the new back buffer.
TEST_F(DeviceLifetimeTest, ResetAfterALoss) {
    // The default-pool buffer is what blocks the first Reset. The managed buffer is kept until the
    // end to show it survives.
    IDirect3DVertexBuffer9* defaultPool = nullptr;
    ASSERT_EQ(device->CreateVertexBuffer(64, D3DUSAGE_WRITEONLY, 0, D3DPOOL_DEFAULT, &defaultPool, nullptr), D3D_OK);
    IDirect3DVertexBuffer9* managed = nullptr;
    ASSERT_EQ(device->CreateVertexBuffer(64, 0, 0, D3DPOOL_MANAGED, &managed, nullptr), D3D_OK);

    EXPECT_EQ(device->TestCooperativeLevel(), D3D_OK);
    plat::d3d9::loseDevice(device);
    EXPECT_EQ(device->TestCooperativeLevel(), D3DERR_DEVICELOST);
    EXPECT_EQ(device->Present(nullptr, nullptr, nullptr, nullptr), D3DERR_DEVICELOST);
    EXPECT_EQ(device->Clear(0, nullptr, D3DCLEAR_TARGET, 0, 1.0f, 0), D3D_OK) << "drawing quietly does nothing";
    // A 24 x 20 back buffer, so the resize shows up in the viewport and in the back buffer read
    // after Reset.
    D3DPRESENT_PARAMETERS larger = windowedParameters(24, 20);
    EXPECT_EQ(device->Reset(&larger), D3DERR_DEVICELOST) << "not yet";

    plat::d3d9::allowDeviceReset(device);
    EXPECT_EQ(device->TestCooperativeLevel(), D3DERR_DEVICENOTRESET);
    // A refused Reset leaves the device still waiting for a reset, as the next check confirms.
    EXPECT_EQ(device->Reset(&larger), D3DERR_INVALIDCALL) << "a default-pool buffer is still held";
    EXPECT_EQ(device->TestCooperativeLevel(), D3DERR_DEVICENOTRESET);
    defaultPool->Release();

    // Lighting is turned off here so that Reset's return to the default TRUE can be seen.
    device->SetRenderState(D3DRS_LIGHTING, FALSE);
    ASSERT_EQ(device->Reset(&larger), D3D_OK) << "managed resources may stay";
    EXPECT_EQ(device->TestCooperativeLevel(), D3D_OK);
    DWORD lighting = 0;
    device->GetRenderState(D3DRS_LIGHTING, &lighting);
    EXPECT_EQ(lighting, static_cast<DWORD>(TRUE)) << "Reset restores the default state";
    D3DVIEWPORT9 viewport;
    device->GetViewport(&viewport);
    EXPECT_EQ(viewport.Width, 24u);
    EXPECT_EQ(viewport.Height, 20u);

    ASSERT_EQ(device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0x00FF0000, 1.0f, 0), D3D_OK);
    Image image = backBuffer();
    EXPECT_EQ(image.width, 24u);
    // Pixel (23, 19) is the last one of the 24 x 20 buffer, so the clear covered the new size.
    // Alpha reads back as FF from the X8R8G8B8 surface even though the clear colour had 00.
    EXPECT_EQ(image.at(23, 19), 0xFFFF0000u);
    EXPECT_EQ(device->Present(nullptr, nullptr, nullptr, nullptr), D3D_OK);
    void* data = nullptr;
    // Offset 0 with size 0 locks the whole buffer.
    EXPECT_EQ(managed->Lock(0, 0, &data, 0), D3D_OK) << "managed buffers survive";
    managed->Unlock();
    managed->Release();
}

// The device reports the type, behaviour flags and focus window the fixture created it with.
TEST_F(DeviceLifetimeTest, CreationParametersAndCapsAreKept) {
    D3DDEVICE_CREATION_PARAMETERS creation;
    ASSERT_EQ(device->GetCreationParameters(&creation), D3D_OK);
    EXPECT_EQ(creation.DeviceType, D3DDEVTYPE_HAL);
    EXPECT_EQ(creation.BehaviorFlags, static_cast<DWORD>(D3DCREATE_HARDWARE_VERTEXPROCESSING));
    EXPECT_EQ(creation.hFocusWindow, fakeWindow());
    IDirect3D9* owner = nullptr;
    ASSERT_EQ(device->GetDirect3D(&owner), D3D_OK);
    EXPECT_EQ(owner, direct3D);
    // GetDirect3D adds a reference, which must be released here.
    owner->Release();
    D3DCAPS9 caps;
    ASSERT_EQ(device->GetDeviceCaps(&caps), D3D_OK);
    EXPECT_GE(caps.MaxActiveLights, 8u);
    EXPECT_TRUE(caps.DevCaps & D3DDEVCAPS_HWTRANSFORMANDLIGHT);
    D3DDISPLAYMODE mode;
    ASSERT_EQ(device->GetDisplayMode(0, &mode), D3D_OK);
    EXPECT_EQ(mode.Format, D3DFMT_X8R8G8B8);
    // ShowCursor returns the previous visibility. The cursor starts hidden, so the first call
    // returns FALSE and the second returns TRUE.
    EXPECT_FALSE(device->ShowCursor(TRUE));
    EXPECT_TRUE(device->ShowCursor(FALSE));
}

// Every pool is paired with every usage, except dynamic usage in the managed pool, which Direct3D
// 9 does not allow. Buffers made write-only must still read back what was written.
TEST_F(DeviceLifetimeTest, BuffersLockForReadingInEveryPoolAndUsage) {
    const D3DPOOL pools[] = {D3DPOOL_DEFAULT, D3DPOOL_MANAGED, D3DPOOL_SYSTEMMEM, D3DPOOL_SCRATCH};
    const DWORD usages[] = {0, D3DUSAGE_WRITEONLY, D3DUSAGE_DYNAMIC | D3DUSAGE_WRITEONLY};
    for (D3DPOOL pool : pools) {
        for (DWORD usage : usages) {
            if ((usage & D3DUSAGE_DYNAMIC) && pool == D3DPOOL_MANAGED) continue;
            IDirect3DIndexBuffer9* buffer = nullptr;
            ASSERT_EQ(device->CreateIndexBuffer(8, usage, D3DFMT_INDEX16, pool, &buffer, nullptr), D3D_OK)
                << "pool " << pool << " usage " << usage;
            WORD* data = nullptr;
            // 8 bytes hold four 16-bit indices, here 100 to 103.
            buffer->Lock(0, 0, reinterpret_cast<void**>(&data), 0);
            for (WORD i = 0; i < 4; ++i) data[i] = WORD(100 + i);
            buffer->Unlock();
            // Offset 4 and size 4 in bytes cover indices 2 and 3, so the values read are 102 and
            // 103.
            ASSERT_EQ(buffer->Lock(4, 4, reinterpret_cast<void**>(&data), D3DLOCK_READONLY), D3D_OK);
            EXPECT_EQ(data[0], 102) << "pool " << pool << " usage " << usage;
            EXPECT_EQ(data[1], 103);
            buffer->Unlock();
            // Offset 6 plus size 4 gives 10 bytes, more than the 8 in the buffer.
            EXPECT_EQ(buffer->Lock(6, 4, reinterpret_cast<void**>(&data), 0), D3DERR_INVALIDCALL) << "past the end";
            D3DINDEXBUFFER_DESC desc;
            buffer->GetDesc(&desc);
            EXPECT_EQ(desc.Pool, pool);
            EXPECT_EQ(desc.Size, 8u);
            buffer->Release();
        }
    }
}

}  // namespace
}  // namespace d3d9test
