/*
 * Registers the four picture classes under their class names with both the window and the
 * container control registries, each through MakeTwoFlagControl, so either registry can build them
 * by name.
 */
#include "quorl/controls/picture/CGifPicture.h"
#include "quorl/controls/picture/CPhotoFrame.h"
#include "quorl/controls/picture/CSliderPicture.h"
#include "quorl/controls/picture/MPicture.h"
#include "quorl/core/ControlRegistry.h"

namespace Quorl {
namespace {

const ControlFamily kPictureControls([](ControlRegistry& window, ControlRegistry& container) {
    for (ControlRegistry* r : {&window, &container}) {
        r->Register(L"MPicture", &MakeTwoFlagControl<MPicture>);
        r->Register(L"CPhotoFrame", &MakeTwoFlagControl<CPhotoFrame>);
        r->Register(L"CSliderPicture", &MakeTwoFlagControl<CSliderPicture>);
        r->Register(L"CGifPicture", &MakeTwoFlagControl<CGifPicture>);
    }
});

}  // namespace
}  // namespace Quorl
