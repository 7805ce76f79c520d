/*
 * Registers the edit family's factories by class name. MEdit, MRichEdit and MEditEx use the titled
 * factory and both spin buttons use the two-flag factory, all in the window and container
 * registries alike.
 */
#include "quorl/controls/edit/CSpinButton.h"
#include "quorl/controls/edit/MEdit.h"
#include "quorl/controls/edit/MEditEx.h"
#include "quorl/controls/edit/MRichEdit.h"
#include "quorl/controls/edit/MSpinButton.h"
#include "quorl/controls/edit/NumberEdit.h"
#include "quorl/controls/edit/NumberEdit2.h"
#include "quorl/core/ControlRegistry.h"

namespace Quorl {
namespace {

const ControlFamily kEditControls([](ControlRegistry& window, ControlRegistry& container) {
    for (ControlRegistry* r : {&window, &container}) {
        r->Register(L"MEdit", &MakeTitledControl<MEdit>);
        r->Register(L"MSpinButton", &MakeTwoFlagControl<MSpinButton>);
        r->Register(L"CSpinButton", &MakeTwoFlagControl<CSpinButton>);
        r->Register(L"MRichEdit", &MakeTitledControl<MRichEdit>);
        r->Register(L"MEditEx", &MakeTitledControl<MEditEx>);
    }
    // The number fields use the one-flag factory in the container registry only, so creating one
    // by name on a window yields null.
    container.Register(L"NumberEdit", &MakeOneFlagControl<NumberEdit>);
    container.Register(L"NumberEdit2", &MakeOneFlagControl<NumberEdit2>);
});

}  // namespace
}  // namespace Quorl
