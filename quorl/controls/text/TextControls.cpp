/*
 * Registers CArea, built from two flags, and MText, built from a title and visibility, with both
 * the window and the container factory. A namespace-scope ControlFamily does this when the library
 * loads.
 */
#include "quorl/controls/text/CArea.h"
#include "quorl/controls/text/MText.h"
#include "quorl/core/ControlRegistry.h"

namespace Quorl {
namespace {

const ControlFamily kTextControls([](ControlRegistry& window, ControlRegistry& container) {
    for (ControlRegistry* r : {&window, &container}) {
        r->Register(L"CArea", &MakeTwoFlagControl<CArea>);
        r->Register(L"MText", &MakeTextControl<MText>);
    }
});

}  // namespace
}  // namespace Quorl
