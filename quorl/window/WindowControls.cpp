#include "quorl/core/ControlRegistry.h"
#include "quorl/window/MenuItem.h"

namespace Quorl {
namespace {

// The window layer's one class that the factories build: menus create their items by name.
const ControlFamily kWindowControls([](ControlRegistry& window, ControlRegistry& container) {
    window.Register(L"MenuItem", &MakeTitledControl<MenuItem>);
    container.Register(L"MenuItem", &MakeTitledControl<MenuItem>);
});

}  // namespace
}  // namespace Quorl
