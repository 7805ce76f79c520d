// The button page's key-combination panel and fire-key panel, with their capture fields.
#include <string>

#include "app/buttonfunctions/ButtonFunctionTables.h"
#include "app/buttonfunctions/KeyCodes.h"
#include "app/lang/LangText.h"
#include "app/mainwnd/pages/ButtonPage.h"
#include "app/mainwnd/pages/ButtonPageIds.h"
#include "app/mainwnd/pages/CaptureField.h"
#include "app/mainwnd/pages/PageParts.h"
#include "app/operations/ConfigValues.h"
#include "quorl/controls/button/MButton2.h"
#include "quorl/controls/combo/MComboBox.h"
#include "quorl/controls/text/CArea.h"
#include "quorl/core/ControlNotify.h"
#include "quorl/render/TextFormat.h"

using namespace Quorl;
using namespace ButtonPageIds;

namespace {

// Opaque white, used for both panel titles and for the text of the four edit fields styled at the
// end of BuildFirePanel.
constexpr ARGB kTitleColour = 0xFFFFFFFF;
// Colour of the fire panel's labels and of the interval's unit text.
constexpr ARGB kLabelColour = 0xFFB8D3EF;

// The toggles in the order of the page's array, with the modifier bit each stands for.
struct Modifier {
    // Control id of the toggle, as created in BuildKeyPanel and looked up by the page.
    UINT id;
    // Caption set on the toggle once; ApplyPanelTexts does not change it.
    const wchar_t* title;
    // OR-ed into the modifier mask by ApplyKey and tested against the stored record's macro_value2
    // by ShowStoredKey.
    int bit;
};
// BuildKeyPanel, ShowStoredKey and ApplyKey all index this array and modifiers_ with the same i,
// so entry i must describe modifiers_[i] and modifiers_ must have no more elements than this
// array.
constexpr Modifier kModifiers[] = {{kCtrl, L"Ctrl", kModifierCtrl},
                                   {kWin, L"Win", kModifierWin},
                                   {kAlt, L"Alt", kModifierAlt},
                                   {kShift, L"Shift", kModifierShift}};

// ShowKeyPanel dereferences GetControl for each id, so every id here must already exist on the
// page when a panel is shown.
constexpr UINT kKeyPanelIds[] = {kKeyPanel, kKeyPanelTitle, kKeyField, kCtrl,
                                 kWin,      kAlt,           kShift,    kApplyKey};
// Without the source's two fields, which the source shows one at a time.
constexpr UINT kFirePanelIds[] = {kFirePanel,    kFirePanelTitle, kFireSource,    kFireCodeLabel,
                                  kCountLabel,   kCount,          kIntervalLabel, kIntervalFrame,
                                  kIntervalUnit, kInterval,       kApplyFire};

// Control id paired with language text id for PageParts::ApplyTitles; both Apply buttons show text
// 38.
constexpr PageParts::Title kTitles[] = {
    {kKeyPanelTitle, 160}, {kApplyKey, 38},       {kFirePanelTitle, 161}, {kFireCodeLabel, 165},
    {kCountLabel, 166},    {kIntervalLabel, 167}, {kApplyFire, 38}};

// Both panels take the same place, under the model's picture.
// The fire panel's source sits beside its title.
constexpr PageParts::Place kPlaces[] = {
    {kKeyPanel, 560, 425, 1100, 640},     {kKeyPanelTitle, 580, 435, 1080, 465},
    {kKeyField, 580, 475, 930, 505},      {kCtrl, 580, 520, 660, 550},
    {kWin, 670, 520, 750, 550},           {kAlt, 760, 520, 840, 550},
    {kShift, 850, 520, 930, 550},         {kApplyKey, 960, 595, 1080, 625},
    {kFirePanel, 560, 425, 1100, 640},    {kFirePanelTitle, 580, 435, 800, 465},
    {kFireSource, 810, 435, 1080, 465},   {kFireCodeLabel, 580, 475, 800, 505},
    {kFireButton, 810, 475, 1080, 505},   {kFireKeyField, 810, 475, 1080, 505},
    {kCountLabel, 580, 515, 800, 545},    {kCount, 810, 515, 900, 545},
    {kIntervalLabel, 580, 555, 800, 585}, {kIntervalFrame, 808, 553, 952, 587},
    {kInterval, 810, 555, 900, 585},      {kIntervalUnit, 908, 555, 950, 585},
    {kApplyFire, 960, 595, 1080, 625},
};
// Set to font width 14 in LayoutPanels.
constexpr UINT kPanelTitles[] = {kKeyPanelTitle, kFirePanelTitle};
// Set to font width 12 in LayoutPanels.
constexpr UINT kPanelLabels[] = {kFireCodeLabel, kCountLabel, kIntervalLabel, kIntervalUnit};

// Inclusive range; a virtual key in it, taken by the key panel's field, leaves capturedKey_ and
// the field's text unchanged.
constexpr int kFirstModifierKey = 160, kLastModifierKey = 165;  // left and right Shift to Alt
// What a panel's Apply refuses, said in the panel's own title (texts 160, 161).
constexpr int kKeyPanelText = 160, kFirePanelText = 161;
// Message text ids passed to notice_ with a panel's title text when Apply refuses.
constexpr int kKeyWithoutNameText = 616, kNoKeyText = 617, kNoFireKeyText = 618;
// Tooltip shared by both capture fields.
constexpr int kCaptureFieldTip = 700;
// Also the value ResetPanels restores.
const wchar_t* const kInitialCount = L"1";
const wchar_t* const kInitialInterval = L"10";

// Looks the id up in the "LAN" language table, so texts follow the current language.
std::wstring Text(int id) {
    return GetLangText(L"LAN", id);
}

// The field's number, clamped; the least for text that is none.
int ClampedNumber(const CString& text, int low, int high) {
    const std::optional<int> value = ParseDecimal(text.GetString());
    if (!value) {
        return low;
    }
    return *value < low ? low : *value > high ? high : *value;
}

}  // namespace

// Creates the key panel's controls with empty rectangles; LayoutPanels places them and
// ApplyPanelTexts sets their texts. keyField_ and modifiers_ are kept for the handlers below.
void ButtonPage::BuildKeyPanel(MControl& page) {
    auto add = [&](MControl* control) { return page.AddControl(control); };
    PageParts::AddPicture(page, kKeyPanel, L"img_area_content.png", SHOW_MODE_FRAME);
    PageParts::AddText(page, kKeyPanelTitle, kTitleColour, DT_LEFT);
    // CaptureField derives from MEdit, so the cast is to its base.
    keyField_ = static_cast<MEdit*>(add(new CaptureField(&page, kKeyField)));
    for (size_t i = 0; i < modifiers_.size(); ++i) {
        modifiers_[i] =
            static_cast<MButton3*>(add(new MButton3(&page, kModifiers[i].id, CRect(), TRUE, TRUE)));
        modifiers_[i]->SetImage(L"img_button2.png", 4);
        modifiers_[i]->SetTitle(kModifiers[i].title);
    }
    static_cast<MButton*>(add(new MButton(&page, kApplyKey, CRect(), L"", TRUE, TRUE)))
        ->SetImage(L"img_button.png", 4);
}

// Needs BuildKeyPanel to have run first, since the styling loop at the end also dereferences
// keyField_.
void ButtonPage::BuildFirePanel(MControl& page) {
    auto add = [&](MControl* control) { return page.AddControl(control); };
    auto combo = [&](UINT id) {
        auto* c = static_cast<MComboBox*>(add(new MComboBox(&page, id, CRect(), TRUE, TRUE)));
        c->SetImage(L"img_combobox.png", 4);
        return c;
    };
    // Number-only, with a four-character limit, so at most 9999 can be typed before ClampField
    // narrows it to the panel's range.
    auto number = [&](UINT id, const wchar_t* initial) {
        auto* e = static_cast<MEdit*>(add(new MEdit(&page, id, CRect(), L"", TRUE, TRUE)));
        e->SetNumberOnly(TRUE);
        e->SetLimitText(4);
        e->SetTitle(initial);
        return e;
    };
    PageParts::AddPicture(page, kFirePanel, L"img_area_content.png", SHOW_MODE_FRAME);
    PageParts::AddText(page, kFirePanelTitle, kTitleColour, DT_LEFT);
    fireSource_ = combo(kFireSource);
    // Each item's data is the source code; ShowFirePanel and ApplyFire compare GetCurData with
    // kFireSourceKey. The item order matches kFireSources, which ApplyPanelTexts relies on when it
    // relabels by index.
    for (const FireSourceEntry& source : kFireSources) {
        fireSource_->AddItem(Text(source.textId).c_str(), source.source);
    }
    PageParts::AddText(page, kFireCodeLabel, kLabelColour, DT_LEFT);
    fireButton_ = combo(kFireButton);
    // Item data is the button's bit; ApplyFire passes it to FireMouseFunction and ShowStoredFire
    // selects by it.
    for (const MouseButtonEntry& button : kMouseButtons) {
        fireButton_->AddItem(Text(button.textId).c_str(), button.bit);
    }
    fireKeyField_ = static_cast<MEdit*>(add(new CaptureField(&page, kFireKeyField)));
    PageParts::AddText(page, kCountLabel, kLabelColour, DT_LEFT);
    count_ = number(kCount, kInitialCount);
    PageParts::AddText(page, kIntervalLabel, kLabelColour, DT_LEFT);
    // kPlaces puts this frame two units outside the interval field on each side, so it draws a
    // border round it.
    auto* frame = static_cast<CArea*>(add(new CArea(&page, kIntervalFrame, CRect(), TRUE, TRUE)));
    frame->SetTransparent(0, 0, RGB(12, 18, 26));  // the panel's own colour
    frame->SetFrame(TRUE, Color(0xFF3F556D), 0);
    PageParts::AddText(page, kIntervalUnit, kLabelColour, DT_LEFT);
    // The unit is fixed text; kIntervalUnit is not in kTitles, so ApplyPanelTexts leaves it as set
    // here.
    static_cast<MControlFont*>(page.GetControl(kIntervalUnit))->SetTitle(L"ms");
    interval_ = number(kInterval, kInitialInterval);
    static_cast<MButton*>(add(new MButton(&page, kApplyFire, CRect(), L"", TRUE, TRUE)))
        ->SetImage(L"img_button.png", 4);
    for (MEdit* field : {keyField_, fireKeyField_, count_, interval_}) {
        field->SetImage(L"img_edit.png", 4);
        field->SetTextColor(Color(kTitleColour));
        field->SetAlignment(1);
    }
}

// Call again after a language change. Combo items are relabelled by position, so their order must
// still match kFireSources and kMouseButtons as added in BuildFirePanel.
void ButtonPage::ApplyPanelTexts() {
    PageParts::ApplyTitles(*page_, kTitles);
    for (size_t i = 0; i < kFireSources.size(); ++i) {
        fireSource_->SetItemText(static_cast<int>(i),
                                 CString(Text(kFireSources[i].textId).c_str()));
    }
    for (size_t i = 0; i < kMouseButtons.size(); ++i) {
        fireButton_->SetItemText(static_cast<int>(i),
                                 CString(Text(kMouseButtons[i].textId).c_str()));
    }
    keyField_->SetTipInfo(Text(135).c_str());
    fireKeyField_->SetTipInfo(Text(136).c_str());
    for (MEdit* field : {keyField_, fireKeyField_}) {
        field->SetTooltip(Text(kCaptureFieldTip).c_str());
    }
}

// s is the scale factor applied to both positions and font sizes.
void ButtonPage::LayoutPanels(CRect client, float s) {
    PageParts::PlaceControls(*page_, client, s, kPlaces);
    for (UINT id : kPanelTitles) {
        static_cast<MControlFont*>(page_->GetControl(id))->SetFontWidth(Scaled(s, 14));
    }
    for (UINT id : kPanelLabels) {
        static_cast<MControlFont*>(page_->GetControl(id))->SetFontWidth(Scaled(s, 12));
    }
    // The list's element type lets edit fields and combo boxes share one loop through their common
    // base.
    for (MControlFont* c : std::initializer_list<MControlFont*>{
             keyField_, fireKeyField_, count_, interval_, fireSource_, fireButton_}) {
        c->SetFont(L"Arial", Scaled(s, 12), 0);
    }
    for (MButton3* b : modifiers_) {
        b->SetFont(L"Arial", Scaled(s, 12), 0);
    }
    for (UINT id : {kApplyKey, kApplyFire}) {
        static_cast<MButton*>(page_->GetControl(id))->SetFont(L"Arial", Scaled(s, 12), 0);
    }
}

// ---- showing ----

void ButtonPage::ShowKeyPanel(bool shown) {
    for (UINT id : kKeyPanelIds) {
        page_->GetControl(id)->SetVisible(shown);
    }
}

// The shared controls come first; then the current source decides whether the mouse button combo
// or the key field is shown. With shown false both are hidden. Hiding the key field also takes its
// focus, which ends its capture.
void ButtonPage::ShowFirePanel(bool shown) {
    for (UINT id : kFirePanelIds) {
        page_->GetControl(id)->SetVisible(shown);
    }
    const bool key = fireSource_->GetCurData() == kFireSourceKey;
    fireButton_->SetVisible(shown && !key);
    fireKeyField_->SetVisible(shown && key);
}

void ButtonPage::HidePanels() {
    ShowKeyPanel(false);
    ShowFirePanel(false);
}

// Resets the toggles and the fire panel's fields, but not keyField_ or capturedKey_; OpenKeyPanel
// and OpenFirePanel clear those themselves.
void ButtonPage::ResetPanels() {
    for (MButton3* b : modifiers_) {
        b->SetControlCheck(FALSE);
    }
    fireSource_->SetCurSel(0);
    fireButton_->SetCurSel(0);
    fireKeyField_->SetTitle(L"");
    count_->SetTitle(kInitialCount);
    interval_->SetTitle(kInitialInterval);
}

// When PassLeftButtonGuard(true) fails, nothing changes.
void ButtonPage::OpenKeyPanel() {
    if (!PassLeftButtonGuard(true)) {
        return;
    }
    // capturedKey_ is shared by both panels, and 0 means no key, so it is cleared whichever panel
    // opens.
    capturedKey_ = 0;
    keyField_->SetTitle(L"");
    for (MButton3* b : modifiers_) {
        b->SetControlCheck(FALSE);
    }
    CheckOnly(*openKey_);
    // The fire panel is hidden first, so a capture running in its key field ends before the key
    // panel shows.
    ShowFirePanel(false);
    ShowKeyPanel(true);
}

void ButtonPage::OpenFirePanel() {
    // A cancelled guard shows the stored function again, not the button as chosen.
    if (!PassLeftButtonGuard(true)) {
        return;
    }
    capturedKey_ = 0;
    ResetPanels();
    CheckOnly(*openFire_);
    ShowKeyPanel(false);
    ShowFirePanel(true);
}

// The stored key is a usage code that is converted to a virtual key for CaptureKey. When
// CaptureKey gives no name, the field shows the usage's KeyName instead.
void ButtonPage::ShowStoredKey(const ButtonAssignment& record) {
    CheckOnly(*openKey_);
    for (size_t i = 0; i < modifiers_.size(); ++i) {
        modifiers_[i]->SetControlCheck((record.macro_value2 & kModifiers[i].bit) != 0);
    }
    // A lone modifier key comes back as its left-hand key, which applies as it was stored.
    const auto key = CaptureKey(UsageToVirtualKey(record.macro_value));
    capturedKey_ = key.virtualKey;
    keyField_->SetTitle(key.name.empty() ? KeyName(record.macro_value).c_str() : key.name.c_str());
    ShowKeyPanel(true);
}

// macro_value holds the source times kFireSourceFactor plus a code; macro_value3 is the count and
// macro_value2 the interval. In the key branch only the low byte is kept, so a code of 300 gives
// virtual key 44.
void ButtonPage::ShowStoredFire(const ButtonAssignment& record) {
    CheckOnly(*openFire_);
    count_->SetTitle(std::to_wstring(record.macro_value3).c_str());
    interval_->SetTitle(std::to_wstring(record.macro_value2).c_str());
    const int code = record.macro_value % kFireSourceFactor;
    if (record.macro_value / kFireSourceFactor == kFireSourceMouse) {
        fireSource_->SelectData(kFireSourceMouse);
        fireButton_->SelectData(code);
    } else {
        fireSource_->SelectData(kFireSourceKey);
        capturedKey_ = code % 256;
        fireKeyField_->SetTitle(KeyName(VirtualKeyToUsage(capturedKey_)).c_str());
    }
    ShowFirePanel(true);
}

// ---- the capture fields ----

void ButtonPage::OnCaptureField(UINT id, UINT code) {
    // Any field other than kKeyField is taken as the fire panel's.
    const int target = id == kKeyField ? KeyCapture::kKeyPanelTarget : KeyCapture::kFirePanelTarget;
    // CaptureField sends this on taking the focus, on Enter or Space, and on a press.
    // captureTookKey_ is reset, so each capture ends only after a key of its own has gone down.
    if (code == NOTIFY_EDITBEGIN) {
        captureTookKey_ = false;
        capture_.Start(target,
                       [this, target](const KeyCapture::Key& key) { OnCapturedKey(target, key); });
    } else if (code == NOTIFY_EDITEND) {
        // Sent when the field loses the focus or is hidden.
        capture_.Stop(target);
    }
}

// In the fire panel every key, modifiers included, becomes the captured key.
void ButtonPage::OnCapturedKey(int target, const KeyCapture::Key& key) {
    // The key panel's toggles give the modifiers.
    const bool modifier = target == KeyCapture::kKeyPanelTarget &&
                          key.virtualKey >= kFirstModifierKey && key.virtualKey <= kLastModifierKey;
    if (!modifier) {
        capturedKey_ = key.virtualKey;
        MEdit* field = target == KeyCapture::kKeyPanelTarget ? keyField_ : fireKeyField_;
        field->SetTitle(key.name.c_str());
        // Once a key-down is taken in this capture, the flag stays set until the next capture
        // begins.
        captureTookKey_ = captureTookKey_ || key.down;
    }
    // One combination taken, released to its last key, is the whole capture: the field keeps
    // the focus but lets the keyboard go, so the next Tab leaves it; Enter or a press captures
    // again.
    if (!key.down && captureTookKey_ && !capture_.AnyHeld()) {
        capture_.Stop(target);
    }
}

// ---- the fire panel's fields ----

void ButtonPage::OnFireSource() {
    capturedKey_ = 0;
    fireKeyField_->SetTitle(L"");
    ShowFirePanel(true);
}

// The text is rewritten with the clamped number, so the field shows the value that will be used.
void ButtonPage::ClampField(MEdit& field, int low, int high) {
    field.SetTitle(std::to_wstring(ClampedNumber(field.GetTitleEx(), low, high)).c_str());
}

// ---- applying ----

void ButtonPage::ApplyKey() {
    if (!PassLeftButtonGuard(true)) {
        return;
    }
    int modifiers = 0;
    for (size_t i = 0; i < modifiers_.size(); ++i) {
        if (modifiers_[i]->GetCheck()) {
            modifiers |= kModifiers[i].bit;
        }
    }
    const int usage = VirtualKeyToUsage(capturedKey_);
    // A key the mouse has no code for would be dropped from the combination without a word.
    if (capturedKey_ != 0 && usage == 0) {
        notice_(kKeyPanelText, kKeyWithoutNameText);
        return;
    }
    if (usage == 0 && modifiers == 0) {
        notice_(kKeyPanelText, kNoKeyText);
        return;
    }
    // The description names the key as the field showed it ("Num Lock", not the table's "Num").
    Assign(KeyFunction(usage, modifiers, CaptureKey(capturedKey_).name), true);
}

// The fields are clamped first, so the values applied match what they then show.
void ButtonPage::ApplyFire() {
    if (!PassLeftButtonGuard(false)) {
        return;
    }
    ClampField(*count_, kFireMinCount, kFireMaxCount);
    ClampField(*interval_, kFireMinInterval, kFireMaxInterval);
    const int count = ClampedNumber(count_->GetTitleEx(), kFireMinCount, kFireMaxCount);
    const int interval = ClampedNumber(interval_->GetTitleEx(), kFireMinInterval, kFireMaxInterval);
    if (fireSource_->GetCurData() == kFireSourceKey) {
        // When no key is captured, the no-key text is shown; when the key has no usage, the
        // key-without-name text is shown.
        if (capturedKey_ == 0 || VirtualKeyToUsage(capturedKey_) == 0) {
            notice_(kFirePanelText, capturedKey_ == 0 ? kNoFireKeyText : kKeyWithoutNameText);
            return;
        }
        Assign(FireVirtualKeyFunction(capturedKey_, interval, count), true);
    } else {
        // The combo's data is the mouse button bit added in BuildFirePanel.
        Assign(FireMouseFunction(static_cast<int32_t>(fireButton_->GetCurData()), interval, count),
               true);
    }
}

// Returns true when the id belongs to these panels. The two capture fields, the count and the
// interval are handled for every code; the other ids only for clicks.
bool ButtonPage::PanelNotify(UINT id, UINT code) {
    switch (id) {
        case kKeyField:
        case kFireKeyField:
            OnCaptureField(id, code);
            return true;
        case kCount:
            if (code == NOTIFY_EDITEND) {
                ClampField(*count_, kFireMinCount, kFireMaxCount);
            }
            return true;
        case kInterval:
            if (code == NOTIFY_EDITEND) {
                ClampField(*interval_, kFireMinInterval, kFireMaxInterval);
            }
            return true;
        default:
            break;
    }
    // Any other notification is left to the caller by returning false.
    if (code != NOTIFY_CLICKED) {
        return false;
    }
    switch (id) {
        case kOpenKeyPanel:
            OpenKeyPanel();
            return true;
        case kOpenFirePanel:
            OpenFirePanel();
            return true;
        case kApplyKey:
            ApplyKey();
            return true;
        case kFireSource:
            OnFireSource();
            return true;
        case kApplyFire:
            ApplyFire();
            return true;
        default:
            return false;
    }
}
