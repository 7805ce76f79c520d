/*
 * Registers MListBox and DListBox by name in both the window and container registries, each one
 * built through MakeOneFlagControl.
 */
#include "quorl/controls/list/DListBox.h"
#include "quorl/controls/list/MListBox.h"
#include "quorl/core/ControlRegistry.h"

namespace Quorl {
namespace {

const ControlFamily kListControls([](ControlRegistry& window, ControlRegistry& container) {
    window.Register(L"MListBox", &MakeOneFlagControl<MListBox>);
    container.Register(L"MListBox", &MakeOneFlagControl<MListBox>);
    window.Register(L"DListBox", &MakeOneFlagControl<DListBox>);
    container.Register(L"DListBox", &MakeOneFlagControl<DListBox>);
});

}  // namespace
}  // namespace Quorl
