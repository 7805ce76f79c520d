/*
 * Shows and edits the mouse's lighting for the current profile: the effect, its brightness and
 * speed, and its colour through presets, a hue strip with saturation, and three number fields.
 * Build must run first; until it does, every other entry point returns without effect. Fill reads
 * the store, rebuilds the effect list only when it changed, and ShowRecord shows or hides each
 * group of controls by the effect's config_func bits, which also set the page height in Place.
 * Each change goes through a settings operation whose result Run queues; a failed one refills the
 * whole page from the store, so the controls show only stored values.
 */
#include "app/mainwnd/pages/LightingPage.h"

#include <algorithm>
#include <optional>
#include <span>
#include <string>

#include "app/lang/LangText.h"
#include "app/mainwnd/pages/PageParts.h"
#include "app/operations/LightingSettings.h"
#include "app/store/DeviceDataDB.h"
#include "quorl/controls/button/CColorButton.h"
#include "quorl/controls/button/CImageButton.h"
#include "quorl/controls/combo/MComboBox.h"
#include "quorl/controls/edit/MEdit.h"
#include "quorl/controls/slider/MSlider.h"
#include "quorl/controls/text/CArea.h"
#include "quorl/controls/text/MText.h"
#include "quorl/core/ControlNotify.h"
#include "quorl/device/PaletteBar.h"
#include "quorl/render/TextFormat.h"

using namespace Quorl;

namespace {

// Control ids inside the page container. The presets take consecutive ids from kFirstPresetId, and
// the three component labels and fields take three consecutive ids each; OnNotify finds which one
// sent a notification by its offset from the first id.
enum : UINT {
    kBackgroundId = 174,
    kCaptionId = 175,
    kTitleId = 176,
    kEffectAreaId = 177,
    kEffectTitleId = 178,
    kModeId = 179,
    kSettingsAreaId = 180,
    kColourAreaId = 181,
    kSettingsTitleId = 182,
    kResetId = 183,
    kBrightnessLabelId = 184,
    kBrightnessId = 185,
    kSpeedLabelId = 186,
    kSpeedId = 187,
    kColourLabelId = 188,
    kFirstPresetId = 189,
    kPaletteLabelId = 197,
    kPaletteId = 198,
    kPreviewId = 199,
    kSaturationLabelId = 200,
    kSaturationId = 201,
    kFirstComponentLabelId = 202,
    kFirstComponentId = 205,
};
// One field per byte of a COLORREF: red, green, blue, in the order Component reads them.
constexpr int kComponents = 3;

// Each title control paired with the language text it shows; ApplyTitles sets them again whenever
// the language changes.
constexpr PageParts::Title kTitles[] = {{kTitleId, 265},         {kEffectTitleId, 266},
                                        {kSettingsTitleId, 267}, {kBrightnessLabelId, 268},
                                        {kSpeedLabelId, 269},    {kColourLabelId, 270},
                                        {kPaletteLabelId, 271},  {kSaturationLabelId, 272}};
constexpr int kResetText = 276, kResetQuestion = 275;
// The presets' colour names, in the order of kPresetColours.
constexpr int kFirstPresetName = 731;

// A preset is checked only while the shown colour equals its colour exactly, so these must stay
// 24-bit values with no high byte.
constexpr COLORREF kPresetColours[LightingPage::kPresetCount] = {
    RGB(255, 0, 0), RGB(240, 0, 255), RGB(0, 12, 255), RGB(0, 255, 252),
    RGB(0, 255, 6), RGB(255, 222, 0), RGB(255, 72, 0), RGB(255, 255, 255)};
// The Fill at the end of Build replaces this preview colour with the stored one.
constexpr COLORREF kInitialPreview = RGB(251, 39, 208);
constexpr const wchar_t* kComponentNames[kComponents] = {L"R", L"G", L"B"};
constexpr ARGB kTitleColour = 0xFFFFFFFF;
constexpr ARGB kLabelColour = 0xFFB8D3EF;
constexpr ARGB kPreviewFrame = 0xFF5A6B7D;
// Upper end of the saturation slider, whose value is passed to PaletteHSLToRGB.
constexpr int kMaxSaturation = 200;

// The page is a column 500 wide, so the mouse's picture shows beside it; its height follows
// what the effect has: colour 590, brightness 330, else 150.
constexpr int kPageWidth = 500;
// Place picks the first that applies, checking colour first, so an effect with colour but no
// brightness still gets 590.
constexpr int kHeightWithColour = 590, kHeightWithBrightness = 330, kHeightBare = 150;

// Each control paired with the label that names it, as passed to LinkLabels.
constexpr PageParts::Label kLabels[] = {{kModeId, kEffectTitleId},
                                        {kBrightnessId, kBrightnessLabelId},
                                        {kSpeedId, kSpeedLabelId},
                                        {kSaturationId, kSaturationLabelId},
                                        {kPaletteId, kPaletteLabelId},
                                        {kFirstComponentId, kFirstComponentLabelId},
                                        {kFirstComponentId + 1, kFirstComponentLabelId + 1},
                                        {kFirstComponentId + 2, kFirstComponentLabelId + 2}};

// Rectangles in page units on the 500-wide column, scaled and offset into the client area by
// PageParts.
constexpr PageParts::Place kPlaces[] = {
    {kCaptionId, 0, 0, kPageWidth, 44},
    {kTitleId, 20, 0, 480, 44},
    {kEffectAreaId, 20, 56, 480, 130},
    {kEffectTitleId, 40, 78, 180, 108},
    {kModeId, 180, 78, 400, 108},
    {kResetId, 440, 83, 460, 103},
    {kSettingsAreaId, 20, 146, 480, 314},
    {kSettingsTitleId, 40, 156, 460, 186},
    {kBrightnessLabelId, 40, 206, 170, 236},
    {kBrightnessId, 180, 206, 460, 236},
    {kSpeedLabelId, 40, 256, 170, 286},
    {kSpeedId, 180, 256, 460, 286},
    {kColourAreaId, 20, 330, 480, 574},
    {kColourLabelId, 40, 340, 460, 370},
    {kPaletteLabelId, 40, 430, 170, 460},
    {kSaturationLabelId, 40, 474, 170, 504},
    {kSaturationId, 180, 474, 460, 504},
    {kPreviewId, 40, 520, 120, 560},
    {kFirstComponentLabelId, 140, 525, 156, 555},
    {kFirstComponentId, 160, 525, 220, 555},
    {kFirstComponentLabelId + 1, 240, 525, 256, 555},
    {kFirstComponentId + 1, 260, 525, 320, 555},
    {kFirstComponentLabelId + 2, 340, 525, 356, 555},
    {kFirstComponentId + 2, 360, 525, 420, 555},
};
// The presets' row; the hue strip keeps its thumb's natural height, centred in its row.
constexpr int kPresetsLeft = 40, kPresetsTop = 382, kPresetPitch = 44, kPresetSize = 30;
// The hue strip's row; Place centres the strip of kPaletteHeight inside it.
constexpr int kPaletteLeft = 180, kPaletteRight = 460, kPaletteRowTop = 430, kPaletteRow = 30;
constexpr int kPaletteHeight = 20;
// Slider thumb size in page units, scaled in Layout.
constexpr int kThumbWidth = 10, kThumbHeight = 20;

// Each setting's controls, shown only where the effect has it.
constexpr UINT kBrightnessIds[] = {kBrightnessLabelId, kBrightnessId};
constexpr UINT kSpeedIds[] = {kSpeedLabelId, kSpeedId};
constexpr UINT kSettingsIds[] = {kSettingsAreaId, kSettingsTitleId};
// Shown and hidden together by ShowRecord when the effect has a colour; the preset buttons are
// handled separately since they have no fixed ids here.
constexpr UINT kColourIds[] = {kColourAreaId,
                               kColourLabelId,
                               kPaletteLabelId,
                               kPaletteId,
                               kPreviewId,
                               kSaturationLabelId,
                               kSaturationId,
                               kFirstComponentLabelId,
                               kFirstComponentLabelId + 1,
                               kFirstComponentLabelId + 2,
                               kFirstComponentId,
                               kFirstComponentId + 1,
                               kFirstComponentId + 2};

// Small labels that Layout gives the 13-unit font.
constexpr UINT kLabelIds[] = {kBrightnessLabelId,        kSpeedLabelId,
                              kPaletteLabelId,           kSaturationLabelId,
                              kFirstComponentLabelId,    kFirstComponentLabelId + 1,
                              kFirstComponentLabelId + 2};

std::wstring Text(int id) {
    return GetLangText(L"LAN", id);
}

// Reads one byte of a COLORREF, red in the lowest byte: for RGB(255, 72, 0), index 1 shifts by 8
// and masks to give 72.
int Component(COLORREF colour, int index) {
    return static_cast<int>((colour >> (8 * index)) & 0xFF);
}

// An effect's name: its language text, else the name its record carries.
std::wstring ModeName(int textId, const std::wstring& name) {
    const std::wstring text = Text(textId);
    return text.empty() ? name : text;
}

}  // namespace

LightingPage::LightingPage(PageServices services) : services_(std::move(services)) {}

// Stores the container so that the early returns elsewhere pass; controls are created with empty
// rectangles and get their places only from Layout.
void LightingPage::Build(MControl& page) {
    page_ = &page;
    auto add = [&](MControl* control) { return page.AddControl(control); };
    auto picture = [&](UINT id, const wchar_t* image, enumShowMode mode) {
        PageParts::AddPicture(page, id, image, mode);
    };
    auto text = [&](UINT id, ARGB colour) { PageParts::AddText(page, id, colour, DT_LEFT); };
    auto slider = [&](UINT id, int maximum) {
        // Sliders start at 0, so the minimum plus progress read in OnSlider and OnPalette equals
        // the progress.
        auto* s = static_cast<MSlider*>(add(new MSlider(&page, id, CRect(), TRUE, TRUE)));
        s->SetThumbImage(L"img_slider_bar.png");
        s->SetMinProgress(0);
        s->SetMaxProgress(maximum);
        return s;
    };

    picture(kBackgroundId, L"img_area_bkg.png", SHOW_MODE_FRAME);
    picture(kCaptionId, L"img_area_caption.png", SHOW_MODE_STRETCH);
    text(kTitleId, kTitleColour);
    picture(kEffectAreaId, L"img_area_content.png", SHOW_MODE_FRAME);
    text(kEffectTitleId, kLabelColour);
    modes_ = static_cast<MComboBox*>(add(new MComboBox(&page, kModeId, CRect(), TRUE, TRUE)));
    modes_->SetImage(L"img_combobox.png", 4);
    auto* reset =
        static_cast<MButton*>(add(new CImageButton(&page, kResetId, CRect(), L"", TRUE, TRUE)));
    reset->SetImage(L"btn_reset.png", 4);
    picture(kSettingsAreaId, L"img_area_content.png", SHOW_MODE_FRAME);
    text(kSettingsTitleId, kLabelColour);
    text(kBrightnessLabelId, kLabelColour);
    brightness_ = slider(kBrightnessId, 255);
    text(kSpeedLabelId, kLabelColour);
    speed_ = slider(kSpeedId, 255);
    picture(kColourAreaId, L"img_area_content.png", SHOW_MODE_FRAME);
    text(kColourLabelId, kLabelColour);
    for (int i = 0; i < kPresetCount; ++i) {
        presets_[i] = static_cast<CColorButton*>(
            add(new CColorButton(&page, kFirstPresetId + i, CRect(), TRUE, TRUE)));
        presets_[i]->SetGroupName(L"DEFAULTCOLOR");
        presets_[i]->SetColor(kPresetColours[i]);
    }
    text(kPaletteLabelId, kLabelColour);
    palette_ = static_cast<PaletteBar*>(add(new PaletteBar(&page, kPaletteId, CRect(), TRUE)));
    palette_->SetImage(L"img_slider_bar.png", 4);
    preview_ = static_cast<CArea*>(add(new CArea(&page, kPreviewId, CRect(), TRUE, TRUE)));
    preview_->SetTransparent(0, 0, kInitialPreview);
    preview_->SetFrame(TRUE, Color(kPreviewFrame), 0);
    text(kSaturationLabelId, kLabelColour);
    saturation_ = slider(kSaturationId, kMaxSaturation);
    // Saturation starts at full; it is not stored, so it stays where the user last left it.
    saturation_->SetProgress(kMaxSaturation);
    for (int i = 0; i < kComponents; ++i) {
        auto* label = static_cast<MText*>(
            add(new MText(&page, kFirstComponentLabelId + i, CRect(), kComponentNames[i], TRUE)));
        label->SetTextColor(Color(kLabelColour));
        label->SetAlignment(DT_CENTER);
        components_[i] = static_cast<MEdit*>(
            add(new MEdit(&page, kFirstComponentId + i, CRect(), L"", TRUE, TRUE)));
        components_[i]->SetImage(L"img_edit.png", 4);
        components_[i]->SetTextColor(Color(kTitleColour));
        components_[i]->SetAlignment(DT_CENTER);
        components_[i]->SetNumberOnly(TRUE);
        // At most three digits; OnComponentTyped clamps anything above 255.
        components_[i]->SetLimitText(3);
    }
    // Labels are linked before the texts are applied and the values filled, so the controls exist
    // for both.
    PageParts::LinkLabels(page, kLabels);
    ApplyTexts();
    Fill();
}

// Called on each language change; the effect names are rebuilt from items_, whose order matches
// the combo rows Fill added.
void LightingPage::ApplyTexts() {
    if (!page_) {
        return;
    }
    PageParts::ApplyTitles(*page_, kTitles);
    page_->GetControl(kResetId)->SetTooltip(Text(kResetText).c_str());
    for (int i = 0; i < kPresetCount; ++i) {
        presets_[i]->SetTooltip(Text(kFirstPresetName + i).c_str());
    }
    for (size_t i = 0; i < items_.size(); ++i) {
        modes_->SetItemText(static_cast<int>(i),
                            CString(ModeName(items_[i].textId, items_[i].name).c_str()));
    }
}

// Client rectangle and scale are kept so ShowRecord can place the controls again when a new effect
// changes the page height.
void LightingPage::Layout(CRect client, float s) {
    if (!page_) {
        return;
    }
    client_ = client;
    scale_ = s;
    Place();
    static_cast<MControlFont*>(page_->GetControl(kTitleId))->SetFontWidth(Scaled(s, 16));
    for (UINT id : {kEffectTitleId, kSettingsTitleId, kColourLabelId}) {
        static_cast<MControlFont*>(page_->GetControl(id))->SetFontWidth(Scaled(s, 14));
    }
    for (UINT id : kLabelIds) {
        static_cast<MControlFont*>(page_->GetControl(id))->SetFontWidth(Scaled(s, 13));
    }
    modes_->SetFont(L"Arial", Scaled(s, 14), 0);
    for (MSlider* slider : {brightness_, speed_, saturation_}) {
        slider->SetThumbSize(Scaled(s, kThumbWidth), Scaled(s, kThumbHeight));
    }
    for (MEdit* field : components_) {
        field->SetFont(L"Arial", Scaled(s, 14), 0);
    }
}

// Height follows the shown effect's config_func, so this must run after configFunc_ is set.
void LightingPage::Place() {
    const bool colour = (configFunc_ & kLightHasColour) != 0;
    const bool brightness = (configFunc_ & kLightHasBrightness) != 0;
    const int height = colour       ? kHeightWithColour
                       : brightness ? kHeightWithBrightness
                                    : kHeightBare;
    auto rect = [&](int l, int t, int r, int b) {
        return PageParts::PageRect(client_, scale_, l, t, r, b);
    };
    page_->GetControl(kBackgroundId)->SetRect(rect(0, 0, kPageWidth, height));
    PageParts::PlaceControls(*page_, client_, scale_, kPlaces);
    for (int i = 0; i < kPresetCount; ++i) {
        const int left = kPresetsLeft + kPresetPitch * i;
        presets_[i]->SetRect(
            rect(left, kPresetsTop, left + kPresetSize, kPresetsTop + kPresetSize));
    }
    // The strip draws its thumb at its natural size: the row grows, the strip does not.
    CRect row = rect(kPaletteLeft, kPaletteRowTop, kPaletteRight, kPaletteRowTop + kPaletteRow);
    // Centring within the row: a row 30 high gives top = row.top + 5 for a strip 20 high.
    const int top = (row.top + row.bottom - kPaletteHeight) / 2;
    palette_->SetRect(CRect(row.left, top, row.right, top + kPaletteHeight));
}

// ---- filling ----

void LightingPage::Fill() {
    if (!page_) {
        return;
    }
    // Reads every mode record and the active mode of the current profile.
    const LightingValues v = ReadLighting(services_.store, services_.profile());
    std::vector<ModeItem> items;
    for (const auto& light : v.modes) {
        // Only the modes the mouse takes, each once.
        const bool known = std::any_of(items.begin(), items.end(),
                                       [&](const ModeItem& m) { return m.mode == light->mode; });
        // Modes outside 0 to kLightModeCount - 1 are not listed.
        if (light->mode >= 0 && light->mode < kLightModeCount && !known) {
            items.push_back({light->mode, light->reserved, light->name});
        }
    }
    // The list is refilled only when it changed, so an open drop-down keeps its rows.
    if (items != items_) {
        items_ = std::move(items);
        modes_->DelAllItems();
        for (const ModeItem& item : items_) {
            modes_->AddItem(ModeName(item.textId, item.name).c_str(), item.mode);
        }
    }
    // Without an active mode the mouse's lights are taken as off.
    if (!Show(v.activeMode >= 0 ? v.activeMode : 0)) {
        LightModeSettings none;
        none.mode = -1;
        ShowRecord(none);
    }
}

// A mode without a record falls back to a full Fill from the store.
void LightingPage::ShowMode(int mode) {
    if (page_ && !Show(mode)) {
        Fill();
    }
}

// False for a mode outside the range or one the store has no record for; the page is then left
// unchanged.
bool LightingPage::Show(int mode) {
    LightModeSettings light;
    if (mode < 0 || mode >= kLightModeCount ||
        !services_.store.GetLightMode(services_.profile(), mode, light)) {
        return false;
    }
    ShowRecord(light);
    return true;
}

void LightingPage::ShowRecord(const LightModeSettings& light) {
    // OnSlider reads this mode's record to skip storing a value already stored.
    shownMode_ = light.mode;
    configFunc_ = light.config_func;
    // A mode the combo does not list leaves no row selected.
    if (!modes_->SelectData(light.mode)) {
        modes_->SetCurSel(-1);
    }
    const bool hasBrightness = (configFunc_ & kLightHasBrightness) != 0;
    const bool hasSpeed = (configFunc_ & kLightHasSpeed) != 0;
    const bool hasColour = (configFunc_ & kLightHasColour) != 0;
    auto show = [&](std::span<const UINT> ids, bool shown) {
        for (UINT id : ids) {
            page_->GetControl(id)->SetVisible(shown ? TRUE : FALSE);
        }
    };
    // The settings box is shown when either of its two sliders is.
    show(kSettingsIds, hasBrightness || hasSpeed);
    show(kBrightnessIds, hasBrightness);
    show(kSpeedIds, hasSpeed);
    show(kColourIds, hasColour);
    for (CColorButton* preset : presets_) {
        preset->SetVisible(hasColour ? TRUE : FALSE);
    }
    // A damaged store's value is shown within what the mouse takes. A thumb being dragged stays
    // under the pointer: its release stores where it was let go.
    if (!brightness_->IsDragging()) {
        brightness_->SetProgress(std::clamp(light.brightness, 0, 255));
    }
    if (!speed_->IsDragging()) {
        speed_->SetProgress(std::clamp(light.speed, 0, 255));
    }
    // Only the low 24 bits are a colour; the high byte is dropped so preset comparisons can match.
    ShowColour(static_cast<COLORREF>(light.color_value) & 0xFFFFFF);
    // Empty until Layout has run; placing then would use a zero client rectangle.
    if (!client_.IsRectEmpty()) {
        Place();
    }
}

void LightingPage::ShowColour(COLORREF colour) {
    colour_ = colour;
    preview_->SetTransparent(0, 0, colour);
    for (int i = 0; i < kComponents; ++i) {
        const std::wstring value = std::to_wstring(Component(colour, i));
        // A field already showing the number is not rewritten, so text being typed is not replaced
        // with the same value.
        if (std::wstring(components_[i]->GetTitleEx().GetString()) != value) {
            components_[i]->SetTitle(value.c_str());
        }
    }
    for (CColorButton* preset : presets_) {
        preset->SetControlCheck(preset->GetColor() == colour ? TRUE : FALSE);
    }
}

// ---- notifications ----

LRESULT LightingPage::OnNotify(UINT id, UINT code, UINT, LONG) {
    if (!page_) {
        return 0;
    }
    // Component fields take any code; OnComponentTyped filters for change and end.
    if (id >= kFirstComponentId && id < kFirstComponentId + kComponents) {
        OnComponentTyped(static_cast<int>(id - kFirstComponentId), code);
        return 0;
    }
    if (id == kBrightnessId || id == kSpeedId) {
        MSlider& slider = id == kBrightnessId ? *brightness_ : *speed_;
        // A release, or a step of the wheel; a drag is stored when it ends.
        if (code == NOTIFY_CLICKED || (code == NOTIFY_POSITION && !slider.IsDragging())) {
            OnSlider(id == kBrightnessId);
        }
        return 0;
    }
    // Everything below reacts only to clicks.
    if (code != NOTIFY_CLICKED) {
        return 0;
    }
    if (id >= kFirstPresetId && id < kFirstPresetId + kPresetCount) {
        SaveColour(presets_[id - kFirstPresetId]->GetColor());
        return 0;
    }
    switch (id) {
        case kModeId:
            OnModeChosen();
            break;
        case kResetId:
            OnReset();
            break;
        case kPaletteId:
        case kSaturationId:
            OnPalette();
            break;
        default:
            break;
    }
    return 0;
}

void LightingPage::OnModeChosen() {
    // The combo's row data is the mode number added by Fill.
    const int mode = static_cast<int>(modes_->GetCurData());
    if (Run(SetLightingMode(services_.store, services_.profile(), mode))) {
        ShowMode(mode);
    }
}

void LightingPage::OnReset() {
    // A declined question changes nothing.
    if (!services_.confirm(kResetText, kResetQuestion)) {
        return;
    }
    if (Run(ResetLighting(services_.store, services_.profile()))) {
        // After a reset the default mode is shown, or the page refills if it has no record.
        ShowMode(kDefaultLightMode);
    }
}

void LightingPage::OnSlider(bool brightness) {
    MSlider& slider = brightness ? *brightness_ : *speed_;
    const int value = slider.GetMinProgress() + slider.GetProgress();
    DeviceDataDB& store = services_.store;
    LightModeSettings light;
    // A press that only jumped the thumb has stored its value already.
    if (store.GetLightMode(services_.profile(), shownMode_, light) &&
        value == (brightness ? light.brightness : light.speed)) {
        return;
    }
    Run(brightness ? SetLightBrightness(store, services_.profile(), value)
                   : SetLightSpeed(store, services_.profile(), value));
}

void LightingPage::OnPalette() {
    // Presets are unchecked first; ShowColour checks one again only if the strip's colour equals
    // it exactly.
    for (CColorButton* preset : presets_) {
        preset->SetControlCheck(FALSE);
    }
    const int saturation = saturation_->GetMinProgress() + saturation_->GetProgress();
    SaveColour(palette_->PaletteHSLToRGB(saturation) & 0xFFFFFF);
}

void LightingPage::OnComponentTyped(int index, UINT code) {
    if (code != NOTIFY_EDITCHANGED && code != NOTIFY_EDITEND) {
        return;
    }
    MEdit& field = *components_[index];
    const std::optional<int> typed = PageParts::FieldNumber(field.GetTitleEx());
    if (!typed) {
        // Half typed (empty) waits; a field left without a number shows the store's again.
        if (code == NOTIFY_EDITEND) {
            ShowColour(colour_);
        }
        return;
    }
    // Out-of-range input is clamped and shown as stored: typing 300 shows 255.
    const int value = std::clamp(*typed, 0, 255);
    if (value != *typed) {
        field.SetTitle(std::to_wstring(value).c_str());
    }
    // Replaces one byte of the current colour: with colour_ 0x0000FF and green typed as 128, bits
    // 8 to 15 become 0x80, giving 0x0080FF.
    const int shift = 8 * index;
    const COLORREF colour = (colour_ & ~(0xFFu << shift)) | (static_cast<COLORREF>(value) << shift);
    // An unchanged colour is not stored again, so retyping the same number queues nothing.
    if (colour != colour_) {
        SaveColour(colour);
    }
}

void LightingPage::SaveColour(COLORREF colour) {
    // The controls take the new colour only after the operation succeeds; otherwise Run has
    // refilled the page from the store.
    if (Run(SetLightColour(services_.store, services_.profile(), Component(colour, 0),
                           Component(colour, 1), Component(colour, 2)))) {
        ShowColour(colour);
    }
}

// True when the result was accepted and its tasks queued; on failure the whole page is read back
// from the store, which discards what the user just changed.
bool LightingPage::Run(const PageResult& result) {
    if (services_.Queue(result, "lighting page")) {
        return true;
    }
    Fill();
    return false;
}
