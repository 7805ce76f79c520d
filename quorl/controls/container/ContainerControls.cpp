#include "quorl/controls/container/MTabLayout.h"
#include "quorl/core/ControlRegistry.h"

namespace Quorl {
namespace {

// Pages are made by name at window level and inside containers; MPanel and the bars are not
// in either factory's list.
const ControlFamily kContainerControls([](ControlRegistry& window, ControlRegistry& container) {
    window.Register(L"MTabLayout", &MakeOneFlagControl<MTabLayout>);
    container.Register(L"MTabLayout", &MakeOneFlagControl<MTabLayout>);
});

}  // namespace
}  // namespace Quorl
