// IDirect3DStateBlock9: a recorded part of the device state, captured and applied.
#pragma once
#include "d3d9/device_child.h"
#include "d3d9/device_state.h"

namespace plat::d3d9 {

class Device;

class StateBlock final : public DeviceChild<IDirect3DStateBlock9> {
public:
    StateBlock(Device* device, IDirect3DDevice9* asInterface);

    STDMETHOD(Capture)() override;
    STDMETHOD(Apply)() override;

    // While recording, the device's Set calls land here.
    DeviceState& values() { return values_; }
    StateMask& mask() { return mask_; }

protected:
    bool implements(REFIID riid) const override { return riid == IID_IDirect3DStateBlock9; }

private:
    ~StateBlock() override = default;

    Device* owner_;
    DeviceState values_;
    StateMask mask_;
};

// Copies the parts of `from` that `mask` names into `to`.
void copyMaskedState(const DeviceState& from, const StateMask& mask, DeviceState* to);

}  // namespace plat::d3d9
