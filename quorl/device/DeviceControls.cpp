/*
 * Builds the device-page entries of the control registries. A ControlFamily object at namespace
 * scope is given a lambda that maps fifteen class names to factory functions, each an instance of
 * one of three factory templates chosen per class.
 */
#include "quorl/core/ControlRegistry.h"
#include "quorl/device/BatteryCtrl.h"
#include "quorl/device/CColorPalette.h"
#include "quorl/device/CColorSelect.h"
#include "quorl/device/CDeviceState.h"
#include "quorl/device/CRecordList.h"
#include "quorl/device/CirclePalette.h"
#include "quorl/device/ColorButtonEx.h"
#include "quorl/device/DPIControl.h"
#include "quorl/device/DPISlider.h"
#include "quorl/device/LightSlider.h"
#include "quorl/device/MPalette.h"
#include "quorl/device/MacroList.h"
#include "quorl/device/MouseCtrl.h"
#include "quorl/device/MouseKeyCtrl.h"
#include "quorl/device/PaletteBar.h"

namespace Quorl {
namespace {

// Some of these names are known to one factory only; Register refuses the others.
const ControlFamily kDeviceControls([](ControlRegistry& window, ControlRegistry& container) {
    // Both registries get the same fifteen entries from one loop, so adding a control here adds it
    // to each.
    for (ControlRegistry* r : {&window, &container}) {
        r->Register(L"DPISlider", &MakeTwoFlagControl<DPISlider>);
        r->Register(L"ColorButtonEx", &MakeTitledControl<ColorButtonEx>);
        r->Register(L"PaletteBar", &MakeOneFlagControl<PaletteBar>);
        r->Register(L"BatteryCtrl", &MakeTwoFlagControl<BatteryCtrl>);
        r->Register(L"CDeviceState", &MakeTitledControl<CDeviceState>);
        // The factory must match the class's constructor. LightSlider takes parent, id, rect and
        // two BOOLs (visible, enabled) and uses the two-flag factory, while MPalette and MacroList
        // take a single visible BOOL and use the one-flag one.
        r->Register(L"LightSlider", &MakeTwoFlagControl<LightSlider>);
        r->Register(L"MPalette", &MakeOneFlagControl<MPalette>);
        r->Register(L"CColorSelect", &MakeOneFlagControl<CColorSelect>);
        r->Register(L"CColorPalette", &MakeOneFlagControl<CColorPalette>);
        r->Register(L"CirclePalette", &MakeTwoFlagControl<CirclePalette>);
        r->Register(L"DPIControl", &MakeOneFlagControl<DPIControl>);
        r->Register(L"MouseCtrl", &MakeOneFlagControl<MouseCtrl>);
        r->Register(L"MouseKeyCtrl", &MakeOneFlagControl<MouseKeyCtrl>);
        r->Register(L"MacroList", &MakeOneFlagControl<MacroList>);
        r->Register(L"CRecordList", &MakeOneFlagControl<CRecordList>);
    }
});

}  // namespace
}  // namespace Quorl
