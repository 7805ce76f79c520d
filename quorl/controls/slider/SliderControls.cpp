/*
 * Registers MSlider, MProgress and MLevelCtrl by name with both the window and the container
 * registries, each built through the shared two-flag factory.
 */
#include "quorl/controls/slider/MLevelCtrl.h"
#include "quorl/controls/slider/MProgress.h"
#include "quorl/controls/slider/MSlider.h"
#include "quorl/core/ControlRegistry.h"

namespace Quorl {
namespace {

const ControlFamily kSliderControls([](ControlRegistry& window, ControlRegistry& container) {
    for (ControlRegistry* r : {&window, &container}) {
        r->Register(L"MSlider", &MakeTwoFlagControl<MSlider>);
        r->Register(L"MProgress", &MakeTwoFlagControl<MProgress>);
        r->Register(L"MLevelCtrl", &MakeTwoFlagControl<MLevelCtrl>);
    }
});

}  // namespace
}  // namespace Quorl
