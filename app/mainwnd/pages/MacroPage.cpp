/*
 * Builds and runs the macro page: a list of stored macros, the steps of the one on show, its delay
 * and play modes, and a step editor. Build creates every control once, and the other entry points
 * return early while page_ is still null; Layout then places the controls from a fixed design-size
 * table scaled by s. OnNotify receives the page's notifications, ends any recording first and
 * passes each one to the list, mode, menu or editor handlers. Changes go to the store through
 * operation helpers whose PageResult is handed to services_.Queue; on success the list is reread
 * and window_.macrosChanged is called, and on failure the stored state is shown again. selected_
 * holds the id of the macro on show, 0 for none, and menuMacro_ holds the macro a popup menu was
 * opened for.
 */
#include "app/mainwnd/pages/MacroPage.h"

#include <algorithm>
#include <cwchar>
#include <utility>

#include "app/lang/LangText.h"
#include "app/lang/MacroNames.h"
#include "app/lang/TextFormat.h"
#include "app/mainwnd/FrameLayout.h"
#include "app/mainwnd/MainWindowIds.h"
#include "app/mainwnd/pages/CaptureField.h"
#include "app/mainwnd/pages/MacroPageIds.h"
#include "app/mainwnd/pages/PageParts.h"
#include "app/operations/ButtonSettings.h"
#include "app/operations/MacroEdits.h"
#include "app/operations/MacroRecords.h"
#include "app/operations/NameText.h"
#include "app/store/DeviceDataDB.h"
#include "quorl/controls/button/CIconButton.h"
#include "quorl/controls/button/CRadioButton.h"
#include "quorl/controls/combo/MComboBox.h"
#include "quorl/controls/edit/MEdit.h"
#include "quorl/controls/text/CArea.h"
#include "quorl/core/ControlNotify.h"
#include "quorl/device/CRecordList.h"
#include "quorl/device/MacroList.h"
#include "quorl/paint/FocusTraversal.h"
#include "quorl/platform/Platform.h"
#include "quorl/render/TextFormat.h"
#include "quorl/window/MenuWnd.h"

using namespace Quorl;
using namespace MacroPageIds;

namespace {

constexpr ARGB kTitleColour = 0xFFFFFFFF;
constexpr ARGB kLabelColour = 0xFFB8D3EF;
constexpr COLORREF kFrameColour = RGB(33, 45, 59);
// Text ids, looked up through Text in the page's language table.
constexpr int kCopyWordText = 31;
constexpr int kCustomWordText = 351;
constexpr int kNameTooLongText = 619;
constexpr int kMacroMenuName = 730;
constexpr int kStepDownName = 760;
constexpr int kStepUpName = 761;
// Put into the fixed-delay field whenever fixed delays are chosen, and used by SaveModes when the
// field holds no number.
constexpr int kDefaultFixedDelay = 10;

// Text id for each control's title, applied by ApplyTitles on every ApplyTexts call;
// kPlayTitleTwin deliberately shares kPlayTitle's text.
constexpr PageParts::Title kTitles[] = {
    {kTitle, 350},           {kListTitle, 352},      {kItemsTitle, 355},  {kNew, 353},
    {kImport, 26},           {kExport, 27},          {kFirstColumn, 388}, {kFirstColumn + 1, 389},
    {kFirstColumn + 2, 390}, {kInsert, 39},          {kDeleteItem, 357},  {kDelayTitle, 360},
    {kNoDelays, 361},        {kRecordedDelays, 362}, {kFixedDelay, 363},  {kPlayTitle, 364},
    {kPlayTitleTwin, 364},   {kPlayWhileHeld, 365},  {kPlayToggle, 366},  {kPlayTimes, 367},
    {kEditorClear, 392},
};

// Links each field or list to the control whose text names it.
constexpr PageParts::Label kLabels[] = {{kMacros, kListTitle},
                                        {kItems, kItemsTitle},
                                        {kFixedDelayField, kFixedDelay},
                                        {kRepeatField, kPlayTimes}};

// Rectangles as left, top, right, bottom on a 1120 by 655 design page; PlaceControls scales them
// by s. Frames share their list's rectangle and are added first so they draw behind it, and the
// editor field and combo box share one rectangle.
constexpr PageParts::Place kPlaces[] = {
    {kBackground, 0, 0, 1120, 655},
    {kCaption, 0, 0, 1120, 44},
    {kTitle, 20, 0, 520, 44},
    {kListArea, 20, 64, 330, 635},
    {kListTitle, 40, 74, 310, 104},
    {kListFrame, 30, 110, 320, 500},
    {kMacros, 30, 110, 320, 500},
    {kNew, 40, 515, 310, 547},
    {kImport, 40, 565, 170, 597},
    {kExport, 180, 565, 310, 597},
    {kItemsArea, 340, 64, 820, 635},
    {kItemsTitle, 360, 74, 800, 104},
    {kColumnFrame, 350, 110, 810, 140},
    {kFirstColumn, 362, 110, 420, 140},
    {kFirstColumn + 1, 430, 110, 690, 140},
    {kFirstColumn + 2, 700, 110, 800, 140},
    {kItemsFrame, 350, 140, 810, 525},
    {kItems, 350, 140, 810, 525},
    {kInsert, 360, 540, 480, 572},
    {kDeleteItem, 490, 540, 610, 572},
    {kMoveUp, 700, 544, 730, 568},
    {kMoveDown, 750, 544, 780, 568},
    {kRecord, 360, 585, 800, 620},
    {kModesArea, 840, 64, 1100, 395},
    {kDelayTitle, 860, 74, 1080, 104},
    {kNoDelays, 860, 108, 1090, 133},
    {kRecordedDelays, 860, 136, 1090, 161},
    {kFixedDelay, 860, 164, 1090, 189},
    {kFixedDelayField, 890, 194, 1000, 222},
    {kModesFrame, 855, 230, 1085, 231},
    {kPlayTitle, 860, 236, 1080, 266},
    {kPlayWhileHeld, 860, 270, 1090, 295},
    {kPlayToggle, 860, 298, 1090, 323},
    {kPlayTimes, 860, 326, 1090, 351},
    {kRepeatField, 890, 356, 1000, 384},
    {kEditorArea, 840, 410, 1100, 635},
    {kEditorTitle, 860, 420, 1080, 450},
    {kEditorLabel, 860, 455, 1080, 480},
    {kEditorField, 860, 485, 1000, 515},
    {kEditorButton, 860, 485, 1000, 515},
    {kEditorClear, 1010, 485, 1085, 515},
};

// A radio's index here is the stored delay mode: 0 no delays, 1 recorded delays, 2 fixed delay;
// ShowMacro and SaveModes both rely on this order.
constexpr UINT kDelayIds[] = {kNoDelays, kRecordedDelays, kFixedDelay};
// Play modes by radio: 163 → 1, 164 → 2, 165 → 0.
constexpr UINT kPlayIds[] = {kPlayTimes, kPlayWhileHeld, kPlayToggle};

// All page texts come from the "LAN" table by numeric id.
std::wstring Text(int id) {
    return GetLangText(L"LAN", id);
}

}  // namespace

MacroPage::MacroPage(PageServices services, KeyCapture& capture, MacroPageWindow window)
    : services_(std::move(services)), capture_(capture), window_(std::move(window)) {}

// The page owns the last popup menu; OpenMenu replaces it each time, so at most one is held at
// once.
MacroPage::~MacroPage() {
    delete menu_;
}

// Returns null before Build has run.
MControl* MacroPage::Control(UINT id) const {
    return page_ ? page_->GetControl(id) : nullptr;
}

// Controls are created with empty rectangles and get their positions only in Layout. The pointers
// kept in members (macros_, items_, delayModes_ and so on) are used later without null checks, so
// Build must run before any other method that gets past the page_ check.
void MacroPage::Build(MControl& page) {
    page_ = &page;
    auto add = [&](MControl* control) { return page.AddControl(control); };
    auto picture = [&](UINT id, const wchar_t* image, enumShowMode mode) {
        PageParts::AddPicture(page, id, image, mode);
    };
    auto text = [&](UINT id, ARGB colour) { PageParts::AddText(page, id, colour, DT_LEFT); };
    auto frame = [&](UINT id) {
        // A tinted area drawn under the list that shares its rectangle.
        auto* area = static_cast<CArea*>(add(new CArea(&page, id, CRect(), TRUE, TRUE)));
        area->SetTransparent(40, 40, kFrameColour);
    };
    auto button = [&](UINT id, const wchar_t* image) {
        auto* b = static_cast<MButton*>(add(new MButton(&page, id, CRect(), L"", TRUE, TRUE)));
        b->SetImage(image, 4);
        return b;
    };
    // Radios with the same group name form one set, so the delay and play radios are checked
    // independently of each other.
    auto radio = [&](UINT id, const wchar_t* group) {
        auto* r =
            static_cast<CRadioButton*>(add(new CRadioButton(&page, id, CRect(), L"", TRUE, TRUE)));
        r->SetImage(L"btn_radiobox.png", 8);
        r->SetTextColor(Color(kLabelColour));
        r->SetGroupName(group);
        return r;
    };
    auto field = [&](UINT id) {
        auto* e = static_cast<MEdit*>(add(new MEdit(&page, id, CRect(), L"", TRUE, TRUE)));
        e->SetImage(L"img_edit.png", 4);
        e->SetTextColor(Color(kTitleColour));
        return e;
    };

    picture(kBackground, L"img_area_bkg.png", SHOW_MODE_FRAME);
    picture(kCaption, L"img_area_caption.png", SHOW_MODE_STRETCH);
    text(kTitle, kTitleColour);

    picture(kListArea, L"img_area_content.png", SHOW_MODE_FRAME);
    text(kListTitle, kLabelColour);
    frame(kListFrame);
    // The edit-icon button on each row raises NOTIFY_EDITICON, which opens the copy and delete
    // menu, and editing a name ends with NOTIFY_EDITEND.
    macros_ =
        static_cast<Quorl::MacroList*>(add(new Quorl::MacroList(&page, kMacros, CRect(), TRUE)));
    macros_->SetImage(L"btn_more.png", 4);
    macros_->EnableShowEdit(TRUE);
    button(kNew, L"img_button.png");
    button(kImport, L"img_button.png");
    button(kExport, L"img_button.png");

    picture(kItemsArea, L"img_area_content.png", SHOW_MODE_FRAME);
    text(kItemsTitle, kLabelColour);
    frame(kColumnFrame);
    for (UINT id = kFirstColumn; id < kFirstColumn + 3; ++id) {
        text(id, kLabelColour);
    }
    frame(kItemsFrame);
    items_ = static_cast<CRecordList*>(add(new CRecordList(&page, kItems, CRect(), TRUE)));
    items_->SetImage(L"icon\\icon_record.png", 6);
    items_->SetMoreImage(L"btn_more.png", 4);
    // Screen readers get a row name built from the step text and the localised down and up words.
    items_->SetAccessibleRowName([](const std::wstring& text) {
        return MacroStepName(text, Text(kStepDownName), Text(kStepUpName));
    });
    button(kInsert, L"img_button.png");
    button(kDeleteItem, L"img_button.png");
    button(kMoveUp, L"img_recorditem_up.png");
    button(kMoveDown, L"img_recorditem_down.png");
    record_ =
        static_cast<CIconButton*>(add(new CIconButton(&page, kRecord, CRect(), L"", TRUE, TRUE)));
    record_->SetImage(L"img_button.png", 4);

    picture(kModesArea, L"img_area_content.png", SHOW_MODE_FRAME);
    text(kDelayTitle, kLabelColour);
    for (UINT id : kDelayIds) {
        // delayModes_[i] pairs with kDelayIds[i]; the same holds for playModes_ and kPlayIds.
        delayModes_.push_back(radio(id, L"IDC_MACRO_STC_DELAYSET"));
    }
    fixedDelay_ = field(kFixedDelayField);
    fixedDelay_->SetNumberOnly(TRUE);
    // At most five digits; SaveModes still clamps the value to 1..kMaxFixedDelayMs.
    fixedDelay_->SetLimitText(5);
    frame(kModesFrame);
    text(kPlayTitle, kLabelColour);
    // The play modes' second title has no place of its own on the page: 161 is the one shown.
    text(kPlayTitleTwin, kLabelColour);
    Control(kPlayTitleTwin)->SetVisible(FALSE);
    for (UINT id : kPlayIds) {
        playModes_.push_back(radio(id, L"IDC_MACRO_RADIO_LOOP1"));
    }
    repeat_ = field(kRepeatField);
    repeat_->SetNumberOnly(TRUE);
    // At most three digits, clamped to 1..kMaxPlayTimes when saved.
    repeat_->SetLimitText(3);

    picture(kEditorArea, L"img_area2.png", SHOW_MODE_FRAME);
    text(kEditorTitle, kLabelColour);
    text(kEditorLabel, kLabelColour);
    editorField_ = static_cast<CaptureField*>(add(new CaptureField(&page, kEditorField)));
    editorField_->SetImage(L"img_edit.png", 4);
    editorField_->SetTextColor(Color(kTitleColour));
    editorButton_ =
        static_cast<MComboBox*>(add(new MComboBox(&page, kEditorButton, CRect(), TRUE, TRUE)));
    editorButton_->SetImage(L"img_combobox.png", 4);
    button(kEditorClear, L"img_button.png");

    PageParts::LinkLabels(page, kLabels);
    // Read box by box: the macro list's column, the steps', then the modes and the editor.
    FocusTraversal::SetReadingAreas(&page, {kListArea, kItemsArea, kModesArea, kEditorArea});
    // Texts first, then the record button, then the store's macros, so the page opens with the
    // first macro already shown.
    ApplyTexts();
    ShowRecordButton();
    Fill();
}

void MacroPage::ApplyTexts() {
    if (!page_) {
        return;
    }
    PageParts::ApplyTitles(*page_, kTitles);
    // The mouse buttons by their entry's data: 1 LB, 3 RB, 2 MB, 5 Forward, 6 Backward.
    const int chosen = editorButton_->GetCurSel();
    editorButton_->DelAllItems();
    const std::pair<int, LONG> entries[] = {{106, 1}, {107, 3}, {108, 2}, {109, 5}, {110, 6}};
    for (const auto& [text, data] : entries) {
        editorButton_->AddItem(Text(text).c_str(), data);
    }
    editorButton_->SetCurSel(chosen);
    ShowRecordButton();
    // editorKind_ 0 means no step is being edited, and the editor title is then left as it is.
    if (editorKind_ != 0) {
        const int title = editorKind_ == MacroItem::kDelay     ? 395
                          : editorKind_ == MacroItem::kKeyDown ? 394
                                                               : 393;
        static_cast<MControlFont*>(Control(kEditorTitle))->SetTitle(Text(title).c_str());
    }
    // Default names are shown in the language's own words.
    for (int row = 0; row < macros_->GetItemCount(); ++row) {
        MacroInfo macro;
        if (services_.store.GetMacro(static_cast<int>(macros_->GetItemData(row)), macro)) {
            macros_->ModifyItemString(row, LocaliseMacroListName(macro.name).c_str());
        }
    }
}

// s is the scale factor from design units to pixels; fonts are 16 for the page title, 14 for box
// titles and 13 for everything else.
void MacroPage::Layout(CRect client, float s) {
    if (!page_) {
        return;
    }
    PageParts::PlaceControls(*page_, client, s, kPlaces);
    static_cast<MControlFont*>(Control(kTitle))->SetFontWidth(Scaled(s, 16));
    for (UINT id :
         {kListTitle, kItemsTitle, kDelayTitle, kPlayTitle, kPlayTitleTwin, kEditorTitle}) {
        static_cast<MControlFont*>(Control(id))->SetFontWidth(Scaled(s, 14));
    }
    for (UINT id : {kFirstColumn, kFirstColumn + 1, kFirstColumn + 2, kEditorLabel, kNew, kImport,
                    kExport, kInsert, kDeleteItem, kRecord, kEditorClear, kNoDelays,
                    kRecordedDelays, kFixedDelay, kPlayWhileHeld, kPlayToggle, kPlayTimes}) {
        static_cast<MControlFont*>(Control(id))->SetFontWidth(Scaled(s, 13));
    }
    for (MControlFont* f :
         {static_cast<MControlFont*>(macros_), static_cast<MControlFont*>(items_)}) {
        f->SetFont(L"Arial", Scaled(s, 13), 0);
    }
    for (MEdit* e : {fixedDelay_, repeat_, static_cast<MEdit*>(editorField_)}) {
        e->SetFont(L"Arial", Scaled(s, 13), 0);
    }
    editorButton_->SetFont(L"Arial", Scaled(s, 13), 0);
    macros_->SetScaleValue(s);
    items_->SetScaleValue(s);
    // The record button's icon sits left of its text.
    const CRect r = record_->GetRect();
    const int h = r.Height(), icon = Scaled(s, 16);
    record_->SetTextRect(CRect(0, 0, r.Width(), h),
                         CRect(r.Width() / 2 - Scaled(s, 60), (h - icon) / 2,
                               r.Width() / 2 - Scaled(s, 60) + icon, (h + icon) / 2));
}

// ---- filling ----

void MacroPage::Fill() {
    // selected_ is reset to 0 so that ListMacros always calls ShowMacro, even when the first row
    // holds the macro that was on show.
    if (!page_) {
        return;
    }
    StopRecording();
    items_->DeleteAllItems();
    selected_ = 0;
    ListMacros(0);
}

// Rebuilds the list from the store, selects the row holding macroId, or the first row when it is
// missing, or none when the list is empty. Example: selected_ 7 and macroId 7 still stored means
// the list is rebuilt but the steps and editor stay; macroId 9 gone means row 0 is selected and
// shown.
void MacroPage::ListMacros(int macroId) {
    ::MacroList macros;
    ReadMacros(services_.store, macros);
    macros_->DeleteAllItems();
    int row = -1;
    for (const auto& m : macros) {
        const int added =
            macros_->AddString(LocaliseMacroListName(m->name).c_str(), m->macro_id, 0);
        if (m->macro_id == macroId) {
            row = added;
        }
    }
    if (row < 0 && !macros.empty()) {
        row = 0;
    }
    macros_->SetCurSel(row);
    const int shown = row < 0 ? 0 : static_cast<int>(macros_->GetItemData(row));
    // The macro on show keeps its steps and editor.
    if (shown == 0 || shown != selected_) {
        ShowMacro(shown);
    }
}

// Both fields are disabled first and then enabled only for the mode that uses them. Stored modes
// are clamped to 0..2, so a play_type of 5 is shown as 2, the toggle radio.
void MacroPage::ShowMacro(int macroId) {
    if (Recording()) {
        StopRecording();  // into the macro it was recording
    }
    HideEditor();
    fixedDelay_->SetEnabled(FALSE);
    repeat_->SetEnabled(FALSE);
    MacroValues macro;
    // Ids of 0 or below, and macros the store cannot read, leave the page with no macro on show.
    if (macroId <= 0 || !ReadMacro(services_.store, macroId, macro)) {
        // No macro: the modes a new one gets, recorded delays and a set number of times.
        selected_ = 0;
        items_->DeleteAllItems();
        for (int i = 0; i < 3; ++i) {
            delayModes_[i]->SetControlCheck(kDelayIds[i] == kRecordedDelays);
            playModes_[i]->SetControlCheck(kPlayIds[i] == kPlayTimes);
        }
        fixedDelay_->SetTitle(L"");
        repeat_->SetTitle(L"");
        return;
    }
    selected_ = macroId;
    const MacroInfo& info = macro.info;
    const int delayMode = std::clamp(info.delay_type, 0, 2);
    for (int i = 0; i < 3; ++i) {
        delayModes_[i]->SetControlCheck(i == delayMode);
    }
    // The delay time is shown only in fixed-delay mode, and the play count only in mode 0 (a set
    // number of times).
    fixedDelay_->SetTitle(delayMode == 2 ? std::to_wstring(info.delay_time).c_str() : L"");
    fixedDelay_->SetEnabled(delayMode == 2);
    const int playMode = std::clamp(info.play_type, 0, 2);
    for (int i = 0; i < 3; ++i) {
        playModes_[i]->SetControlCheck(i == playMode);
    }
    repeat_->SetTitle(playMode == 0 ? std::to_wstring(info.play_times).c_str() : L"");
    repeat_->SetEnabled(playMode == 0);
    std::vector<MacroEvent> items;
    for (const auto& e : macro.items) {
        items.push_back(*e);
    }
    ShowItems(items);
}

// ---- notifications ----

LRESULT MacroPage::OnNotify(UINT id, UINT code, UINT wParam, LONG lParam) {
    // Before Build there are no controls, and every notification is ignored.
    if (!page_) {
        return 0;
    }
    // Anything else done while recording ends it first, so the steps it changes are stored.
    if (Recording() && id != kRecord) {
        StopRecording();
    }
    // Menu messages carry the chosen item in lParam; the controls listed here have their own
    // codes, and every other id falls through to the click handling below.
    switch (id) {
        case MainWindow::kMsgMacroMenu:
            OnMacroMenu(lParam);
            return 0;
        case MainWindow::kMsgMacroInsertMenu:
            Insert(lParam);
            return 0;
        case MainWindow::kMsgMacroItemMenu:
            OnItemMenu(lParam);
            return 0;
        case kMacros:
            if (code == NOTIFY_CLICKED) {
                const int macroId = static_cast<int>(macros_->GetCurData());
                // Clicking the row already on show changes nothing, so an open editor is not
                // reset.
                if (macroId != selected_) {
                    ShowMacro(macroId);
                }
            } else if (code == NOTIFY_EDITICON) {
                OpenMacroMenu();
            } else if (code == NOTIFY_EDITEND) {
                OnRenamed(lParam);
            }
            return 0;
        case kItems:
            if (code == NOTIFY_CLICKED) {
                OpenEditor(items_->GetCurSel());
            } else if (code == NOTIFY_EDITICON) {
                OpenItemMenu();
            }
            return 0;
        case kFixedDelayField:
        case kRepeatField:
            if (code == NOTIFY_EDITEND) {
                SaveModes();
            }
            return 0;
        case kEditorField:
            OnEditorField(code);
            return 0;
        case kEditorButton:
            OnEditorButton();
            return 0;
        default:
            break;
    }
    // Every remaining control reacts only to clicks.
    if (code != NOTIFY_CLICKED) {
        return 0;
    }
    switch (id) {
        case kNew:
            NewMacro();
            break;
        case kImport:
            Import();
            break;
        case kExport:
            Export();
            break;
        case kInsert:
            OpenInsertMenu();
            break;
        case kDeleteItem:
            DeleteSelectedItem();
            break;
        case kMoveUp:
            // Source row, then target row; each button asks Move to swap with the neighbouring
            // row.
            Move(items_->GetCurSel(), items_->GetCurSel() - 1);
            break;
        case kMoveDown:
            Move(items_->GetCurSel(), items_->GetCurSel() + 1);
            break;
        case kRecord:
            Recording() ? StopRecording() : StartRecording();
            break;
        case kNoDelays:
        case kRecordedDelays:
        case kFixedDelay:
            OnDelayMode(id);
            break;
        case kPlayWhileHeld:
        case kPlayToggle:
        case kPlayTimes:
            OnPlayMode(id);
            break;
        case kEditorClear:
            ClearEditor();
            break;
        default:
            break;
    }
    return 0;
}

// ---- the macro list ----

void MacroPage::NewMacro() {
    // The new macro's name is built from the localised custom word; result.value is its id, and on
    // failure the list stays as it is.
    const PageResult result = ::NewMacro(services_.store, Text(kCustomWordText));
    if (!services_.Queue(result, "macro page")) {
        return;
    }
    ListMacros(result.value);
    window_.macrosChanged();
}

// The copy is named after the source with the localised copy word appended. On failure the reason
// is shown and the list is reread, keeping the macro that was on show.
void MacroPage::CopyMacro(int macroId) {
    MacroInfo macro;
    if (!services_.store.GetMacro(macroId, macro)) {
        return;
    }
    const std::wstring name = LocaliseMacroListName(macro.name + L" " + Text(kCopyWordText));
    const PageResult result = CopyMacroRecord(services_.store, macroId, name);
    if (!services_.Queue(result, "macro page")) {
        window_.tell(350, result.message);
        ListMacros(selected_);
        return;
    }
    ListMacros(result.value);
    window_.macrosChanged();
}

// Id 0 stands for no macro, and nothing is deleted.
void MacroPage::DeleteMacro(int macroId) {
    if (macroId == 0) {
        return;
    }
    if (Recording()) {
        StopRecording();
    }
    // The entry before it is shown next, as the list stands in the store.
    ::MacroList macros;
    ReadMacros(services_.store, macros);
    int next = 0;
    // next ends as the id of the macro just before the deleted one in store order, or 0 when it is
    // first. Example: order 4, 7, 9; deleting 7 gives 4, and deleting 4 gives 0, so ListMacros
    // falls back to the first remaining row.
    for (size_t i = 0; i < macros.size() && macros[i]->macro_id != macroId; ++i) {
        next = macros[i]->macro_id;
    }
    // Buttons bound to it return to their defaults, in the store and on the mouse.
    const PageResult result = DeleteMacroRecord(services_.store, services_.profile(), macroId);
    const bool deleted = services_.Queue(result, "macro page");
    // A failed delete keeps the current macro, and deleting a macro that is not on show keeps it
    // too; next is used only when the macro on show is the one deleted.
    ListMacros(!deleted ? selected_ : macroId == selected_ ? next : selected_);
    if (deleted) {
        window_.macrosChanged();
    }
}

// row comes from the NOTIFY_EDITEND lParam; the typed name is read from the row before ListMacros
// rewrites it with the stored names.
void MacroPage::OnRenamed(int row) {
    const int macroId = static_cast<int>(macros_->GetItemData(row));
    MacroInfo macro;
    if (!services_.store.GetMacro(macroId, macro)) {
        ListMacros(selected_);
        return;
    }
    const std::wstring typed = macros_->GetItemText(row).GetString();
    const PageResult result =
        RenameMacroRecord(services_.store, services_.profile(), macroId, typed);
    // The stored names again, whether the new one was taken or refused.
    ListMacros(selected_);
    if (services_.Queue(result, "macro page")) {
        window_.macrosChanged();
        return;
    }
    // A name that another macro has is worth a word.
    if (!result.storeFailed && services_.store.MacroNameExists(typed, macroId)) {
        Tell(576, 577);
    } else if (WithoutControlCharacters(typed).size() > kMaxNameLength) {
        window_.tell(576, FormatText(Text(kNameTooLongText), {std::to_wstring(kMaxNameLength)}));
    } else if (!typed.empty()) {
        window_.tell(576, result.message);
    }
}

// std::exchange clears menuMacro_, so a later menu message without a row of its own acts on the
// macro on show.
void MacroPage::OnMacroMenu(int item) {
    // The row the menu was opened on; the macro on show when no menu was opened.
    const int opened = std::exchange(menuMacro_, 0);
    const int macroId = opened != 0 ? opened : selected_;
    if (item == kMenuCopy) {
        CopyMacro(macroId);
    } else if (item == kMenuDelete) {
        DeleteMacro(macroId);
    }
}

// With no row selected, or a row whose data is 0, no menu opens.
void MacroPage::OpenMacroMenu() {
    // The list selected the row whose button was used; the page shows it too.
    const int row = macros_->GetCurSel();
    menuMacro_ = row < 0 ? 0 : static_cast<int>(macros_->GetItemData(row));
    if (menuMacro_ == 0) {
        return;
    }
    if (menuMacro_ != selected_) {
        ShowMacro(menuMacro_);
    }
    OpenMenu(MainWindow::kMsgMacroMenu, macros_->GetMoreRect(row),
             {{405, kMenuCopy}, {30, kMenuDelete}});
}

// The menu opens with its top left at the bottom left of below, turned into screen coordinates of
// the owner; without an owner window nothing opens. Each entry pairs a text id with the item sent
// back with message.
void MacroPage::OpenMenu(UINT message, CRect below, std::initializer_list<MenuEntry> entries) {
    const HWND owner = window_.owner();
    if (!owner) {
        return;
    }
    POINT pt{below.left, below.bottom};
    Platform::Current().ClientToScreen(owner, pt);
    delete menu_;  // the previous one has closed by now
    menu_ = new MenuWnd();
    menu_->Create(owner, CPoint(pt), message, L"img_menu_bkg.png", 0, 6, BACK_MODE_FRAME);
    menu_->SetHoverImage(L"img_menu_hover.png", 6);
    menu_->SetAccessibleName(Text(kMacroMenuName).c_str());
    for (const MenuEntry& e : entries) {
        menu_->AddMenu(Text(e.text).c_str(), e.item, CString(), 0, 0);
    }
    menu_->ShowWindow(SW_SHOW);
}

// ---- modes ----

void MacroPage::OnDelayMode(UINT id) {
    // Choosing fixed delays resets the field to the default each time, before saving.
    if (id == kFixedDelay) {
        fixedDelay_->SetTitle(std::to_wstring(kDefaultFixedDelay).c_str());
    }
    fixedDelay_->SetEnabled(id == kFixedDelay);
    SaveModes();
}

// Choosing a set number of times starts the count at 1, before saving.
void MacroPage::OnPlayMode(UINT id) {
    if (id == kPlayTimes) {
        repeat_->SetTitle(L"1");
    }
    repeat_->SetEnabled(id == kPlayTimes);
    SaveModes();
}

// Radios with nothing checked count as recorded delays and a set number of times, the same modes
// ShowMacro gives a new macro.
void MacroPage::SaveModes() {
    if (selected_ == 0) {
        return;
    }
    int delayMode = 1, playMode = 0;
    for (int i = 0; i < 3; ++i) {
        if (delayModes_[i]->GetCheck()) {
            delayMode = i;
        }
        if (playModes_[i]->GetCheck()) {
            playMode = i;
        }
    }
    // Fields out of range take the nearest value and show it; empty ones their default.
    const int delay =
        std::clamp(PageParts::FieldNumber(fixedDelay_->GetTitleEx()).value_or(kDefaultFixedDelay),
                   1, kMaxFixedDelayMs);
    const int times =
        std::clamp(PageParts::FieldNumber(repeat_->GetTitleEx()).value_or(1), 1, kMaxPlayTimes);
    const PageResult result =
        SetMacroModes(services_.store, selected_, playMode, times, delayMode, delay);
    // On failure the stored modes are shown again, discarding what the radios and fields show.
    if (!services_.Queue(result, "macro page")) {
        ShowMacro(selected_);
        return;
    }
    // The clamped values are written back, so the fields show what was stored.
    if (delayMode == 2) {
        fixedDelay_->SetTitle(std::to_wstring(delay).c_str());
    }
    if (playMode == 0) {
        repeat_->SetTitle(std::to_wstring(times).c_str());
    }
}

// Binds the macro on show to the given mouse button; returns true only when the change was queued,
// and then tells the main window that macros changed.
bool MacroPage::BindSelectedMacro(int button) {
    const PageResult result =
        SetButtonFunction(services_.store, services_.profile(), button, MacroFunction(selected_),
                          [](int id) { return Text(id); });
    if (!services_.Queue(result, "macro page")) {
        return false;
    }
    window_.macrosChanged();
    return true;
}

// The title stays a text id for window_.tell, while the message id is looked up here.
void MacroPage::Tell(int titleId, int messageId) {
    window_.tell(titleId, Text(messageId));
}
