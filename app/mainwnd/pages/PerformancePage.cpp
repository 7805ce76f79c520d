/*
 * Builds and runs the performance settings page: lift-off distance, sensor options, scroll option,
 * an e-sports switch, debounce time, wake-up options and a sleep box that is only shown. Build
 * creates the controls once and remembers the page; ApplyTexts, Layout, Fill and OnNotify return
 * early until it has run. Fill copies the stored values for the current profile into the controls.
 * OnNotify turns a click or a finished edit into a settings operation, and Run queues that
 * operation's tasks or, when it fails, calls Fill so the controls show the stored state again.
 */
#include "app/mainwnd/pages/PerformancePage.h"

#include <optional>
#include <string>

#include "app/lang/LangText.h"
#include "app/mainwnd/pages/PageParts.h"
#include "app/operations/PerformanceSettings.h"
#include "quorl/controls/button/CCheckButton.h"
#include "quorl/controls/button/CHelpButton.h"
#include "quorl/controls/button/CRadioButton.h"
#include "quorl/controls/button/CSwitchButton.h"
#include "quorl/controls/combo/MComboBox.h"
#include "quorl/controls/edit/NumberEdit.h"
#include "quorl/core/ControlNotify.h"
#include "quorl/render/TextFormat.h"

using namespace Quorl;

namespace {

// Ids of one group are consecutive from its kFirst id, since Build, Layout and OnNotify reach the
// rest by adding an index; 215, 220, 221, 225 and 236 are those later members.
enum : UINT {
    kBackgroundId = 208,
    kCaptionId = 209,
    kTitleId = 210,
    kLiftOffAreaId = 211,
    kLiftOffTitleId = 212,
    kLiftOffHelpId = 213,
    kFirstLiftOffId = 214,
    kSensorAreaId = 216,
    kSensorTitleId = 217,
    kSensorHelpId = 218,
    kFirstSensorId = 219,
    kScrollAreaId = 222,
    kScrollTitleId = 223,
    kFirstScrollId = 224,
    kESportsAreaId = 226,
    kESportsTitleId = 227,
    kESportsId = 228,
    kDebounceAreaId = 229,
    kDebounceTitleId = 230,
    kDebounceId = 231,
    kWakeupAreaId = 232,
    kSleepTitleId = 233,
    kWakeupTitleId = 234,
    kFirstWakeupId = 235,
    kSleepId = 237,
};
constexpr int kSensorOptions = 3;

// Pairs of control id and language text number. The sensor, scroll and wake-up options take their
// titles from here, but the lift-off radios keep the fixed labels given in Build.
constexpr PageParts::Title kTitles[] = {
    {kTitleId, 500},           {kLiftOffTitleId, 501}, {kLiftOffHelpId, 502},
    {kSensorTitleId, 503},     {kFirstSensorId, 515},  {kFirstSensorId + 1, 516},
    {kFirstSensorId + 2, 517}, {kScrollTitleId, 520},  {kFirstScrollId, 521},
    {kFirstScrollId + 1, 522}, {kESportsTitleId, 526}, {kDebounceTitleId, 525},
    {kWakeupTitleId, 546},     {kFirstWakeupId, 547},  {kFirstWakeupId + 1, 548},
    {kSleepTitleId, 543}};
// The sensor help: the title, then each option's name with what it does.
constexpr int kSensorHelp[] = {503, 505, 506, 509, 507, 508, 511, 512};
// Holds exactly one %s per entry of kSensorHelp, eight in all, since SensorHelp fills the first
// remaining one for each entry; the blank lines split the text into groups.
constexpr const wchar_t* kSensorHelpLayout = L"%s\n%s\n%s\n%s\n\n%s\n%s\n\n%s\n%s";
// "Sleep after": minutes, each shown with the unit (text 545). The box is only shown: the
// mouse has no command for it, so nothing is stored or sent; it starts on the profile
// default's 3 minutes.
constexpr int kSleepMinutes[] = {1, 2, 3, 5, 10, 20, 30};
constexpr int kSleepUnitText = 545;
constexpr int kShownSleepMinutes = 3;

using PageParts::kLabelColour;
using PageParts::kTitleColour;

// The areas are two columns with a gap of 20, rows of 80 apart by 16; the sensor and wake-up
// areas span both. The desktop's pointer settings take the page below them.
constexpr PageParts::Label kLabels[] = {
    {kESportsId, kESportsTitleId}, {kDebounceId, kDebounceTitleId}, {kSleepId, kSleepTitleId}};

constexpr PageParts::Place kPlaces[] = {
    {kBackgroundId, 0, 0, 1120, 655},
    {kCaptionId, 0, 0, 1120, 44},
    {kTitleId, 20, 0, 520, 44},
    {kLiftOffAreaId, 20, 60, 550, 140},
    {kLiftOffTitleId, 40, 68, 490, 94},
    {kLiftOffHelpId, 510, 71, 530, 91},
    {kFirstLiftOffId, 40, 102, 240, 132},
    {kFirstLiftOffId + 1, 260, 102, 460, 132},
    {kScrollAreaId, 570, 60, 1100, 140},
    {kScrollTitleId, 590, 68, 1080, 94},
    {kFirstScrollId, 590, 102, 820, 132},
    {kFirstScrollId + 1, 840, 102, 1080, 132},
    {kSensorAreaId, 20, 156, 1100, 236},
    {kSensorTitleId, 40, 164, 1000, 190},
    {kSensorHelpId, 1060, 167, 1080, 187},
    {kFirstSensorId, 40, 198, 380, 228},
    {kFirstSensorId + 1, 390, 198, 730, 228},
    {kFirstSensorId + 2, 740, 198, 1080, 228},
    {kESportsAreaId, 20, 252, 550, 332},
    {kESportsTitleId, 40, 260, 530, 286},
    {kESportsId, 40, 300, 84, 322},
    {kDebounceAreaId, 570, 252, 1100, 332},
    {kDebounceTitleId, 590, 260, 1080, 286},
    {kDebounceId, 590, 296, 710, 326},
    {kWakeupAreaId, 20, 348, 1100, 428},
    {kSleepTitleId, 40, 356, 550, 382},
    {kSleepId, 40, 390, 180, 420},
    {kWakeupTitleId, 590, 356, 1080, 382},
    {kFirstWakeupId, 590, 390, 830, 420},
    {kFirstWakeupId + 1, 840, 390, 1080, 420},
};
// The area titles that Layout gives a font of 14 scaled, against 16 for the page title.
constexpr UINT kAreaTitles[] = {kLiftOffTitleId,  kSensorTitleId, kScrollTitleId, kESportsTitleId,
                                kDebounceTitleId, kSleepTitleId,  kWakeupTitleId};

std::wstring Text(int id) {
    return GetLangText(L"LAN", id);
}

// Each pass replaces the first %s left, so the texts go in the order of kSensorHelp.
std::wstring SensorHelp() {
    std::wstring help = kSensorHelpLayout;
    for (int id : kSensorHelp) {
        help.replace(help.find(L"%s"), 2, Text(id));
    }
    return help;
}

}  // namespace

PerformancePage::PerformancePage(PageServices services) : services_(std::move(services)) {}

void PerformancePage::Build(MControl& page) {
    // Set first, because ApplyTexts and Fill, called at the end, do nothing while page_ is null.
    page_ = &page;
    auto add = [&](MControl* control) { return page.AddControl(control); };
    auto picture = [&](UINT id, const wchar_t* image, enumShowMode mode) {
        PageParts::AddPicture(page, id, image, mode);
    };
    auto text = [&](UINT id, ARGB colour) { PageParts::AddText(page, id, colour, DT_LEFT); };
    auto area = [&](UINT areaId, UINT titleId) {
        picture(areaId, L"img_area_content.png", SHOW_MODE_FRAME);
        text(titleId, kLabelColour);
    };
    auto help = [&](UINT id) {
        static_cast<MButton*>(add(new CHelpButton(&page, id, CRect(), L"", TRUE, TRUE)))
            ->SetImage(L"img_help.png", 4);
    };
    // Takes the concrete button type and returns it unchanged, so radio and check keep their own
    // pointer types for the members they fill.
    auto box = [&](auto* button, const wchar_t* image) {
        add(button);
        button->SetImage(image, 8);
        button->SetTextColor(Color(kLabelColour));
        return button;
    };
    // Radios sharing a group name form one set; lift-off and scroll use different names.
    auto radio = [&](UINT id, const wchar_t* title, const wchar_t* group) {
        auto* r = box(new CRadioButton(&page, id, CRect(), title, TRUE, TRUE), L"btn_radiobox.png");
        r->SetGroupName(group);
        return r;
    };
    auto check = [&](UINT id) {
        return box(new CCheckButton(&page, id, CRect(), L"", TRUE, TRUE), L"btn_checkbox.png");
    };

    picture(kBackgroundId, L"img_area_bkg.png", SHOW_MODE_FRAME);
    picture(kCaptionId, L"img_area_caption.png", SHOW_MODE_STRETCH);
    text(kTitleId, kTitleColour);
    area(kLiftOffAreaId, kLiftOffTitleId);
    help(kLiftOffHelpId);
    liftOff_ = {radio(kFirstLiftOffId, L"1.0mm", L"IDC_PER_STC_LOD"),
                radio(kFirstLiftOffId + 1, L"2.0mm", L"IDC_PER_STC_LOD")};
    area(kSensorAreaId, kSensorTitleId);
    help(kSensorHelpId);
    // Each option has an id of its own, so the window can tell them apart.
    for (int i = 0; i < kSensorOptions; ++i) {
        sensor_[i] = check(kFirstSensorId + i);
    }
    area(kScrollAreaId, kScrollTitleId);
    scroll_ = {radio(kFirstScrollId, L"", L"IDC_SYS_STC_SROLL"),
               radio(kFirstScrollId + 1, L"", L"IDC_SYS_STC_SROLL")};
    area(kESportsAreaId, kESportsTitleId);
    eSports_ =
        static_cast<CSwitchButton*>(add(new CSwitchButton(&page, kESportsId, CRect(), TRUE, TRUE)));
    eSports_->SetImage(L"img_switch_btn_on.png", L"img_switch_btn_off.png", 4);
    area(kDebounceAreaId, kDebounceTitleId);
    debounce_ = static_cast<NumberEdit*>(add(new NumberEdit(&page, kDebounceId, CRect(), TRUE)));
    debounce_->SetImage(L"img_edit.png", 4);
    debounce_->SetTextColor(Color(kTitleColour));
    debounce_->SetRange(0, kMaxDebounce);
    area(kWakeupAreaId, kWakeupTitleId);
    text(kSleepTitleId, kLabelColour);
    sleep_ = static_cast<MComboBox*>(add(new MComboBox(&page, kSleepId, CRect(), TRUE, TRUE)));
    sleep_->SetImage(L"img_combobox.png", 4);
    sleep_->SetAlignment(DT_CENTER);
    // Items carry the minutes as data and an empty text; ApplyTexts writes their texts from that
    // data.
    for (int minutes : kSleepMinutes) {
        sleep_->AddItem(L"", minutes);
    }
    // Selected by data, not index: 3 minutes is the third item.
    sleep_->SelectData(kShownSleepMinutes);
    wakeup_ = {check(kFirstWakeupId), check(kFirstWakeupId + 1)};
    // Labels, texts and values look controls up by id, so these calls come after every control is
    // added.
    PageParts::LinkLabels(page, kLabels);
    ApplyTexts();
    Fill();
}

void PerformancePage::ApplyTexts() {
    if (!page_) {
        return;
    }
    PageParts::ApplyTitles(*page_, kTitles);
    static_cast<MControlFont*>(page_->GetControl(kSensorHelpId))->SetTitle(SensorHelp().c_str());
    const std::wstring unit = Text(kSleepUnitText);
    // Texts are rebuilt from each item's data, so after a language change the item for 5 shows 5
    // followed by the new unit text.
    for (int i = 0; i < sleep_->GetItemCount(); ++i) {
        sleep_->SetItemText(i, (std::to_wstring(sleep_->GetItemData(i)) + unit).c_str());
    }
    sleep_->SetCurSel(sleep_->GetCurSel());  // the box shows the chosen item's new text
}

void PerformancePage::Layout(CRect client, float s) {
    if (!page_) {
        return;
    }
    // Positions first, then fonts: the page title takes 16 scaled, the area titles 14, the option
    // buttons 13, and the edit and the combo box 14 in Arial.
    PageParts::PlaceControls(*page_, client, s, kPlaces);
    static_cast<MControlFont*>(page_->GetControl(kTitleId))->SetFontWidth(Scaled(s, 16));
    for (UINT id : kAreaTitles) {
        static_cast<MControlFont*>(page_->GetControl(id))->SetFontWidth(Scaled(s, 14));
    }
    for (CCheckButton* b :
         {static_cast<CCheckButton*>(liftOff_[0]), static_cast<CCheckButton*>(liftOff_[1]),
          sensor_[0], sensor_[1], sensor_[2], static_cast<CCheckButton*>(scroll_[0]),
          static_cast<CCheckButton*>(scroll_[1]), wakeup_[0], wakeup_[1]}) {
        b->SetFontWidth(Scaled(s, 13));
    }
    debounce_->SetFont(L"Arial", Scaled(s, 14), 0);
    sleep_->SetFont(L"Arial", Scaled(s, 14), 0);
}

// ---- filling ----

void PerformancePage::Fill() {
    if (!page_) {
        return;
    }
    // Reads for the profile that is current now, so Fill after a profile switch shows that
    // profile's values.
    const PerformanceValues v = ReadPerformanceValues(services_.store, services_.profile());
    // An open entry keeps what is typed in it.
    const CEditWnd* entry = debounce_->GetEditWindow();
    if (entry == nullptr || !entry->IsVisible()) {
        debounce_->SetTitle(std::to_wstring(v.debounce).c_str());
    }
    for (int i = 0; i < kSensorOptions; ++i) {
        sensor_[i]->SetControlCheck(v.sensorOptions[i]);
    }
    // The third option is always on: shown, but not for changing.
    sensor_[2]->SetEnabled(FALSE);
    // Lift-off 2 selects the second radio; any other value, including 0, selects the first.
    liftOff_[0]->SetControlCheck(v.liftOff != 2);
    liftOff_[1]->SetControlCheck(v.liftOff == 2);
    // Scroll option 1 selects the first radio and any other value the second, the reverse of the
    // lift-off default.
    scroll_[0]->SetControlCheck(v.scrollOption == 1);
    scroll_[1]->SetControlCheck(v.scrollOption != 1);
    eSports_->SetCheck(v.eSports);
    // wakeup_ has two entries, so only the first two wake-up options are shown.
    for (size_t i = 0; i < wakeup_.size(); ++i) {
        wakeup_[i]->SetControlCheck(v.wakeupOptions[i]);
    }
}

// ---- notifications ----

LRESULT PerformancePage::OnNotify(UINT id, UINT code, UINT, LONG) {
    if (!page_) {
        return 0;
    }
    DeviceDataDB& store = services_.store;
    // The profile is read once here and used by whichever operation the id selects.
    const int profile = services_.profile();
    if (id == kDebounceId) {
        // A step button (clicked) or the end of typing; the other codes change nothing.
        if (code == NOTIFY_CLICKED || code == NOTIFY_EDITEND) {
            OnDebounce();
        }
        return 0;
    }
    // Every other control reports its change by a click; other codes are dropped.
    if (code != NOTIFY_CLICKED) {
        return 0;
    }
    if (id == kFirstLiftOffId || id == kFirstLiftOffId + 1) {
        // The click has already moved the check, so the second radio's state gives the new value:
        // 2 when checked, else 1.
        Run(SetLiftOff(store, profile, liftOff_[1]->GetCheck() ? 2 : 1));
    } else if (id >= kFirstSensorId && id < kFirstSensorId + kSensorOptions) {
        // Option numbers start at 1: id 220 gives option 2, which is index 1 in sensor_.
        const int option = static_cast<int>(id - kFirstSensorId) + 1;
        Run(SetSensorOption(store, profile, option, sensor_[option - 1]->GetCheck() != 0));
    } else if (id == kFirstScrollId || id == kFirstScrollId + 1) {
        Run(SetScrollOption(store, profile, scroll_[1]->GetCheck() ? 2 : 1));
    } else if (id == kESportsId) {
        // The switch's state after the click is the new value.
        Run(SetESports(store, profile, eSports_->GetCheck() != 0));
    } else if (id == kFirstWakeupId || id == kFirstWakeupId + 1) {
        // Wake-up ids map the same way: 236 gives option 2.
        const int option = static_cast<int>(id - kFirstWakeupId) + 1;
        Run(SetWakeupOption(store, profile, option, wakeup_[option - 1]->GetCheck() != 0));
    }
    return 0;
}

void PerformancePage::OnDebounce() {
    // Text that is not a whole number stores nothing, and Fill puts the stored value back into the
    // box.
    const std::optional<int> value = PageParts::FieldNumber(debounce_->GetTitleEx());
    if (!value) {
        Fill();
        return;
    }
    // Whatever SetDebounce decides, Run either queues its tasks or restores the stored value.
    Run(SetDebounce(services_.store, services_.profile(), *value));
}

void PerformancePage::Run(const PageResult& result) {
    // A refusal or a failed store would leave a control showing a value that was never saved, so
    // Fill sets every control back from the store.
    if (!services_.Queue(result, "performance page")) {
        Fill();
    }
}
