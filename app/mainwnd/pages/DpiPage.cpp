/*
 * Builds and runs the page for DPI levels and report rate: a row of level buttons, each holding a
 * DPI value with an inline editor, a slider that edits the current level, a combo for how many
 * levels are in use, an Apply button, and a row of report-rate buttons. Build creates the controls
 * and calls ApplyTexts and Fill; until then every entry point that checks page_ returns early.
 * Fill and the handlers read PerformanceValues from the store. Changes go through Run to
 * services_.Queue, and the page refreshes only when that succeeds. currentLevel_, counted from 1,
 * ties the check marks, the slider and Apply together.
 */
#include "app/mainwnd/pages/DpiPage.h"

#include <algorithm>
#include <string>

#include "app/lang/LangText.h"
#include "app/mainwnd/pages/PageParts.h"
#include "app/operations/PerformanceSettings.h"
#include "quorl/controls/button/CHelpButton.h"
#include "quorl/controls/button/CImageButton.h"
#include "quorl/controls/combo/MComboBox.h"
#include "quorl/controls/picture/MPicture.h"
#include "quorl/core/ControlNotify.h"
#include "quorl/device/ColorButtonEx.h"
#include "quorl/device/DPISlider.h"
#include "quorl/render/TextFormat.h"

using namespace Quorl;

namespace {

// OnNotify maps kFirstLevelId onward to levels and kFirstRateId onward to rate codes, so the level
// range must end before kSliderId: 115 plus five levels ends at 119.
enum : UINT {
    kBackgroundId = 108,
    kCaptionId = 109,
    kTitleId = 110,
    kDpiAreaId = 111,
    kDpiTitleId = 112,
    kDpiHelpId = 113,
    kDpiResetId = 114,
    kFirstLevelId = 115,
    kSliderId = 120,
    kApplyId = 121,
    kCountLabelId = 122,
    kCountId = 123,
    kRateAreaId = 124,
    kRateTitleId = 125,
    kRateHelpId = 126,
    kRateResetId = 127,
    kFirstRateId = 128,
};

// The page's texts: control, text id; help buttons carry theirs as the title.
constexpr PageParts::Title kTitles[] = {
    {kTitleId, 250},      {kDpiTitleId, 251},  {kDpiHelpId, 252}, {kApplyId, 254},
    {kCountLabelId, 260}, {kRateTitleId, 255}, {kRateHelpId, 256}};
// The reset buttons take their text as a tooltip, not as a title.
constexpr PageParts::Title kTooltips[] = {{kDpiResetId, 253}, {kRateResetId, 257}};

// The last level's 0 makes colourButton skip SetColor; the rate buttons reuse the first entries.
constexpr ARGB kLevelColours[kDpiLevels] = {0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFFFFA500, 0};
constexpr const wchar_t* kLevelTitles[kDpiLevels] = {L"400", L"800", L"1200", L"3600", L"16000"};
constexpr const wchar_t* kRateTitles[kReportRateCodes] = {L"125Hz", L"250Hz", L"500Hz", L"1000Hz"};
using PageParts::kLabelColour;
using PageParts::kTitleColour;
constexpr int kResetTitle = 253, kResetQuestion = 258;
constexpr int kRateResetTitle = 257, kRateResetQuestion = 259;
// Apply on a level beyond the levels in use, said under the levels' own title.
constexpr int kLevelsTitle = 251, kLevelNotInUse = 680;
// The slider counts in steps of 50 DPI: 2 to 240 is 100 to 12000.
constexpr int kSliderStep = kDpiStep;

constexpr PageParts::Label kLabels[] = {{kSliderId, kDpiTitleId}, {kCountId, kCountLabelId}};

// The two button rows are placed separately by Layout.
constexpr PageParts::Place kPlaces[] = {
    {kBackgroundId, 0, 0, 1120, 655},     {kCaptionId, 0, 0, 1120, 44},
    {kTitleId, 20, 0, 520, 44},           {kDpiAreaId, 20, 64, 1100, 274},
    {kDpiTitleId, 40, 74, 700, 104},      {kDpiHelpId, 1040, 79, 1060, 99},
    {kDpiResetId, 1070, 79, 1090, 99},    {kSliderId, 40, 190, 430, 240},
    {kCountLabelId, 450, 200, 640, 230},  {kCountId, 650, 200, 790, 230},
    {kApplyId, 820, 200, 960, 230},       {kRateAreaId, 20, 294, 1100, 434},
    {kRateTitleId, 40, 304, 700, 334},    {kRateHelpId, 1040, 309, 1060, 329},
    {kRateResetId, 1070, 309, 1090, 329},
};
// Button i's left edge is 40 + 200 × i, so the fifth button spans 840 to 1020; both rows use the
// same columns.
constexpr int kButtonsLeft = 40, kButtonsPitch = 200, kButtonWidth = 180;
constexpr int kLevelsTop = 124, kRatesTop = 364, kButtonHeight = 36;

std::wstring Text(int id) {
    return GetLangText(L"LAN", id);
}

}  // namespace

DpiPage::DpiPage(Services services, Notice notice)
    : services_(std::move(services)), notice_(std::move(notice)) {}

// page_ is stored first because ApplyTexts and Fill, called at the end, return early without it.
void DpiPage::Build(MControl& page) {
    page_ = &page;
    auto add = [&](MControl* control) { return page.AddControl(control); };
    auto picture = [&](UINT id, const wchar_t* image, enumShowMode mode) {
        PageParts::AddPicture(page, id, image, mode);
    };
    auto text = [&](UINT id, ARGB colour, UINT align) {
        PageParts::AddText(page, id, colour, align);
    };
    auto imageButton = [&](UINT id, const wchar_t* image, bool help) {
        MButton* b =
            help ? static_cast<MButton*>(new CHelpButton(&page, id, CRect(), L"", TRUE, TRUE))
                 : new CImageButton(&page, id, CRect(), L"", TRUE, TRUE);
        static_cast<MButton*>(add(b))->SetImage(image, 4);
    };
    auto colourButton = [&](UINT id, const wchar_t* title, const wchar_t* group, ARGB colour) {
        auto* b = static_cast<ColorButtonEx*>(
            add(new ColorButtonEx(&page, id, CRect(), title, TRUE, TRUE)));
        b->SetGroupName(group);
        // A zero colour keeps the button's own colour.
        if (colour != 0) {
            b->SetColor(Color(colour));
        }
        return b;
    };

    picture(kBackgroundId, L"img_area_bkg.png", SHOW_MODE_FRAME);
    picture(kCaptionId, L"img_area_caption.png", SHOW_MODE_STRETCH);
    text(kTitleId, kTitleColour, DT_LEFT);
    picture(kDpiAreaId, L"img_area_content.png", SHOW_MODE_FRAME);
    text(kDpiTitleId, kLabelColour, DT_LEFT);
    imageButton(kDpiHelpId, L"img_help.png", true);
    imageButton(kDpiResetId, L"btn_reset.png", false);
    for (int i = 0; i < kDpiLevels; ++i) {
        levels_[i] =
            colourButton(kFirstLevelId + i, kLevelTitles[i], L"MOUSE_DPICTRL", kLevelColours[i]);
        levels_[i]->SetShowEdit(TRUE);
    }
    // Level 1 is checked until Fill makes the stored level current.
    levels_[0]->SetCheck(TRUE);
    slider_ = static_cast<DPISlider*>(add(new DPISlider(&page, kSliderId, CRect(), TRUE, TRUE)));
    // The slider works in DPI divided by the step, so its ends are the DPI range divided by that
    // step.
    slider_->SetMinProgress(kMinDpi / kSliderStep);
    slider_->SetMaxProgress(kMaxDpi / kSliderStep);
    slider_->SetImage(L"img_dpi_bar.png", 4);
    auto* apply =
        static_cast<MButton*>(add(new MButton(&page, kApplyId, CRect(), L"", TRUE, TRUE)));
    apply->SetImage(L"img_button.png", 4);
    text(kCountLabelId, kLabelColour, DT_RIGHT);
    count_ = static_cast<MComboBox*>(add(new MComboBox(&page, kCountId, CRect(), TRUE, TRUE)));
    count_->SetImage(L"img_combobox.png", 4);
    count_->SetAlignment(DT_CENTER);
    // All five levels can be in use, as the mouse and talvane-cli allow.
    for (int n = 1; n <= kDpiLevels; ++n) {
        // Item data is the count itself; Fill selects by it and OnCountChosen reads it.
        count_->AddItem(std::to_wstring(n).c_str(), n);
    }
    picture(kRateAreaId, L"img_area_content.png", SHOW_MODE_FRAME);
    text(kRateTitleId, kLabelColour, DT_LEFT);
    imageButton(kRateHelpId, L"img_help.png", true);
    imageButton(kRateResetId, L"btn_reset.png", false);
    for (int i = 0; i < kReportRateCodes; ++i) {
        rates_[i] = colourButton(kFirstRateId + i, kRateTitles[i], L"REPORTRATE", kLevelColours[i]);
    }
    rates_[0]->SetCheck(TRUE);
    PageParts::LinkLabels(page, kLabels);
    ApplyTexts();
    Fill();
}

void DpiPage::ApplyTexts() {
    if (!page_) {
        return;
    }
    PageParts::ApplyTitles(*page_, kTitles);
    for (const PageParts::Title& t : kTooltips) {
        page_->GetControl(t.id)->SetTooltip(Text(t.text).c_str());
    }
}

void DpiPage::Layout(CRect client, float s) {
    if (!page_) {
        return;
    }
    auto rect = [&](int l, int t, int r, int b) {
        return PageParts::PageRect(client, s, l, t, r, b);
    };
    PageParts::PlaceControls(*page_, client, s, kPlaces);
    // A generic lambda, so the level and rate arrays share the row layout.
    auto row = [&](auto& buttons, int top) {
        for (size_t i = 0; i < buttons.size(); ++i) {
            const int left = kButtonsLeft + kButtonsPitch * static_cast<int>(i);
            buttons[i]->SetRect(rect(left, top, left + kButtonWidth, top + kButtonHeight));
            buttons[i]->SetFontWidth(Scaled(s, 14));
        }
    };
    row(levels_, kLevelsTop);
    row(rates_, kRatesTop);
    for (UINT id : {kTitleId}) {
        static_cast<MControlFont*>(page_->GetControl(id))->SetFontWidth(Scaled(s, 16));
    }
    for (UINT id : {kDpiTitleId, kCountLabelId, kRateTitleId}) {
        static_cast<MControlFont*>(page_->GetControl(id))->SetFontWidth(Scaled(s, 14));
    }
    static_cast<MButton*>(page_->GetControl(kApplyId))->SetFont(L"Arial", Scaled(s, 12), 0);
    count_->SetFont(L"Arial", Scaled(s, 14), 0);
    slider_->SetScaleValue(s);
    slider_->SetFont(L"Arial", Scaled(s, 11), 0);
}

// ---- filling ----

void DpiPage::Fill() {
    if (!page_) {
        return;
    }
    const PerformanceValues v = ReadPerformanceValues(services_.store, services_.profile());
    CheckReportRate(v.reportRate);
    // A level whose entry is open keeps what is typed there, and stays the one being edited.
    int editing = 0;
    for (int level = 1; level <= kDpiLevels; ++level) {
        const ValueEditWnd* entry = Level(level).GetEditWindow();
        if (entry != nullptr && entry->IsVisible()) {
            editing = level;
        } else {
            ShowLevelValue(level, v.dpiValues[level - 1]);
        }
    }
    // Cleared first, so no count is selected when no item matches the stored count.
    count_->SetCurSel(-1);
    for (int i = 0; i < count_->GetItemCount(); ++i) {
        if (count_->GetItemData(i) == v.dpiCount) {
            count_->SetCurSel(i);
        }
    }
    // An open editor's level stays enabled even when it lies beyond the stored count.
    EnableLevels(std::max(v.dpiCount, editing));
    if (editing == 0) {
        MakeCurrent(std::clamp(v.dpiIndex + 1, 1, kDpiLevels));
    }
}

// index is the mouse's active level, counted from 0; out-of-range indexes are ignored.
void DpiPage::ShowActiveLevel(int index) {
    if (!page_ || index < 0 || index >= kDpiLevels) {
        return;
    }
    // The mouse's choice wins over an edit that was not applied: the edit ends first (its end
    // notifies the page), then every level shows what is stored and the mouse's level is the
    // one checked.
    EndEdits(0);
    ShowStoredValues(0);
    MakeCurrent(index + 1);
}

// A keptLevel of 0 ends every editor, because levels start at 1.
void DpiPage::EndEdits(int keptLevel) {
    for (int level = 1; level <= kDpiLevels; ++level) {
        if (level != keptLevel) {
            Level(level).HideEditor();
        }
    }
}

void DpiPage::CheckReportRate(int code) {
    if (!page_) {
        return;
    }
    // A code the mouse does not know shows its default, 1000 Hz.
    const int shown = code >= 0 && code < kReportRateCodes ? code : kReportRateCodes - 1;
    for (int i = 0; i < kReportRateCodes; ++i) {
        rates_[i]->SetControlCheck(i == shown);
    }
}

// Only the current level moves the slider; the value is clamped and then divided by the step, so
// 1275 shows as slider step 25, that is 1250.
void DpiPage::ShowLevelValue(int level, int value) {
    ColorButtonEx& button = Level(level);
    button.SetEditText(CString(std::to_wstring(value).c_str()));
    button.GetValue();  // the button's number follows its text
    if (level == currentLevel_) {
        slider_->SetProgress(std::clamp(value, kMinDpi, kMaxDpi) / kSliderStep);
    }
}

// Reads the level's own value back so the slider follows it.
void DpiPage::MakeCurrent(int level) {
    currentLevel_ = level;
    // Also a level beyond the count that a damaged store names: the page shows what is stored.
    for (int i = 1; i <= kDpiLevels; ++i) {
        Level(i).SetControlCheck(i == level);
    }
    ShowLevelValue(level, Level(level).GetValue());
}

void DpiPage::SelectLevel(int level) {
    // An entry open on another level ends before its level shows the store again, or closing
    // it later would bring the typed text back. The selected level's own entry stays open.
    EndEdits(level);
    // An edit that was not applied is dropped, the selected level's own excepted.
    ShowStoredValues(level);
    MakeCurrent(level);
}

// Reads the store once for all levels; keptLevel 0 refreshes every level.
void DpiPage::ShowStoredValues(int keptLevel) {
    const PerformanceValues v = ReadPerformanceValues(services_.store, services_.profile());
    for (int level = 1; level <= kDpiLevels; ++level) {
        if (level != keptLevel) {
            ShowLevelValue(level, v.dpiValues[level - 1]);
        }
    }
}

// Level 1 is never disabled; a count of 3 enables levels 2 and 3 and disables the rest.
void DpiPage::EnableLevels(int count) {
    for (int level = 2; level <= kDpiLevels; ++level) {
        Level(level).SetEnabled(level <= count);
    }
}

// ---- notifications ----

LRESULT DpiPage::OnNotify(UINT id, UINT code, UINT, LONG) {
    if (!page_) {
        return 0;
    }
    if (id >= kFirstLevelId && id < kFirstLevelId + kDpiLevels) {
        const int level = static_cast<int>(id - kFirstLevelId) + 1;
        if (code == NOTIFY_CLICKED) {
            SelectLevel(level);
        } else if (code == NOTIFY_EDITEND) {
            OnValueTyped(level);
        }
        return 0;
    }
    if (id >= kFirstRateId && id < kFirstRateId + kReportRateCodes) {
        OnRate(static_cast<int>(id - kFirstRateId));
        return 0;
    }
    switch (id) {
        case kSliderId:
            OnSliderMoved();
            break;
        case kApplyId:
            Apply();
            break;
        case kCountId:
            OnCountChosen();
            break;
        case kDpiResetId:
            ResetLevels();
            break;
        case kRateResetId:
            ResetRate();
            break;
        default:
            break;
    }
    return 0;
}

// Clamped to the DPI range first. For example, a typed 20000 becomes the maximum, and a value
// other than the stored one then goes through ClampDpiValue.
void DpiPage::OnValueTyped(int level) {
    // Typing does not select: the level becomes current only when it is clicked. A value equal
    // to the stored one is kept as it stands (the mouse may hold one off the steps of 50).
    const int typed = std::clamp(Level(level).GetValue(), kMinDpi, kMaxDpi);
    const int stored =
        ReadPerformanceValues(services_.store, services_.profile()).dpiValues[level - 1];
    ShowLevelValue(level, typed == stored ? typed : ClampDpiValue(typed));
}

// Slider step 24 sets the current level to 24 × 50 = 1200.
void DpiPage::OnSliderMoved() {
    ShowLevelValue(currentLevel_, slider_->GetProgress() * kSliderStep);
}

bool DpiPage::Run(const PageResult& result) {
    return services_.Queue(result, "DPI page");
}

// The level-count check comes before the comparison, so nothing is queued for a level beyond the
// count. After success the level shows result.value, the value as stored.
void DpiPage::Apply() {
    const int value = Level(currentLevel_).GetValue();
    // A damaged store, or talvane-cli, can leave the current level beyond the count.
    if (currentLevel_ > DpiLevelsInUse(services_.store, services_.profile())) {
        notice_(kLevelsTitle, kLevelNotInUse);
        return;
    }
    const int stored =
        ReadPerformanceValues(services_.store, services_.profile()).dpiValues[currentLevel_ - 1];
    // The stored value as it stands is only made active, never rounded.
    const PageResult result =
        value == stored
            ? SetActiveDpiLevel(services_.store, services_.profile(), currentLevel_)
            : SetDpiLevelValue(services_.store, services_.profile(), currentLevel_, value);
    if (Run(result)) {
        ShowLevelValue(currentLevel_, result.value);
    }
}

// dpiIndex is read before and after the change. When the store moved the active level, or the
// current level fell outside the new count, the store's active level becomes the current one.
void DpiPage::OnCountChosen() {
    const int count = static_cast<int>(count_->GetCurData());
    const int before = ReadPerformanceValues(services_.store, services_.profile()).dpiIndex;
    if (!Run(SetDpiLevelCount(services_.store, services_.profile(), count))) {
        return;
    }
    EnableLevels(count);
    // The active level moved inside the count: it is the one edited now.
    const int index = ReadPerformanceValues(services_.store, services_.profile()).dpiIndex;
    if (index != before || currentLevel_ > count) {
        SelectLevel(index + 1);
    }
}

// Nothing is reset unless the user confirms; Fill then shows every stored value again.
void DpiPage::ResetLevels() {
    if (!services_.confirm(kResetTitle, kResetQuestion)) {
        return;
    }
    if (Run(ResetDpi(services_.store, services_.profile()))) {
        Fill();
    }
}

// The button's position is the rate code, converted to hertz for the store; the check moves only
// when queuing succeeds.
void DpiPage::OnRate(int code) {
    if (Run(SetReportRate(services_.store, services_.profile(), ReportRateHertz(code)))) {
        CheckReportRate(code);
    }
}

// result.value is passed to CheckReportRate as a rate code, which falls back to the last code when
// out of range.
void DpiPage::ResetRate() {
    if (!services_.confirm(kRateResetTitle, kRateResetQuestion)) {
        return;
    }
    const PageResult result = ResetReportRate(services_.store, services_.profile());
    if (Run(result)) {
        CheckReportRate(result.value);
    }
}
