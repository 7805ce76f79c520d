#include "quorl/controls/combo/CComboBoxList.h"
#include "quorl/controls/combo/MComboBox.h"
#include "quorl/controls/combo/MComboBox2.h"
#include "quorl/core/ControlRegistry.h"

namespace Quorl {
namespace {

// The combo boxes are made by name at window level and in containers; the drop-down's list
// only at window level (its pop-up creates it). CColorCombo is in neither list.
const ControlFamily kComboControls([](ControlRegistry& window, ControlRegistry& container) {
    window.Register(L"MComboBox", &MakeTwoFlagControl<MComboBox>);
    container.Register(L"MComboBox", &MakeTwoFlagControl<MComboBox>);
    container.Register(L"MComboBox2", &MakeTwoFlagControl<MComboBox2>);
    window.Register(L"CComboBoxList", &MakeTwoFlagControl<CComboBoxList>);
});

}  // namespace
}  // namespace Quorl
