/*
 * Registers the button control classes with two control registries. kButtons pairs each class name
 * with the maker that builds it. Most use the titled maker, while CColorButton, CSwitchButton,
 * MButton2 and MButton3 use the two-flag maker, which matches their constructors that take no
 * title. kButtonControls is a static ControlFamily whose callback walks the table and registers
 * each entry in the window registry and in the container registry independently, each only when
 * that registry lists the name.
 */
#include "quorl/controls/button/CCheckButton.h"
#include "quorl/controls/button/CColorButton.h"
#include "quorl/controls/button/CHelpButton.h"
#include "quorl/controls/button/CIconButton.h"
#include "quorl/controls/button/CImageButton.h"
#include "quorl/controls/button/CRadioButton.h"
#include "quorl/controls/button/CSelectButton.h"
#include "quorl/controls/button/CSwitchButton.h"
#include "quorl/controls/button/CTextButton.h"
#include "quorl/controls/button/CTimerButton.h"
#include "quorl/controls/button/DownloadButton.h"
#include "quorl/controls/button/LongPressButton.h"
#include "quorl/controls/button/MButton.h"
#include "quorl/controls/button/MButton2.h"
#include "quorl/controls/button/MButton3.h"
#include "quorl/controls/button/TextCheckButton.h"
#include "quorl/controls/button/UpgradeButton.h"
#include "quorl/core/ControlRegistry.h"

namespace Quorl {
namespace {

// One table row: the class name a registry looks up and the factory stored under that name.
struct Entry {
    const wchar_t* name;
    ControlMaker make;
};

// Each class under every factory that lists its name; a factory refuses the others.
const Entry kButtons[] = {
    {L"MButton", &MakeTitledControl<MButton>},
    {L"CImageButton", &MakeTitledControl<CImageButton>},
    {L"CTextButton", &MakeTitledControl<CTextButton>},
    {L"CCheckButton", &MakeTitledControl<CCheckButton>},
    {L"CRadioButton", &MakeTitledControl<CRadioButton>},
    {L"CSelectButton", &MakeTitledControl<CSelectButton>},
    {L"CColorButton", &MakeTwoFlagControl<CColorButton>},
    {L"CSwitchButton", &MakeTwoFlagControl<CSwitchButton>},
    {L"CIconButton", &MakeTitledControl<CIconButton>},
    {L"CTimerButton", &MakeTitledControl<CTimerButton>},
    {L"CHelpButton", &MakeTitledControl<CHelpButton>},
    {L"TextCheckButton", &MakeTitledControl<TextCheckButton>},
    {L"UpgradeButton", &MakeTitledControl<UpgradeButton>},
    {L"DownloadButton", &MakeTitledControl<DownloadButton>},
    {L"LongPressButton", &MakeTitledControl<LongPressButton>},
    {L"MButton2", &MakeTwoFlagControl<MButton2>},
    {L"MButton3", &MakeTwoFlagControl<MButton3>},
};

const ControlFamily kButtonControls([](ControlRegistry& window, ControlRegistry& container) {
    for (const Entry& e : kButtons) {
        // A name listed by both registries is registered in both, and one listed by neither is
        // skipped, so unlisted classes stay unavailable.
        if (window.IsListed(e.name)) {
            window.Register(e.name, e.make);
        }
        if (container.IsListed(e.name)) {
            container.Register(e.name, e.make);
        }
    }
});

}  // namespace
}  // namespace Quorl
