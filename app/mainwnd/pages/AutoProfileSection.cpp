/*
 * Builds and runs the section of a page that edits the auto-profile rules. Build creates the
 * controls once and keeps pointers to them. Layout places and sizes them for a scale. ApplyTexts
 * titles them and ends by calling Fill, which loads the rules from services_.follow into the
 * switch, the profile boxes, the rule list and the open-applications list. OnClicked sends each
 * control's click to a change, and every change goes through Apply, which hands a mutating
 * function to follow.Change and tells the user when the change is refused or not written.
 * ApplyTexts, Layout and Fill return at once until Build has set page_.
 */
#include "app/mainwnd/pages/AutoProfileSection.h"

#include "app/lang/LangText.h"
#include "app/mainwnd/AutoProfileFollow.h"
#include "app/mainwnd/FrameLayout.h"
#include "app/mainwnd/pages/PageParts.h"
#include "quorl/controls/button/CSwitchButton.h"
#include "quorl/controls/button/MButton.h"
#include "quorl/controls/combo/MComboBox.h"
#include "quorl/controls/edit/MEdit.h"
#include "quorl/controls/text/MText.h"
#include "quorl/render/TextFormat.h"

using namespace Quorl;

namespace {

// Ids count up from kFirstId in this order. The static_assert below stops the build if a new id
// passes kLastId, the end of the range reserved for this section.
enum : UINT {
    kAreaId = AutoProfileSection::kFirstId,
    kTitleId,
    kSwitchId,
    kRulesId,
    kRuleProfileId,
    kRemoveId,
    kNameId,
    kOpenId,
    kProfileId,
    kAddId,
    kOtherTitleId,
    kOtherId,
};
static_assert(kOtherId <= AutoProfileSection::kLastId);

constexpr int kNoticeTitle = 576;
// Language text ids for GetLangText. ProblemText picks one of the four problem texts, from
// kEmptyNameText to kNotSavedText.
constexpr int kTitleText = 781, kRemoveText = 782, kAddText = 783, kOtherText = 784,
              kKeepText = 785, kOpenTip = 786, kEmptyNameText = 787, kLongNameText = 788,
              kListedText = 789, kNotSavedText = 790, kNameTip = 791, kRulesTip = 792;
constexpr int kProfileWordText = 61;

constexpr PageParts::Title kTitles[] = {{kTitleId, kTitleText},
                                        {kRemoveId, kRemoveText},
                                        {kAddId, kAddText},
                                        {kOtherTitleId, kOtherText}};
// The two profile boxes, the chosen rule's and the new rule's, are named by the word itself.
constexpr PageParts::Title kTooltips[] = {{kOpenId, kOpenTip},
                                          {kNameId, kNameTip},
                                          {kRulesId, kRulesTip},
                                          {kRuleProfileId, kProfileWordText},
                                          {kProfileId, kProfileWordText}};
// The switch is labelled by the section title, and the other-application box by its own title
// text.
constexpr PageParts::Label kLabels[] = {{kSwitchId, kTitleId}, {kOtherId, kOtherTitleId}};

// Below the language, in the left column.
constexpr PageParts::Place kPlaces[] = {
    {kAreaId, 20, 424, 550, 614},         {kTitleId, 40, 434, 470, 464},
    {kSwitchId, 486, 438, 530, 460},      {kRulesId, 40, 474, 280, 504},
    {kRuleProfileId, 286, 474, 420, 504}, {kRemoveId, 426, 474, 530, 504},
    {kNameId, 40, 514, 210, 544},         {kOpenId, 216, 514, 300, 544},
    {kProfileId, 306, 514, 440, 544},     {kAddId, 446, 514, 530, 544},
    {kOtherTitleId, 40, 559, 250, 589},   {kOtherId, 260, 559, 530, 589},
};

// Looks up a text id in the "LAN" texts without passing a language.
std::wstring Text(int id) {
    return GetLangText(L"LAN", id);
}

// Every case it does not list, kNone among them, falls to kNotSavedText. Apply relies on this when
// a change reports no problem but follow.Change still reports it unwritten.
int ProblemText(RuleProblem problem) {
    switch (problem) {
        case RuleProblem::kEmptyName:
            return kEmptyNameText;
        case RuleProblem::kLongName:
            return kLongNameText;
        case RuleProblem::kNameListed:
            return kListedText;
        default:
            return kNotSavedText;  // the controls offer no other
    }
}

}  // namespace

void AutoProfileSection::Build(MControl& page) {
    page_ = &page;
    auto add = [&](MControl* control) { return page.AddControl(control); };
    auto combo = [&](UINT id) {
        auto* c = static_cast<MComboBox*>(add(new MComboBox(&page, id, CRect(), TRUE, TRUE)));
        c->SetImage(L"img_combobox.png", 4);
        return c;
    };
    auto button = [&](UINT id) {
        static_cast<MButton*>(add(new MButton(&page, id, CRect(), L"", TRUE, TRUE)))
            ->SetImage(L"img_button.png", 4);
    };
    PageParts::AddPicture(page, kAreaId, L"img_area_content.png", SHOW_MODE_FRAME);
    PageParts::AddText(page, kTitleId, PageParts::kLabelColour, DT_LEFT);
    on_ =
        static_cast<CSwitchButton*>(add(new CSwitchButton(&page, kSwitchId, CRect(), TRUE, TRUE)));
    on_->SetImage(L"img_switch_btn_on.png", L"img_switch_btn_off.png", 4);
    rules_ = combo(kRulesId);
    ruleProfile_ = combo(kRuleProfileId);
    button(kRemoveId);
    name_ = static_cast<MEdit*>(add(new MEdit(&page, kNameId, CRect(), L"", TRUE, TRUE)));
    name_->SetImage(L"img_edit.png", 4);
    name_->SetTextColor(Color(PageParts::kTitleColour));
    // The limit is one character above the rules' maximum, so a name that is too long can still be
    // typed and reach the rules. It is not cut short in the box.
    name_->SetLimitText(static_cast<int>(AutoProfileRules::kMaxApplicationLength) + 1);
    open_ = combo(kOpenId);
    profile_ = combo(kProfileId);
    button(kAddId);
    PageParts::AddText(page, kOtherTitleId, PageParts::kLabelColour, DT_LEFT);
    other_ = combo(kOtherId);
    PageParts::LinkLabels(page, kLabels);
    // ApplyTexts both titles the controls and runs Fill, so the stored rules show as soon as the
    // section is built.
    ApplyTexts();
}

void AutoProfileSection::ApplyTexts() {
    if (!page_) {
        return;
    }
    PageParts::ApplyTitles(*page_, kTitles);
    for (const PageParts::Title& t : kTooltips) {
        page_->GetControl(t.id)->SetTooltip(Text(t.text).c_str());
    }
    Fill();  // the profiles' names and "keep" in the language
}

// Positions come from kPlaces in unscaled page units. Titles get a scaled width of 14 and the
// boxes, buttons and name field a scaled font of 13.
void AutoProfileSection::Layout(CRect client, float s) {
    if (!page_) {
        return;
    }
    PageParts::PlaceControls(*page_, client, s, kPlaces);
    const int font = Scaled(s, 13);
    for (UINT id : {kTitleId, kOtherTitleId}) {
        static_cast<MControlFont*>(page_->GetControl(id))->SetFontWidth(Scaled(s, 14));
    }
    for (MComboBox* c : {rules_, ruleProfile_, open_, profile_, other_}) {
        c->SetFont(L"Arial", font, 0);
    }
    for (UINT id : {kRemoveId, kAddId}) {
        static_cast<MButton*>(page_->GetControl(id))->SetFont(L"Arial", font, 0);
    }
    name_->SetFont(L"Arial", font, 0);
}

// Profiles are numbered from 1, so profile p takes names[p - 1]. A number outside the list shows
// as digits: with five names, profile 7 shows "7".
std::wstring AutoProfileSection::ProfileText(int profile) {
    const std::vector<std::wstring> names = services_.profileNames();
    return profile >= 1 && profile <= static_cast<int>(names.size()) ? names[profile - 1]
                                                                     : std::to_wstring(profile);
}

void AutoProfileSection::Fill() {
    if (!page_) {
        return;
    }
    const AutoProfileRules& rules = services_.follow.Rules();
    on_->SetCheck(rules.on);
    // Keeps the new-rule profile row before the boxes are emptied, so a refill such as a language
    // change keeps the choice. With nothing chosen, row 0 is used.
    const int chosenProfile = profile_->GetCurSel() >= 0 ? profile_->GetCurSel() : 0;
    for (MComboBox* c : {ruleProfile_, profile_, other_}) {
        c->DelAllItems();
    }
    // Only other_ gets the "keep" row, with data kKeep, so its rows sit one below the other two
    // boxes'. That is why it is selected by data rather than by row.
    other_->AddItem(Text(kKeepText).c_str(), AutoProfileRules::kKeep);
    for (int p = 1; p <= AutoProfileRules::kProfiles; ++p) {
        for (MComboBox* c : {ruleProfile_, profile_, other_}) {
            c->AddItem(ProfileText(p).c_str(), p);
        }
    }
    profile_->SetCurSel(chosenProfile);
    other_->SelectData(rules.otherProfile);
    // Rule and open-application rows are rebuilt last, since rule rows show profile names through
    // ProfileText.
    FillRules();
    FillOpenApplications();
}

void AutoProfileSection::FillRules() {
    const AutoProfileRules& rules = services_.follow.Rules();
    rules_->DelAllItems();
    for (size_t i = 0; i < rules.rules.size(); ++i) {
        const AutoProfileRule& rule = rules.rules[i];
        // The item data is the rule's index in rules.rules, so the row order matches the stored
        // order.
        rules_->AddItem((rule.application + L" — " + ProfileText(rule.profile)).c_str(),
                        static_cast<LONG>(i));
    }
    // After every refill the first rule is chosen, or none when there are no rules.
    ShowChosenRule(rules.rules.empty() ? -1 : 0);
}

void AutoProfileSection::ShowChosenRule(int row) {
    const AutoProfileRules& rules = services_.follow.Rules();
    rules_->SetCurSel(row);
    // A row of -1 or past the end leaves the rule-profile box with nothing chosen.
    if (row >= 0 && row < static_cast<int>(rules.rules.size())) {
        ruleProfile_->SelectData(rules.rules[row].profile);
    } else {
        ruleProfile_->SetCurSel(-1);
    }
}

void AutoProfileSection::FillOpenApplications() {
    open_->DelAllItems();
    openNames_.clear();
    // openNames_ holds the bare executable for each row, and the item data is its index. Choosing
    // a row therefore yields the executable even when the shown text adds the window class.
    for (const FrontApplication& app : services_.follow.OpenApplications()) {
        // The class says more than a launcher's executable (a game run through Steam).
        const std::wstring shown =
            app.windowClass.empty() || SameApplicationName(app.windowClass, app.executable)
                ? app.executable
                : app.executable + L" (" + app.windowClass + L")";
        open_->AddItem(shown.c_str(), static_cast<LONG>(openNames_.size()));
        openNames_.push_back(app.executable);
    }
    // No row is chosen after a refill.
    open_->SetCurSel(-1);
}

// Only kOpenId uses row.
void AutoProfileSection::OnClicked(UINT id, UINT row) {
    switch (id) {
        case kSwitchId: {
            const bool wanted = on_->GetCheck() != 0;
            Apply([wanted](AutoProfileRules& r) {
                r.on = wanted;
                return RuleProblem::kNone;
            });
            // The switch is reset from the stored rules, so a refused change flips it back to what
            // the file holds.
            on_->SetCheck(services_.follow.Rules().on);
            break;
        }
        case kRulesId:
            ShowChosenRule(rules_->GetCurSel());
            break;
        case kRuleProfileId:
            ChangeRule(static_cast<int>(ruleProfile_->GetCurData()));
            break;
        case kRemoveId:
            RemoveRule();
            break;
        case kOpenId:
            if (row < openNames_.size()) {
                // Only fills the name field. The rule is added only when kAddId is clicked.
                name_->SetTitle(openNames_[row].c_str());
            }
            break;
        case kAddId:
            AddRule();
            break;
        case kOtherId: {
            const int other = static_cast<int>(other_->GetCurData());
            Apply([other](AutoProfileRules& r) { return SetOtherProfile(r, other); });
            // Reselects what is stored, which undoes the box's choice when the change was refused.
            other_->SelectData(services_.follow.Rules().otherProfile);
            break;
        }
        default:
            break;
    }
}

// Takes the name from the edit field and the profile from profile_'s item data. On success it
// clears the field, rebuilds the rules and chooses the last row.
void AutoProfileSection::AddRule() {
    const std::wstring name = name_->GetTitleEx().c_str();
    const int profile = static_cast<int>(profile_->GetCurData());
    if (Apply([&](AutoProfileRules& r) { return ::AddRule(r, name, profile); })) {
        name_->SetTitle(L"");
        FillRules();
        ShowChosenRule(rules_->GetItemCount() - 1);
    }
}

void AutoProfileSection::RemoveRule() {
    const AutoProfileRules& rules = services_.follow.Rules();
    const int chosen = rules_->GetCurSel();
    if (chosen < 0 || chosen >= static_cast<int>(rules.rules.size())) {
        return;
    }
    // A copy, not a reference: Apply changes rules.rules, which the chosen element lives in.
    const std::wstring name = rules.rules[chosen].application;
    if (Apply([&](AutoProfileRules& r) { return ::RemoveRule(r, name); })) {
        FillRules();
    }
}

// Picking the profile a rule already has writes nothing. Otherwise the rules are refilled whatever
// the result, and the same row is chosen again, because FillRules would leave row 0 chosen.
void AutoProfileSection::ChangeRule(int profile) {
    const AutoProfileRules& rules = services_.follow.Rules();
    const int chosen = rules_->GetCurSel();
    if (chosen < 0 || chosen >= static_cast<int>(rules.rules.size()) ||
        rules.rules[chosen].profile == profile) {
        return;
    }
    const std::wstring name = rules.rules[chosen].application;
    Apply([&](AutoProfileRules& r) { return ::ChangeRule(r, name, profile); });
    FillRules();
    ShowChosenRule(chosen);
}

// True only when the change reports kNone and was written. Every other outcome shows one notice
// and returns false.
bool AutoProfileSection::Apply(const std::function<RuleProblem(AutoProfileRules&)>& change) {
    bool written = false;
    const RuleProblem problem = services_.follow.Change(change, written);
    if (problem != RuleProblem::kNone || !written) {
        services_.tell(kNoticeTitle, ProblemText(problem));
        return false;
    }
    return true;
}
