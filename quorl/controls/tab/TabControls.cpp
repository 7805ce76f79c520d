/*
 * Registers MTabCtrl by its class name with both the window-level and the container registries,
 * using MakeTwoFlagControl.
 */
#include "quorl/controls/tab/MTabCtrl.h"
#include "quorl/core/ControlRegistry.h"

namespace Quorl {
namespace {

const ControlFamily kTabControls([](ControlRegistry& window, ControlRegistry& container) {
    window.Register(L"MTabCtrl", &MakeTwoFlagControl<MTabCtrl>);
    container.Register(L"MTabCtrl", &MakeTwoFlagControl<MTabCtrl>);
});

}  // namespace
}  // namespace Quorl
