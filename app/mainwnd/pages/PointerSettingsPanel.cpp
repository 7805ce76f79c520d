/*
 * Builds, places and drives the pointer controls on the performance page, and moves values both
 * ways between them and PointerSettings. Build creates every control and keeps a pointer to each,
 * then sets texts and reads the values; the other public methods return at once until Build has
 * set page_. OnNotify sends each notification by id to a handler that reads the control, updates
 * the value label next to it and, once the change is final, writes it through settings_.Set. The
 * Show methods go the other way, from a stored value into the sliders, field, radios and labels.
 */
#include "app/mainwnd/pages/PointerSettingsPanel.h"

#include <algorithm>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/lang/LangText.h"
#include "app/mainwnd/FrameLayout.h"
#include "app/mainwnd/pages/PageParts.h"
#include "app/settings/PointerSettings.h"
#include "quorl/controls/button/CCheckButton.h"
#include "quorl/controls/button/CHelpButton.h"
#include "quorl/controls/button/CRadioButton.h"
#include "quorl/controls/edit/NumberEdit2.h"
#include "quorl/controls/slider/MSlider.h"
#include "quorl/controls/text/MText.h"
#include "quorl/core/ControlNotify.h"
#include "quorl/paint/FocusTraversal.h"
#include "quorl/render/TextFormat.h"

using namespace Quorl;

namespace {

enum : UINT {
    kAreaId = 238,
    kTitleId = 239,
    kSpeedTitleId = 240,
    kHelpId = 241,
    kSpeedId = 242,
    // Both ends of the speed slider answer to one id.
    kSpeedEndsId = 243,
    kSpeedValueId = 245,
    kPrecisionId = 246,
    kWheelTitleId = 247,
    kWheelSliderId = 248,
    kWheelSliderLabelId = 249,
    kWheelSliderValueId = 250,
    kWheelLinesId = 251,
    kByScreenId = 252,
    kByLinesId = 253,
    kDoubleClickTitleId = 254,
    kDoubleClickId = 255,
    kDoubleClickSlowId = 256,
    kDoubleClickFastId = 257,
    kDoubleClickTimeId = 258,
};

// Pairs a control id with the text id it takes in ApplyTitles; the double-click end labels reuse
// the same slow and fast texts that the speed ends get by hand.
constexpr PageParts::Title kTitles[] = {{kTitleId, 530},
                                        {kSpeedTitleId, 531},
                                        {kPrecisionId, 534},
                                        {kWheelTitleId, 535},
                                        {kByLinesId, 536},
                                        {kByScreenId, 537},
                                        {kDoubleClickTitleId, 538},
                                        {kDoubleClickSlowId, 532},
                                        {kDoubleClickFastId, 533}};
constexpr int kSlowText = 532, kFastText = 533;
constexpr int kHelpTexts[] = {539, 540};
// Lines a new choice of "lines at a time" starts with.
constexpr int kDefaultWheelLines = 3;
// The slider form of the wheel lines: its value is minimum + position, kept to 1-20 as typed.
constexpr int kWheelSliderMax = 11;
// Where the two speed slider ends go.
constexpr PageParts::Place kSpeedSlowPlace = {kSpeedEndsId, 40, 550, 180, 570};
constexpr PageParts::Place kSpeedFastPlace = {kSpeedEndsId, 180, 550, 320, 570};

using PageParts::kLabelColour;
using PageParts::kTitleColour;

// One area below the mouse's settings, three columns: speed and precision, wheel, double click.
constexpr PageParts::Label kLabels[] = {{kSpeedId, kSpeedTitleId},
                                        {kWheelLinesId, kByLinesId},
                                        {kWheelSliderId, kWheelTitleId},
                                        {kDoubleClickId, kDoubleClickTitleId}};

constexpr PageParts::Place kPlaces[] = {
    {kAreaId, 20, 444, 1100, 644},
    {kTitleId, 40, 452, 1000, 478},
    {kHelpId, 1060, 455, 1080, 475},
    {kSpeedTitleId, 40, 490, 380, 514},
    {kSpeedId, 40, 522, 320, 546},
    {kSpeedValueId, 330, 522, 380, 546},
    {kPrecisionId, 40, 596, 380, 626},
    {kWheelTitleId, 410, 490, 740, 514},
    {kByLinesId, 410, 520, 640, 548},
    {kWheelLinesId, 650, 519, 730, 549},
    {kByScreenId, 410, 562, 740, 590},
    {kWheelSliderLabelId, 410, 600, 428, 624},
    {kWheelSliderId, 432, 600, 700, 624},
    {kWheelSliderValueId, 705, 600, 740, 624},
    {kDoubleClickTitleId, 770, 490, 1080, 514},
    {kDoubleClickId, 770, 522, 1010, 546},
    {kDoubleClickTimeId, 1015, 522, 1080, 546},
    {kDoubleClickSlowId, 770, 550, 890, 570},
    {kDoubleClickFastId, 890, 550, 1010, 570},
};
// The three columns under their headings, read one after the other.
constexpr PageParts::Place kColumns[] = {
    {0, 20, 484, 395, 644}, {0, 395, 484, 755, 644}, {0, 755, 484, 1100, 644}};
constexpr UINT kColumnTitles[] = {kSpeedTitleId, kWheelTitleId, kDoubleClickTitleId};
constexpr UINT kSliderEnds[] = {kDoubleClickSlowId, kDoubleClickFastId, kWheelSliderLabelId};
constexpr UINT kSliderValues[] = {kSpeedValueId, kDoubleClickTimeId, kWheelSliderValueId};

// Looks the id up in the "LAN" text section, so every caption follows the current interface
// language whenever ApplyTexts runs again.
std::wstring Text(int id) {
    return GetLangText(L"LAN", id);
}

std::wstring Milliseconds(int milliseconds) {
    return std::to_wstring(milliseconds) + L" ms";
}

// While the thumb is dragged only the label follows; the release applies it, and so does a
// move that no release follows (the wheel's).
bool Applies(const MSlider& slider, UINT code) {
    // NOTIFY_POSITION during a drag only updates the label, so the setting is written once, on
    // release, not at every step of the drag.
    return code == NOTIFY_CLICKED || (code == NOTIFY_POSITION && !slider.IsDragging());
}

std::wstring HelpText() {
    return Text(kHelpTexts[0]) + L"\n" + Text(kHelpTexts[1]);
}

}  // namespace

PointerSettingsPanel::PointerSettingsPanel(PointerSettings& settings) : settings_(settings) {}

// The order matters: LinkLabels, ApplyTexts and Load all use the pointers kept here, so they run
// only after every control exists.
void PointerSettingsPanel::Build(MControl& page) {
    page_ = &page;
    auto add = [&](MControl* control) { return page.AddControl(control); };
    auto text = [&](UINT id, ARGB colour, UINT align) {
        PageParts::AddText(page, id, colour, align);
        return static_cast<MText*>(page.GetControl(id));
    };
    auto slider = [&](UINT id, int maximum) {
        // Every slider here starts at progress 0, so a position read back is just the offset from
        // the low end.
        auto* s = static_cast<MSlider*>(add(new MSlider(&page, id, CRect(), TRUE, TRUE)));
        s->SetThumbImage(L"img_slider_bar.png");
        s->SetMinProgress(0);
        s->SetMaxProgress(maximum);
        return s;
    };
    auto radio = [&](UINT id) {
        auto* r =
            static_cast<CRadioButton*>(add(new CRadioButton(&page, id, CRect(), L"", TRUE, TRUE)));
        r->SetImage(L"btn_radiobox.png", 8);
        r->SetTextColor(Color(kLabelColour));
        // The shared group name makes the by-screen and by-lines radios exclusive.
        r->SetGroupName(L"IDC_SYS_WHEEL");
        return r;
    };

    PageParts::AddPicture(page, kAreaId, L"img_area_content.png", SHOW_MODE_FRAME);
    text(kTitleId, kLabelColour, DT_LEFT);
    static_cast<MButton*>(add(new CHelpButton(&page, kHelpId, CRect(), L"", TRUE, TRUE)))
        ->SetImage(L"img_help.png", 4);
    text(kSpeedTitleId, kTitleColour, DT_LEFT);
    // The slider spans 0 to (max - min) speed; ShowSpeed and OnSpeed add and subtract
    // kMinPointerSpeed to convert between position and speed.
    speed_ = slider(kSpeedId, kMaxPointerSpeed - kMinPointerSpeed);
    // Added directly: the page finds a control by id, and these two share theirs.
    auto end = [&](UINT align) {
        auto* t = static_cast<MText*>(add(new MText(&page, kSpeedEndsId, CRect(), L"", TRUE)));
        t->SetTextColor(Color(kLabelColour));
        t->SetAlignment(align);
        return t;
    };
    speedSlow_ = end(DT_LEFT);
    speedFast_ = end(DT_RIGHT);
    speedValue_ = text(kSpeedValueId, kTitleColour, DT_RIGHT);
    precision_ = static_cast<CCheckButton*>(
        add(new CCheckButton(&page, kPrecisionId, CRect(), L"", TRUE, TRUE)));
    precision_->SetImage(L"btn_checkbox.png", 8);
    precision_->SetTextColor(Color(kLabelColour));

    text(kWheelTitleId, kTitleColour, DT_LEFT);
    wheelSlider_ = slider(kWheelSliderId, kWheelSliderMax);
    text(kWheelSliderLabelId, kLabelColour, DT_LEFT)->SetTitle(L"1");
    wheelSliderValue_ = text(kWheelSliderValueId, kTitleColour, DT_RIGHT);
    wheelLines_ =
        static_cast<NumberEdit2*>(add(new NumberEdit2(&page, kWheelLinesId, CRect(), TRUE)));
    wheelLines_->SetImage(L"img_edit.png", 4);
    wheelLines_->SetTextColor(Color(kTitleColour));
    wheelLines_->SetRange(kMinWheelLines, kMaxWheelLines);
    byScreen_ = radio(kByScreenId);
    byLines_ = radio(kByLinesId);
    // Only the state until Load, which sets both radios from the stored wheel value.
    byLines_->SetControlCheck(TRUE);

    text(kDoubleClickTitleId, kTitleColour, DT_LEFT);
    doubleClick_ = slider(kDoubleClickId, kDoubleClickSteps - 1);
    text(kDoubleClickSlowId, kLabelColour, DT_LEFT);
    text(kDoubleClickFastId, kLabelColour, DT_RIGHT);
    doubleClickTime_ = text(kDoubleClickTimeId, kTitleColour, DT_RIGHT);
    PageParts::LinkLabels(page, kLabels);
    ApplyTexts();
    Load();
}

void PointerSettingsPanel::ApplyTexts() {
    if (!page_) {
        return;
    }
    // The two speed-end labels share kSpeedEndsId, so they are not in kTitles and get their texts
    // by pointer below.
    PageParts::ApplyTitles(*page_, kTitles);
    speedSlow_->SetTitle(Text(kSlowText).c_str());
    speedFast_->SetTitle(Text(kFastText).c_str());
    static_cast<MControlFont*>(page_->GetControl(kHelpId))->SetTitle(HelpText().c_str());
}

void PointerSettingsPanel::Layout(CRect client, float s) {
    if (!page_) {
        return;
    }
    PageParts::PlaceControls(*page_, client, s, kPlaces);
    // PlaceControls finds controls by id and could not tell the two speed ends apart, so each is
    // placed by its own pointer.
    for (auto [text, p] : {std::pair{speedSlow_, kSpeedSlowPlace}, {speedFast_, kSpeedFastPlace}}) {
        text->SetRect(PageParts::PageRect(client, s, p.left, p.top, p.right, p.bottom));
        text->SetFontWidth(Scaled(s, 12));
    }
    auto font = [&](UINT id, int size) {
        static_cast<MControlFont*>(page_->GetControl(id))->SetFontWidth(Scaled(s, size));
    };
    font(kTitleId, 14);
    for (UINT id : kColumnTitles) {
        font(id, 13);
    }
    for (UINT id : kSliderEnds) {
        font(id, 12);
    }
    for (UINT id : kSliderValues) {
        font(id, 13);
    }
    for (UINT id : {kPrecisionId, kByLinesId, kByScreenId}) {
        font(id, 13);
    }
    wheelLines_->SetFont(L"Arial", Scaled(s, 14), 0);
    for (MSlider* slider : {speed_, doubleClick_, wheelSlider_}) {
        slider->SetThumbSize(Scaled(s, 10), Scaled(s, 20));
    }
    std::vector<CRect> columns;
    for (const PageParts::Place& c : kColumns) {
        columns.push_back(PageParts::PageRect(client, s, c.left, c.top, c.right, c.bottom));
    }
    // Focus moves through the controls one column at a time: speed, then wheel, then double click,
    // instead of across rows.
    FocusTraversal::SetReadingRects(page_, std::move(columns));
}

// ---- reading ----

void PointerSettingsPanel::Load() {
    if (!page_) {
        return;
    }
    ShowSpeed(settings_.Get(PointerKey::kSpeed));
    precision_->SetControlCheck(settings_.Get(PointerKey::kEnhancedPrecision) == 1);
    ShowWheelLines(settings_.Get(PointerKey::kWheelLines));
    ShowDoubleClick(settings_.Get(PointerKey::kDoubleClickTime));
}

void PointerSettingsPanel::ShowSpeed(int speed) {
    speed_->SetProgress(speed - kMinPointerSpeed);
    speedValue_->SetTitle(std::to_wstring(speed).c_str());
}

void PointerSettingsPanel::ShowWheelLines(int lines) {
    // kWheelOneScreen marks one screen per notch: the field shows 0, the field and slider are
    // disabled, and the slider keeps its last position.
    const bool byLines = lines != kWheelOneScreen;
    byLines_->SetControlCheck(byLines);
    byScreen_->SetControlCheck(!byLines);
    wheelLines_->SetTitle(byLines ? std::to_wstring(lines).c_str() : L"0");
    wheelLines_->SetEnabled(byLines);
    wheelSlider_->SetEnabled(byLines);
    if (byLines) {
        // Values above the slider's range put the thumb at its end, while the labels still show
        // the real count; for example, 15 lines puts the slider at position 11 and the label reads
        // 15.
        wheelSlider_->SetProgress(std::min(lines, kWheelSliderMax) -
                                  wheelSlider_->GetMinProgress());
    }
    wheelSliderValue_->SetTitle(byLines ? std::to_wstring(lines).c_str() : L"");
}

void PointerSettingsPanel::ShowDoubleClick(int milliseconds) {
    // The slider snaps to the step DoubleClickStep picks, but the label shows the stored
    // milliseconds as they are, even if they fall between steps.
    doubleClick_->SetProgress(DoubleClickStep(milliseconds));
    doubleClickTime_->SetTitle(Milliseconds(milliseconds).c_str());
}

// ---- notifications ----

LRESULT PointerSettingsPanel::OnNotify(UINT id, UINT code, UINT, LONG) {
    if (!page_) {
        return 0;
    }
    switch (id) {
        case kSpeedId:
            OnSpeed(code);
            break;
        case kDoubleClickId:
            OnDoubleClick(code);
            break;
        case kWheelSliderId:
            OnWheelSlider(code);
            break;
        case kWheelLinesId:
            // A step button (clicked) or the end of typing; starting to type changes nothing.
            if (code == NOTIFY_CLICKED || code == NOTIFY_EDITEND) {
                OnWheelLinesTyped();
            }
            break;
        default:
            // Only clicks on the precision box or a wheel radio change anything; other ids and
            // codes are ignored.
            if (code != NOTIFY_CLICKED) {
                break;
            }
            if (id == kPrecisionId) {
                // Stored as 1 or 0 from the box's new state; Load treats only a stored 1 as
                // checked.
                settings_.Set(PointerKey::kEnhancedPrecision, precision_->GetCheck() ? 1 : 0);
            } else if (id == kByLinesId || id == kByScreenId) {
                OnWheelMode();
            }
            break;
    }
    return 0;
}

void PointerSettingsPanel::OnSpeed(UINT code) {
    // Adds the slider's minimum and kMinPointerSpeed, the reverse of ShowSpeed's subtraction, so a
    // value that is shown and then read back is unchanged.
    const int speed = speed_->GetMinProgress() + speed_->GetProgress() + kMinPointerSpeed;
    speedValue_->SetTitle(std::to_wstring(speed).c_str());
    if (Applies(*speed_, code)) {
        settings_.Set(PointerKey::kSpeed, speed);
    }
}

void PointerSettingsPanel::OnWheelSlider(UINT code) {
    // While one screen at a time is chosen, the slider is disabled and any stray notification must
    // not change the stored value.
    if (!wheelSlider_->IsEnabled()) {
        return;  // one screen at a time
    }
    // Position 0 is below the allowed lines, so the clamp raises it to kMinWheelLines; above that,
    // position p means p lines.
    const int lines = std::clamp(wheelSlider_->GetMinProgress() + wheelSlider_->GetProgress(),
                                 kMinWheelLines, kMaxWheelLines);
    wheelSliderValue_->SetTitle(std::to_wstring(lines).c_str());
    if (Applies(*wheelSlider_, code)) {
        ApplyWheelLines(lines);
    }
}

void PointerSettingsPanel::OnWheelMode() {
    // Changing to lines starts at kDefaultWheelLines, not at a value used earlier; clicking the
    // radio that is already checked stores the same value again.
    const int lines = byScreen_->GetCheck() ? kWheelOneScreen : kDefaultWheelLines;
    settings_.Set(PointerKey::kWheelLines, lines);
    ShowWheelLines(lines);
}

void PointerSettingsPanel::OnWheelLinesTyped() {
    if (!wheelLines_->IsEnabled()) {
        return;  // one screen at a time: the field only shows 0
    }
    // Text that is not a number, or is empty, stores nothing, and the field shows the stored value
    // again.
    const std::optional<int> typed = PageParts::FieldNumber(wheelLines_->GetTitleEx());
    if (!typed) {
        ShowWheelLines(settings_.Get(PointerKey::kWheelLines));
        return;
    }
    ApplyWheelLines(*typed);
}

void PointerSettingsPanel::ApplyWheelLines(int lines) {
    // Numbers out of range are still stored, clamped to the nearest limit, and the field then
    // shows the clamped value in place of what was typed.
    const int kept = std::clamp(lines, kMinWheelLines, kMaxWheelLines);
    settings_.Set(PointerKey::kWheelLines, kept);
    ShowWheelLines(kept);
}

void PointerSettingsPanel::OnDoubleClick(UINT code) {
    // The stored time is always the step's own value, so a desktop time between steps becomes the
    // step's time after any change.
    const int milliseconds = DoubleClickStepTime(doubleClick_->GetProgress());
    doubleClickTime_->SetTitle(Milliseconds(milliseconds).c_str());
    if (Applies(*doubleClick_, code)) {
        settings_.Set(PointerKey::kDoubleClickTime, milliseconds);
    }
}
