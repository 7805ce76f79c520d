#include "quorl/core/ControlRegistry.h"
#include "quorl/device/BatteryCtrl.h"
#include "quorl/device/CDeviceState.h"
#include "quorl/device/ColorButtonEx.h"
#include "quorl/device/DPISlider.h"
#include "quorl/device/PaletteBar.h"

namespace Quorl {
namespace {

// Some of these names are known to one factory only; Register refuses the others.
const ControlFamily kDeviceControls([](ControlRegistry& window, ControlRegistry& container) {
    for (ControlRegistry* r : {&window, &container}) {
        r->Register(L"DPISlider", &MakeTwoFlagControl<DPISlider>);
        r->Register(L"ColorButtonEx", &MakeTitledControl<ColorButtonEx>);
        r->Register(L"PaletteBar", &MakeOneFlagControl<PaletteBar>);
        r->Register(L"BatteryCtrl", &MakeTwoFlagControl<BatteryCtrl>);
        r->Register(L"CDeviceState", &MakeTitledControl<CDeviceState>);
    }
});

}  // namespace
}  // namespace Quorl
