#pragma once

#include <functional>
#include <string>
#include <vector>

#include "app/settings/AutoProfileRules.h"
#include "quorl/core/MControl.h"

class AutoProfileFollow;
namespace Quorl {
class CSwitchButton;
class MComboBox;
class MEdit;
}  // namespace Quorl

// The system page's section of the profiles that follow the application in front: the switch,
// the rules (the chosen one's profile beside it, to be changed there, or the rule removed), a new
// rule from a typed name or an application with windows open now, and what any other application
// gets. Each change is written at once; a refusal is told and changes nothing. UI thread only.
class AutoProfileSection {
public:
    struct Services {
        AutoProfileFollow& follow;
        // The five profiles' names in the interface language, profile 1 first.
        std::function<std::vector<std::wstring>()> profileNames;
        // A one-button message box: the title's and the message's language texts.
        std::function<void(int titleId, int messageId)> tell;
    };

    static constexpr Quorl::UINT kFirstId = 284;
    static constexpr Quorl::UINT kLastId = 295;

    explicit AutoProfileSection(Services services) : services_(std::move(services)) {}

    void Build(Quorl::MControl& page);
    void Layout(Quorl::CRect client, float scale);
    void ApplyTexts();
    // The rules as the file holds them, and the applications with windows open now.
    void Fill();
    // A click or a row chosen in one of the section's controls.
    void OnClicked(Quorl::UINT id, Quorl::UINT row);

private:
    void FillRules();
    // The rule of the row (none for -1) and its profile beside it.
    void ShowChosenRule(int row);
    void FillOpenApplications();
    void AddRule();
    void RemoveRule();
    void ChangeRule(int profile);
    // The change written, or told why not; true when written.
    bool Apply(const std::function<RuleProblem(AutoProfileRules&)>& change);
    std::wstring ProfileText(int profile);

    Services services_;
    Quorl::MControl* page_ = nullptr;
    Quorl::CSwitchButton* on_ = nullptr;
    Quorl::MComboBox* rules_ = nullptr;
    Quorl::MComboBox* ruleProfile_ = nullptr;
    Quorl::MEdit* name_ = nullptr;
    Quorl::MComboBox* open_ = nullptr;
    Quorl::MComboBox* profile_ = nullptr;
    Quorl::MComboBox* other_ = nullptr;
    std::vector<std::wstring> openNames_;
};
