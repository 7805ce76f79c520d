/*
 * Builds and runs the button page: a list and a map of the device's buttons, one combo box for
 * each kind of fixed function, toggles for the key panel, the fire panel and disabling, and reset
 * buttons. SetButtons loads the model's buttons into the list and the map. Fill writes each
 * button's stored function description into the list, refills the macro box and selects the first
 * button. ShowButtonFunction sets every control to a fixed start, then overlays the button's
 * default function and then the function stored for the profile. Choices pass PassLeftButtonGuard
 * and Assign, which writes through the store and services_.Queue, then shows what the store holds.
 */
#include "app/mainwnd/pages/ButtonPage.h"

#include <string>

#include "app/buttonfunctions/ButtonFunctionTables.h"
#include "app/lang/LangText.h"
#include "app/lang/MacroNames.h"
#include "app/mainwnd/FrameLayout.h"
#include "app/mainwnd/pages/ButtonPageIds.h"
#include "app/mainwnd/pages/PageParts.h"
#include "app/store/DeviceDataDB.h"
#include "quorl/controls/button/CHelpButton.h"
#include "quorl/controls/button/CImageButton.h"
#include "quorl/controls/button/MButton2.h"
#include "quorl/controls/combo/MComboBox2.h"
#include "quorl/core/ControlNotify.h"
#include "quorl/device/MouseCtrl.h"
#include "quorl/device/MouseKeyCtrl.h"
#include "quorl/paint/FocusTraversal.h"
#include "quorl/render/TextFormat.h"

using namespace Quorl;
using namespace ButtonPageIds;

namespace {

// The combo box of each kind of fixed function, with its label.
struct KindCombo {
    UINT id;
    UINT label;
    int labelText;
    int32_t kind;
};
// The row order fixes each combo's index in combos_. kMouse to kSystem name the first four rows,
// and the two group combos are used as indices 4 and 5.
constexpr KindCombo kKindCombos[] = {
    {kMouseCombo, kMouseLabel, 105, kMouseFunction},
    {kMediaCombo, kMediaLabel, 116, kMediaFunction},
    {kMacroCombo, kMacroLabel, 125, kMacroFunction},
    {kSystemCombo, kSystemLabel, 126, kSystemFunction},
    {kThreeGroupCombo, kThreeGroupLabel, 140, kThreeGroupFunction},
    {kFiveGroupCombo, kFiveGroupLabel, 150, kFiveGroupFunction},
};
constexpr size_t kMouse = 0, kMedia = 1, kMacro = 2, kSystem = 3;

constexpr PageParts::Title kTitles[] = {
    {kTitle, 100},        {kListTitle, 101},    {kHelp, 168},
    {kKeyLabel, 160},     {kOpenKeyPanel, 11},  {kFireLabel, 161},
    {kOpenFirePanel, 11}, {kDisableLabel, 139}, {kDisable, 139}};
constexpr PageParts::Title kTooltips[] = {{kResetAll, 102}, {kResetButton, 103}};

constexpr ARGB kTitleColour = 0xFFFFFFFF;
constexpr ARGB kLabelColour = 0xFFB8D3EF;
// The key value that PassLeftButtonGuard compares with selectedButton_. The ids after it are title
// and message text pairs for notice_ and confirm.
constexpr int kLeftButton = 0;
constexpr int kLeftButtonTitle = 177, kLeftButtonLocked = 175, kLeftButtonQuestion = 176;
constexpr int kResetTitle = 171, kResetQuestion = 170;

// The left column: the buttons' list; the middle column: the functions. The map and the
// panels lie on the right, over and under the model's picture.
constexpr PageParts::Place kPlaces[] = {
    {kBackground, 0, 0, 530, 655},
    {kCaption, 0, 0, 530, 44},
    {kTitle, 20, 0, 440, 44},
    {kHelp, 460, 12, 480, 32},
    {kListTitle, 15, 52, 195, 82},
    {kResetAll, 215, 57, 235, 77},
    {kFunctionArea, 245, 52, 520, 645},
    {kListArea, 255, 62, 510, 102},
    {kButtonName, 267, 62, 470, 102},
    {kResetButton, 480, 72, 500, 92},
    {kKeyLabel, 260, 470, 375, 500},
    {kOpenKeyPanel, 380, 470, 505, 500},
    {kFireLabel, 260, 510, 375, 540},
    {kOpenFirePanel, 380, 510, 505, 540},
    {kDisableLabel, 260, 550, 375, 580},
    {kDisable, 380, 550, 505, 580},
};
// The columns below the caption, for reading order.
constexpr int kColumnsTop = 44, kFunctionsLeft = 240, kMapLeft = 530;
// Combo rows stack down the middle column. Row i starts at 112 + 58*i: its label spans top to
// top+20 and its combo top+22 to top+52. For row 5 that is 402, with the combo at 424 to 454, just
// above the key label at 470.
constexpr int kComboLeft = 260, kComboRight = 505, kComboTop = 112, kComboPitch = 58;
constexpr int kLabelHeight = 20, kComboGap = 22, kComboHeight = 30;

std::wstring Text(int id) {
    return GetLangText(L"LAN", id);
}

// A nameId of 0 means the description gives the name as text.
std::wstring ButtonName(const DeviceButton& b) {
    return b.nameId != 0 ? Text(b.nameId) : b.nameText;
}

// Item data is each entry's value, so SelectData can find a function by its code.
template <typename Table>
void AddItems(MComboBox& combo, const Table& table) {
    for (const auto& entry : table) {
        combo.AddItem(Text(entry.textId).c_str(), entry.value);
    }
}

// Retitles row by row, so it relies on the rows still being in table order as AddItems left them.
// Selections and item data stay as they are.
template <typename Table>
void RetitleItems(MComboBox& combo, const Table& table) {
    for (size_t i = 0; i < table.size(); ++i) {
        combo.SetItemText(static_cast<int>(i), CString(Text(table[i].textId).c_str()));
    }
}

}  // namespace

ButtonPage::ButtonPage(PageServices services, KeyCapture& capture, Notice notice)
    : services_(std::move(services)), capture_(capture), notice_(std::move(notice)) {}

// Controls are added in this order. The list and the map stay empty until SetButtons.
void ButtonPage::Build(MControl& page) {
    page_ = &page;
    auto add = [&](MControl* control) { return page.AddControl(control); };
    auto imageButton = [&](UINT id, const wchar_t* image, bool help) {
        MButton* b =
            help ? static_cast<MButton*>(new CHelpButton(&page, id, CRect(), L"", TRUE, TRUE))
                 : new CImageButton(&page, id, CRect(), L"", TRUE, TRUE);
        static_cast<MButton*>(add(b))->SetImage(image, 4);
    };
    PageParts::AddPicture(page, kBackground, L"img_area_bkg.png", SHOW_MODE_FRAME);
    PageParts::AddPicture(page, kCaption, L"img_area_caption.png", SHOW_MODE_STRETCH);
    PageParts::AddText(page, kTitle, kTitleColour, DT_LEFT);
    imageButton(kHelp, L"img_help.png", true);
    PageParts::AddText(page, kListTitle, kLabelColour, DT_LEFT);
    imageButton(kResetAll, L"btn_reset.png", false);
    list_ = static_cast<MouseKeyCtrl*>(add(new MouseKeyCtrl(&page, kButtonList, CRect(), TRUE)));
    // Over the model's picture, which the window draws beneath the pages.
    map_ = static_cast<MouseCtrl*>(add(new MouseCtrl(&page, kButtonMap, CRect(), TRUE)));
    map_->SetImage(L"img_key_bkg.png", 4);
    PageParts::AddPicture(page, kFunctionArea, L"img_area_content.png", SHOW_MODE_FRAME);
    PageParts::AddPicture(page, kListArea, L"img_area2.png", SHOW_MODE_FRAME);
    PageParts::AddText(page, kButtonName, kTitleColour, DT_LEFT);
    imageButton(kResetButton, L"btn_reset.png", false);
    BuildChooser(page);
    BuildKeyPanel(page);
    BuildFirePanel(page);
    ApplyTexts();
}

// Each kKindCombos row gets a label and a combo, kept at the same index in combos_. The macro
// combo is left empty here; FillMacros fills it from the store.
void ButtonPage::BuildChooser(MControl& page) {
    for (size_t i = 0; i < combos_.size(); ++i) {
        PageParts::AddText(page, kKindCombos[i].label, kLabelColour, DT_LEFT);
        auto* combo = static_cast<MComboBox2*>(
            page.AddControl(new MComboBox2(&page, kKindCombos[i].id, CRect(), TRUE, TRUE)));
        combo->SetImage(L"img_combobox2.png", 4);
        combo->SetLabelledBy(kKindCombos[i].label);
        combos_[i] = combo;
    }
    FillCombos();
    auto toggle = [&](UINT id) {
        auto* b =
            static_cast<MButton2*>(page.AddControl(new MButton2(&page, id, CRect(), TRUE, TRUE)));
        b->SetImage(L"img_button2.png", 4);
        return b;
    };
    PageParts::AddText(page, kKeyLabel, kLabelColour, DT_LEFT);
    openKey_ = toggle(kOpenKeyPanel);
    PageParts::AddText(page, kFireLabel, kLabelColour, DT_LEFT);
    openFire_ = toggle(kOpenFirePanel);
    PageParts::AddText(page, kDisableLabel, kLabelColour, DT_LEFT);
    disable_ = toggle(kDisable);
}

// Index kMacro is skipped: macros come from the store, not from a fixed table.
void ButtonPage::FillCombos() {
    AddItems(*combos_[kMouse], kMouseCodes);
    AddItems(*combos_[kMedia], kMediaCodes);
    AddItems(*combos_[kSystem], kSystemCodes);
    AddItems(*combos_[4], kThreeGroupCodes);
    AddItems(*combos_[5], kFiveGroupCodes);
}

// Texts are replaced in place rather than the boxes being refilled. The closing Fill reselects the
// first button.
void ButtonPage::ApplyTexts() {
    if (!page_) {
        return;
    }
    PageParts::ApplyTitles(*page_, kTitles);
    for (const PageParts::Title& t : kTooltips) {
        page_->GetControl(t.id)->SetTooltip(Text(t.text).c_str());
    }
    for (const KindCombo& c : kKindCombos) {
        static_cast<MControlFont*>(page_->GetControl(c.label))->SetTitle(Text(c.labelText).c_str());
    }
    RetitleItems(*combos_[kMouse], kMouseCodes);
    RetitleItems(*combos_[kMedia], kMediaCodes);
    RetitleItems(*combos_[kSystem], kSystemCodes);
    RetitleItems(*combos_[4], kThreeGroupCodes);
    RetitleItems(*combos_[5], kFiveGroupCodes);
    ApplyPanelTexts();
    for (size_t i = 0; i < buttons_.size(); ++i) {
        const CString name(ButtonName(buttons_[i]).c_str());
        map_->SetItemText(static_cast<int>(i), name);
        list_->SetItemText(static_cast<int>(i), name);
    }
    // The descriptions and the selected button's name in the new language.
    Fill();
}

void ButtonPage::Layout(CRect client, float s) {
    if (!page_) {
        return;
    }
    PageParts::PlaceControls(*page_, client, s, kPlaces);
    for (size_t i = 0; i < combos_.size(); ++i) {
        const int top = kComboTop + kComboPitch * static_cast<int>(i);
        page_->GetControl(kKindCombos[i].label)
            ->SetRect(
                PageParts::PageRect(client, s, kComboLeft, top, kComboRight, top + kLabelHeight));
        combos_[i]->SetRect(PageParts::PageRect(client, s, kComboLeft, top + kComboGap, kComboRight,
                                                top + kComboGap + kComboHeight));
        combos_[i]->SetFont(L"Arial", Scaled(s, 12), 0);
        static_cast<MControlFont*>(page_->GetControl(kKindCombos[i].label))
            ->SetFontWidth(Scaled(s, 12));
    }
    // The button list and the map where the model descriptions' coordinates expect them.
    const int rows = list_->GetItemCount();
    // The list height follows the item count at layout time, rows times rowHeight, so a list laid
    // out before SetButtons has no height.
    const int rowHeight = 6 + Scaled(s, MouseKeyCtrl::kRowHeight);
    const int listLeft = client.left + kPageLeft + Scaled(s, 15);
    const int listTop = client.top + kPageTop + Scaled(s, 50) + Scaled(s, 36);
    list_->SetRect(CRect(listLeft, listTop, listLeft + Scaled(s, 220), listTop + rows * rowHeight));
    list_->SetScaleValue(s);
    list_->SetFontWidth(Scaled(s, 12));
    // The map is anchored to the client's right edge and vertical middle: its left edge is 580
    // scaled units in from the right, its top 260 scaled units above the middle, and it is 600 by
    // 360 scaled.
    const int mapLeft = client.right - Scaled(s, 580);
    const int mapTop = client.top + (client.bottom - client.top) / 2 - Scaled(s, 260);
    map_->SetRect(CRect(mapLeft, mapTop, mapLeft + Scaled(s, 600), mapTop + Scaled(s, 360)));
    map_->SetScaleValue(s);
    map_->SetFontWidth(Scaled(s, 12));
    // Read column by column under the caption: the list, the functions, then the map with its
    // panels (the map may reach above the columns' top on a small window).
    FocusTraversal::SetReadingRects(
        page_, {PageParts::PageRect(client, s, 0, kColumnsTop, kFunctionsLeft, 655),
                PageParts::PageRect(client, s, kFunctionsLeft, kColumnsTop, kMapLeft, 655),
                PageParts::PageRect(client, s, kMapLeft, kColumnsTop, 1120, 655)});
    static_cast<MControlFont*>(page_->GetControl(kTitle))->SetFontWidth(Scaled(s, 16));
    for (UINT id : {kListTitle, kButtonName}) {
        static_cast<MControlFont*>(page_->GetControl(id))->SetFontWidth(Scaled(s, 14));
    }
    for (UINT id : {kKeyLabel, kFireLabel, kDisableLabel}) {
        static_cast<MControlFont*>(page_->GetControl(id))->SetFontWidth(Scaled(s, 12));
    }
    for (MButton2* b : {openKey_, openFire_, disable_}) {
        b->SetFont(L"Arial", Scaled(s, 12), 0);
    }
    LayoutPanels(client, s);
}

// ---- the buttons and their functions ----

void ButtonPage::SetButtons(const std::vector<DeviceButton>& buttons) {
    // Kept even before Build, so Defaults and Indices work. The controls are filled only once
    // page_ exists.
    buttons_ = buttons;
    if (!page_) {
        return;
    }
    map_->DeleteAllItems();
    list_->DeleteAllItems();
    for (const DeviceButton& b : buttons_) {
        const CString name(ButtonName(b).c_str());
        // Map items carry the key value, direction and two points from the description. List rows
        // start with an empty description, which Fill then sets.
        map_->AddItem(name, b.keyValue, b.direction, CPoint(b.point1.x, b.point1.y),
                      CPoint(b.point2.x, b.point2.y));
        list_->AddItem(name, CString(L""), b.keyValue);
    }
    Fill();
}

// One default for each button in model order, with the description by text id or as literal text.
std::vector<ButtonDefault> ButtonPage::Defaults() const {
    std::vector<ButtonDefault> defaults;
    for (const DeviceButton& b : buttons_) {
        defaults.push_back({b.keyValue, b.funcType, b.funcValue,
                            b.funcDescId != 0 ? Text(b.funcDescId) : b.funcDescText});
    }
    return defaults;
}

// The key values in model order, passed to every store write.
ButtonIndexList ButtonPage::Indices() const {
    ButtonIndexList indices;
    for (const DeviceButton& b : buttons_) {
        indices.push_back(b.keyValue);
    }
    return indices;
}

void ButtonPage::Fill() {
    if (!page_) {
        return;
    }
    ShowDescriptions();
    FillMacros();
    SelectItem(0);
}

// Like Fill, but keeps the selected button instead of going back to the first.
void ButtonPage::RefreshMacros() {
    if (!page_) {
        return;
    }
    ShowDescriptions();
    FillMacros();
    ShowButtonFunction();
}

// Combines the profile's stored assignments with the defaults, using the language lookup and the
// macro-name localiser, and sets each result's description by its index.
void ButtonPage::ShowDescriptions() {
    const std::vector<ButtonValue> values =
        ReadButtonValues(services_.store, services_.profile(), Defaults(), Text,
                         [](const std::wstring& name) { return LocaliseMacroName(name); });
    for (const ButtonValue& v : values) {
        list_->SetItemKeyDesc(v.index, CString(v.text.c_str()));
    }
}

// Rebuilt from the store each time with macro_id as item data, so a stored macro is found by id.
void ButtonPage::FillMacros() {
    MComboBox2& combo = *combos_[kMacro];
    combo.DelAllItems();
    MacroList macros;
    services_.store.ListMacros(macros);
    for (const auto& macro : macros) {
        combo.AddItem(LocaliseMacroName(macro->name).c_str(), macro->macro_id);
    }
}

// An index past the last row becomes -1. With no selection selectedButton_ becomes 0 and the name
// title gets the list's text for item -1.
void ButtonPage::SelectItem(int item) {
    if (item >= list_->GetItemCount()) {
        item = -1;  // no buttons: nothing selected
    }
    map_->SetSelectItem(item);
    list_->SetSelectItem(item);
    selectedButton_ = item >= 0 ? list_->GetItemKeyValue(item) : 0;
    static_cast<MControlFont*>(page_->GetControl(kButtonName))
        ->SetTitle(list_->GetItemKeyName(item).GetString());
    ShowButtonFunction();
}

void ButtonPage::CheckOnly(MButton2& button) {
    // A button checked unchecks only the other buttons of its group; the combos are ours.
    for (MComboBox2* combo : combos_) {
        combo->SetControlCheck(FALSE);
    }
    // Checks the toggle after the combos are cleared.
    button.SetCheck(TRUE);
}

// Returns nullptr for kinds with no combo, such as key, fire and disable, which the callers then
// handle themselves.
MComboBox2* ButtonPage::ComboOfKind(int32_t kind) {
    for (size_t i = 0; i < combos_.size(); ++i) {
        if (kKindCombos[i].kind == kind) {
            return combos_[i];
        }
    }
    return nullptr;
}

// Hides and resets the panels, checks the mouse combo and puts every combo on a fixed row. The
// default function then overrides that, and a stored record overrides both, so a button with
// nothing stored shows its default.
void ButtonPage::ShowButtonFunction() {
    HidePanels();
    ResetPanels();
    combos_[kMouse]->SetControlCheck(TRUE);
    combos_[kMouse]->ResetGroupCheck();
    combos_[kMouse]->SetCurSel(0);
    combos_[kMedia]->SetCurSel(3);
    combos_[kMacro]->SetCurSel(combos_[kMacro]->GetItemCount() > 0 ? 0 : -1);
    combos_[kSystem]->SetCurSel(2);
    // The groups' boxes are not left empty.
    combos_[4]->SetCurSel(0);
    combos_[5]->SetCurSel(0);
    ShowDefaultFunction();
    ButtonAssignment record;
    if (services_.store.GetButtonAssignment(services_.profile(), selectedButton_, record)) {
        ShowStoredFunction(record);
    }
}

void ButtonPage::ShowDefaultFunction() {
    const ButtonFunction function = DefaultButtonFunction(selectedButton_);
    if (MComboBox2* combo = ComboOfKind(function.kind)) {
        combo->SetCheck(TRUE);
        combo->SelectData(function.value);
    }
}

// Puts the mouse combo back on row 0 in case the default function chose another row there.
void ButtonPage::ShowStoredFunction(const ButtonAssignment& record) {
    combos_[kMouse]->SetCurSel(0);
    if (MComboBox2* combo = ComboOfKind(record.macro_type)) {
        combo->SetCheck(TRUE);
        if (!combo->SelectData(record.macro_value)) {
            // The stored macro id is no longer in the box.
            combo->SetCurSel(-1);  // a macro that is gone
        }
        return;
    }
    // The kinds without a combo are shown through their panel or the disable toggle.
    switch (record.macro_type) {
        case kKeyFunction:
            ShowStoredKey(record);
            break;
        case kFireKeyFunction:
            ShowStoredFire(record);
            break;
        case kButton85Function:
            CheckOnly(*disable_);
            break;
        default:
            break;
    }
}

// ---- choosing ----

bool ButtonPage::PassLeftButtonGuard(bool restoreOnCancel) {
    // Only the left button is guarded. When it is locked, the stored function is shown again and a
    // notice explains, with no question asked. Otherwise the user must confirm, and a refusal
    // restores the stored function only when restoreOnCancel is set.
    if (selectedButton_ != kLeftButton) {
        return true;
    }
    if (IsLeftButtonLocked(services_.store, services_.profile())) {
        ShowButtonFunction();
        notice_(kLeftButtonTitle, kLeftButtonLocked);
        return false;
    }
    if (!services_.confirm(kLeftButtonTitle, kLeftButtonQuestion)) {
        if (restoreOnCancel) {
            ShowButtonFunction();
        }
        return false;
    }
    return true;
}

// When the queue refuses the result, the descriptions are left as they were.
bool ButtonPage::Run(const PageResult& result) {
    if (!services_.Queue(result, "button page")) {
        return false;
    }
    ShowDescriptions();
    return true;
}

// A refusal from a panel leaves the controls alone, so the panel keeps what was entered. Any other
// outcome shows what the store holds.
void ButtonPage::Assign(const ButtonFunctionChoice& choice, bool fromPanel) {
    const bool stored = Run(SetButtonFunction(services_.store, services_.profile(), selectedButton_,
                                              choice, Text, Indices()));
    // What the store holds now, or still holds after a refusal.
    if (stored || !fromPanel) {
        ShowButtonFunction();
    }
}

// Finds the kKindCombos row of the clicked id. A combo with nothing chosen just shows the stored
// function again. Macros are assigned by id, the other kinds as fixed functions of their kind.
void ButtonPage::OnCombo(UINT id) {
    if (!PassLeftButtonGuard(true)) {
        return;
    }
    HidePanels();
    for (size_t i = 0; i < combos_.size(); ++i) {
        if (kKindCombos[i].id != id) {
            continue;
        }
        MComboBox2& combo = *combos_[i];
        if (combo.GetCurSel() < 0) {
            ShowButtonFunction();
            return;
        }
        const int32_t value = static_cast<int32_t>(combo.GetCurData());
        const int32_t kind = kKindCombos[i].kind;
        Assign(kind == kMacroFunction ? MacroFunction(value) : FixedFunction(kind, value));
    }
}

// The function is shown again even when the queue refuses, so the controls match the store.
void ButtonPage::ResetSelected() {
    if (!services_.confirm(kResetTitle, kResetQuestion)) {
        return;
    }
    Run(ResetButton(services_.store, services_.profile(), selectedButton_, Indices()));
    ShowButtonFunction();
}

// Fill runs only on success, and it reselects the first button.
void ButtonPage::ResetAll() {
    if (!services_.confirm(kResetTitle, kResetQuestion)) {
        return;
    }
    if (Run(ResetAllButtons(services_.store, services_.profile()))) {
        Fill();
    }
}

// The panels get the first chance at every notification. After that only clicks are handled, and
// for the list and the map wParam is the row, checked against the item count.
LRESULT ButtonPage::OnNotify(UINT id, UINT code, UINT wParam, LONG) {
    if (!page_) {
        return 0;
    }
    if (PanelNotify(id, code)) {
        return 0;
    }
    if (code != NOTIFY_CLICKED) {
        return 0;
    }
    switch (id) {
        case kButtonList:
        case kButtonMap:
            if (static_cast<int>(wParam) >= 0 && static_cast<int>(wParam) < list_->GetItemCount()) {
                SelectItem(static_cast<int>(wParam));
            }
            break;
        case kMouseCombo:
        case kMediaCombo:
        case kMacroCombo:
        case kSystemCombo:
        case kThreeGroupCombo:
        case kFiveGroupCombo:
            OnCombo(id);
            break;
        case kDisable:
            // A cancelled guard shows the stored function again, not the button as chosen.
            if (PassLeftButtonGuard(true)) {
                HidePanels();
                // Disabling is stored as the kButton85Function kind with value 1.
                Assign(FixedFunction(kButton85Function, 1));
            }
            break;
        case kResetButton:
            ResetSelected();
            break;
        case kResetAll:
            ResetAll();
            break;
        default:
            break;
    }
    return 0;
}
