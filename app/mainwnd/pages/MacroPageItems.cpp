// The macro page's steps: the list, insert, move, delete of a pair, and the step editor.
#include <algorithm>
#include <climits>

#include "app/buttonfunctions/KeyCodes.h"
#include "app/lang/LangText.h"
#include "app/mainwnd/MainWindowIds.h"
#include "app/mainwnd/pages/CaptureField.h"
#include "app/mainwnd/pages/MacroPage.h"
#include "app/mainwnd/pages/MacroPageIds.h"
#include "app/mainwnd/pages/PageParts.h"
#include "app/operations/MacroEdits.h"
#include "app/operations/MacroRecords.h"
#include "quorl/controls/combo/MComboBox.h"
#include "quorl/controls/edit/MEdit.h"
#include "quorl/core/ControlNotify.h"
#include "quorl/device/CRecordList.h"
#include "quorl/paint/PaintManager.h"

using namespace Quorl;
using namespace MacroPageIds;

namespace {

// The value of an inserted delay step, the fallback when the typed delay is not a number, and what
// ClearEditor puts back in the field.
constexpr int kDefaultDelay = 10;
// Upper bound of the typed delay in OnEditorField; the lower bound is 1, so a typed 0 becomes 1,
// 25000 becomes 10000 and non-numeric text becomes 10.
constexpr int kMaxTypedDelay = 10000;
// Language text id of the tooltip the key field gets when a capture starts.
constexpr int kCaptureFieldTip = 700;

std::wstring Text(int id) {
    return GetLangText(L"LAN", id);
}

// True for a press; RewritePair uses it to choose between the press and the release description.
bool IsDown(int type) {
    return type == MacroItem::kKeyDown || type == MacroItem::kButtonDown;
}

// The combo's mouse buttons: entry data, the button bit, its name.
struct EditorButton {
    LONG data;
    int bit;
};
// Combo entry data paired with the mouse-button bit a step stores; OpenEditor searches by bit and
// OnEditorButton by data, and a bit with no entry leaves the combo's selection unchanged.
constexpr EditorButton kEditorButtons[] = {{1, 1}, {3, 2}, {2, 4}, {5, 16}, {6, 8}};

// The stamp goes into delay_time: a press and its release carry the same stamp, and that shared
// value is how DeleteSelectedItem and RewritePair find the pair.
MacroEvent Item(int type, int value, const std::wstring& text, int32_t stamp) {
    MacroEvent item;
    item.type = type;
    item.value = value;
    item.desc = text;
    item.delay_time = stamp;
    return item;
}

}  // namespace

// Reads the rows the list shows, not the store, so every edit builds on what is on screen.
std::vector<MacroEvent> MacroPage::ListItems() const {
    std::vector<MacroEvent> items;
    for (const RecordItem& r : items_->GetRecordItems()) {
        items.push_back(Item(r.type, r.value, r.text.GetString(), r.stamp));
    }
    return items;
}

std::vector<MacroPage::Step> MacroPage::ListSteps() const {
    std::vector<Step> steps;
    for (const MacroEvent& e : ListItems()) {
        // Each step's `was` is its current row, since the size before the push equals the new
        // step's index.
        steps.push_back(Step{e, static_cast<int>(steps.size())});
    }
    return steps;
}

bool MacroPage::SaveSteps(const std::vector<Step>& steps) {
    std::vector<MacroEvent> items;
    int edited = -1;
    for (const Step& step : steps) {
        // Finds where the editor's step ends up; inserted steps have was -1 and never match.
        // Example: the editor on row 2, row 2 moved to 0, gives edited 0.
        if (editorIndex_ >= 0 && step.was == editorIndex_) {
            edited = static_cast<int>(items.size());
        }
        items.push_back(step.event);
    }
    if (edited < 0) {
        // Hidden before the index is set, because HideEditor resets editorIndex_ to -1.
        HideEditor();
    }
    editorIndex_ = edited;
    if (!SaveItems(items)) {
        HideEditor();  // the store's steps are shown, which may not hold it
        return false;
    }
    return true;
}

void MacroPage::ShowItems(const std::vector<MacroEvent>& items) {
    // The selection is read before the rows are cleared, which loses it, and restored only while
    // that row index still exists.
    const int selected = items_->GetCurSel();
    items_->DeleteAllItems();
    for (const MacroEvent& e : items) {
        items_->AddString(e.desc.c_str(), e.type, e.value, e.delay_time);
    }
    if (selected >= 0 && selected < items_->GetItemCount()) {
        items_->SetCurSel(selected);
        // The selected row's stamp is passed on as well, so the list can mark the steps that share
        // it.
        items_->SetTimeStampSelect(items_->GetRecrodTimeStamp(selected));
    }
}

// Stores the steps of the selected macro through the queued operation; on refusal it reads the
// store back, shows those steps and reports with title text 355.
bool MacroPage::SaveItems(const std::vector<MacroEvent>& items) {
    const PageResult result = SetMacroItems(services_.store, selected_, items);
    if (!services_.Queue(result, "macro page")) {
        MacroValues stored;
        ReadMacro(services_.store, selected_, stored);
        std::vector<MacroEvent> kept;
        for (const auto& e : stored.items) {
            kept.push_back(*e);
        }
        ShowItems(kept);
        window_.tell(355, result.message);
        return false;
    }
    ShowItems(items);
    return true;
}

int32_t MacroPage::NextStamp() const {
    // From the clock, but never one that a step already has.
    int32_t stamp = static_cast<int32_t>(window_.clock() % (INT_MAX / 2));
    for (const RecordItem& r : items_->GetRecordItems()) {
        // Any stamp at or above the candidate pushes it past that stamp; since the candidate only
        // grows, the result differs from every stamp below INT_MAX. Example: candidate 500 with
        // stamps 501 then 500 gives 502.
        if (r.stamp >= stamp && r.stamp < INT_MAX) {
            stamp = r.stamp + 1;
        }
    }
    return stamp;
}

// ---- insert, move, delete ----

void MacroPage::OpenInsertMenu() {
    if (selected_ == 0) {
        return;
    }
    // A full list refuses at once, before a menu opens.
    if (items_->GetItemCount() >= kMaxMacroItems) {
        Tell(368, 386);
        return;
    }
    OpenMenu(MainWindow::kMsgMacroInsertMenu, Control(kInsert)->GetRect(),
             {{396, kInsertMousePair}, {397, kInsertKeyPair}, {398, kInsertDelay}});
}

// Inserts a left-button pair, an A key pair or a single delay after the selected row; a pair's two
// steps share one new stamp.
void MacroPage::Insert(int menuItem) {
    if (selected_ == 0) {
        return;
    }
    std::vector<MacroEvent> add;
    const int32_t stamp = NextStamp();
    switch (menuItem) {
        case kInsertMousePair:
            add = {Item(MacroItem::kButtonDown, 1, MacroDownText(L"LB"), stamp),
                   Item(MacroItem::kButtonUp, 1, MacroUpText(L"LB"), stamp)};
            break;
        case kInsertKeyPair:
            add = {Item(MacroItem::kKeyDown, 65, MacroDownText(L"A"), stamp),
                   Item(MacroItem::kKeyUp, 65, MacroUpText(L"A"), stamp)};
            break;
        case kInsertDelay:
            add = {Item(MacroItem::kDelay, kDefaultDelay, MacroDelayText(kDefaultDelay), stamp)};
            break;
        default:
            return;
    }
    std::vector<Step> steps = ListSteps();
    // Checked again because a pair adds two steps: with one place left below the limit, a pair is
    // refused while a delay would fit.
    if (steps.size() + add.size() > static_cast<size_t>(kMaxMacroItems)) {
        Tell(368, 386);
        return;
    }
    // After the selected row, or at the end when nothing is selected.
    const int at =
        items_->GetCurSel() < 0 ? static_cast<int>(steps.size()) : items_->GetCurSel() + 1;
    for (size_t i = 0; i < add.size(); ++i) {
        // The new steps keep was -1, so SaveSteps never takes them for the editor's step.
        steps.insert(steps.begin() + at + static_cast<int>(i), Step{add[i]});
    }
    // Read before SaveSteps, which can reset editorIndex_.
    const bool editing = editorIndex_ >= 0;
    if (!SaveSteps(steps)) {
        return;
    }
    // The first inserted step is selected, once the list holds it.
    items_->SetCurSel(at);
    items_->SetTimeStampSelect(items_->GetRecrodTimeStamp(at));
    if (editing) {
        OpenEditor(at);  // the editor shows the step the list selects
    }
}

// Only with a selected row; the menu opens below that row's "more" button.
void MacroPage::OpenItemMenu() {
    const int index = items_->GetCurSel();
    if (index < 0) {
        return;
    }
    OpenMenu(MainWindow::kMsgMacroItemMenu, items_->GetMoreRect(index),
             {{400, kItemTop}, {401, kItemUp}, {402, kItemDown}, {403, kItemBottom}});
}

// Targets are computed without bounds; Move rejects any outside the list, so "up" on the first row
// does nothing.
void MacroPage::OnItemMenu(int menuItem) {
    const int index = items_->GetCurSel();
    switch (menuItem) {
        case kItemTop:
            Move(index, 0);
            break;
        case kItemUp:
            Move(index, index - 1);
            break;
        case kItemDown:
            Move(index, index + 1);
            break;
        case kItemBottom:
            Move(index, items_->GetItemCount() - 1);
            break;
        default:
            break;
    }
}

// Moves one row alone, not its pair. Example: four rows, 3 moved to 1, gives 0, 3, 1, 2.
void MacroPage::Move(int from, int to) {
    std::vector<Step> steps = ListSteps();
    const int count = static_cast<int>(steps.size());
    if (selected_ == 0 || from < 0 || from >= count || to < 0 || to >= count || from == to) {
        return;
    }
    const Step moved = steps[from];
    steps.erase(steps.begin() + from);
    steps.insert(steps.begin() + to, moved);
    // Selected before the save so that ShowItems, which keeps the current selection, leaves row
    // `to` selected.
    items_->SetCurSel(to);
    SaveSteps(steps);
}

void MacroPage::DeleteSelectedItem() {
    const int index = items_->GetCurSel();
    if (selected_ == 0 || index < 0) {
        return;
    }
    // A press goes with its release: they share the stamp.
    const int32_t stamp = items_->GetRecrodTimeStamp(index);
    std::vector<Step> steps = ListSteps();
    std::erase_if(steps, [&](const Step& s) { return s.event.delay_time == stamp; });
    // Cleared so that ShowItems selects no row afterwards.
    items_->SetCurSel(-1);
    SaveSteps(steps);
}

// ---- the step editor ----

void MacroPage::HideEditor() {
    // The capture stops first, so the hidden key field takes no more keys.
    capture_.Stop(KeyCapture::kMacroStepTarget);
    editorIndex_ = -1;
    // The move arrows go with the editor: they move the step it shows.
    for (UINT id : {kEditorArea, kEditorTitle, kEditorClear, kEditorField, kEditorButton,
                    kEditorLabel, kMoveUp, kMoveDown}) {
        Control(id)->SetVisible(FALSE);
    }
}

// Shows the editor for a row; if the row cannot be read, nothing changes. Key and mouse steps
// record their press type as editorKind_, so a press and a release are edited the same way.
void MacroPage::OpenEditor(int index) {
    CString text;
    int type = 0, value = 0, stamp = 0;
    if (!items_->GetRecordInfo(index, text, type, value, stamp)) {
        return;
    }
    editorIndex_ = index;
    for (UINT id : {kEditorArea, kEditorTitle, kEditorClear, kEditorLabel, kMoveUp, kMoveDown}) {
        Control(id)->SetVisible(TRUE);
    }
    const bool mouse = type == MacroItem::kButtonDown || type == MacroItem::kButtonUp;
    editorField_->SetVisible(!mouse);
    editorButton_->SetVisible(mouse);
    editorField_->SetTipInfo(L"");
    // Only a key step's field captures; it ends a capture of the step shown before.
    const bool key = type == MacroItem::kKeyDown || type == MacroItem::kKeyUp;
    editorField_->SetCapturing(key);
    editorField_->SetNumberOnly(FALSE);
    int title = 391;
    if (type == MacroItem::kDelay) {
        editorKind_ = MacroItem::kDelay;
        title = 395;
        editorField_->SetNumberOnly(TRUE);
        editorField_->SetTitle(std::to_wstring(value).c_str());
    } else if (key) {
        editorKind_ = MacroItem::kKeyDown;
        title = 394;
        editorField_->SetTipInfo(Text(385).c_str());
        editorField_->SetTitle(CaptureKey(value).name.c_str());
    } else if (mouse) {
        editorKind_ = MacroItem::kButtonDown;
        title = 393;
        // Selects the combo entry whose bit equals the step's value.
        for (int i = 0; i < static_cast<int>(std::size(kEditorButtons)); ++i) {
            if (kEditorButtons[i].bit == value) {
                editorButton_->SelectData(kEditorButtons[i].data);
            }
        }
    } else {
        editorKind_ = type;
        editorField_->SetReadOnly(TRUE);
        editorField_->SetTitle(text);
    }
    static_cast<MControlFont*>(Control(kEditorTitle))->SetTitle(Text(title).c_str());
}

// For a key step, entering and leaving the field start and end the capture; for a delay, leaving
// the field stores the clamped number.
void MacroPage::OnEditorField(UINT code) {
    if (editorIndex_ < 0) {
        return;
    }
    if (editorKind_ == MacroItem::kKeyDown) {
        if (code == NOTIFY_EDITBEGIN) {
            StartKeyCapture();
        } else if (code == NOTIFY_EDITEND) {
            EndKeyCapture();
        }
        return;
    }
    if (editorKind_ != MacroItem::kDelay || code != NOTIFY_EDITEND) {
        return;
    }
    const int ms =
        std::clamp(PageParts::FieldNumber(editorField_->GetTitleEx()).value_or(kDefaultDelay), 1,
                   kMaxTypedDelay);
    // The clamped value is written back, so the field shows what is stored.
    editorField_->SetTitle(std::to_wstring(ms).c_str());
    std::vector<MacroEvent> items = ListItems();
    // The list may have changed since the editor opened; only a delay still at that row is
    // changed.
    if (editorIndex_ >= static_cast<int>(items.size()) ||
        items[editorIndex_].type != MacroItem::kDelay) {
        return;
    }
    items[editorIndex_].value = ms;
    items[editorIndex_].desc = MacroDelayText(ms);
    SaveItems(items);
}

// Maps the chosen combo entry to its button bit and rewrites the press and release together.
void MacroPage::OnEditorButton() {
    if (editorIndex_ < 0 || editorKind_ != MacroItem::kButtonDown) {
        return;
    }
    const LONG data = editorButton_->GetCurData();
    for (const EditorButton& b : kEditorButtons) {
        if (b.data == data) {
            RewritePair(MacroItem::kButtonDown, b.bit, MouseButtonName(b.bit));
        }
    }
}

// Treats downType + 1 as the release type and changes every step that shares the stamp of the
// editor's step and has either type.
void MacroPage::RewritePair(int downType, int value, const std::wstring& name) {
    std::vector<MacroEvent> items = ListItems();
    if (editorIndex_ < 0 || editorIndex_ >= static_cast<int>(items.size())) {
        return;
    }
    const int32_t stamp = items[editorIndex_].delay_time;
    bool changed = false;
    for (MacroEvent& e : items) {
        if (e.delay_time != stamp || (e.type != downType && e.type != downType + 1)) {
            continue;
        }
        changed = changed || e.value != value;
        e.value = value;
        e.desc = IsDown(e.type) ? MacroDownText(name) : MacroUpText(name);
    }
    // Stored only when a value differs, so choosing the same key or button again writes nothing.
    if (changed) {
        SaveItems(items);
    }
}

void MacroPage::StartKeyCapture() {
    // The field is emptied so that EndKeyCapture can tell from an empty title that no key was
    // taken.
    editorField_->SetTitle(L"");
    editorField_->SetTipInfo(Text(385).c_str());
    editorField_->SetTooltip(Text(kCaptureFieldTip).c_str());
    stepCaptureTookKey_ = false;
    // Keys now reach OnStepKey until the capture stops.
    capture_.Start(KeyCapture::kMacroStepTarget,
                   [this](const KeyCapture::Key& key) { OnStepKey(key); });
}

void MacroPage::EndKeyCapture() {
    capture_.Stop(KeyCapture::kMacroStepTarget);
    // Left without a key: the step's own key again.
    CString text;
    int type = 0, value = 0, stamp = 0;
    if (editorField_->GetTitleEx().IsEmpty() &&
        items_->GetRecordInfo(editorIndex_, text, type, value, stamp)) {
        editorField_->SetTitle(CaptureKey(value).name.c_str());
    }
}

void MacroPage::OnStepKey(const KeyCapture::Key& key) {
    // Only a press with a name rewrites the pair; releases and unnamed keys change nothing.
    if (key.down && !key.name.empty() && editorIndex_ >= 0) {
        editorField_->SetTitle(key.name.c_str());
        RewritePair(MacroItem::kKeyDown, key.virtualKey, key.name);
        stepCaptureTookKey_ = true;
    }
    // A key taken and released is the whole capture: the field keeps the focus but lets the
    // keyboard go, so the next Tab leaves it; Enter or a press captures again.
    if (!key.down && stepCaptureTookKey_ && !capture_.AnyHeld()) {
        capture_.Stop(KeyCapture::kMacroStepTarget);
    }
}

// The delay field only gets its default back here; the key field is emptied and focused; the
// button combo is shown.
void MacroPage::ClearEditor() {
    if (editorIndex_ < 0) {
        return;
    }
    if (editorKind_ == MacroItem::kDelay) {
        editorField_->SetTitle(std::to_wstring(kDefaultDelay).c_str());
    } else if (editorKind_ == MacroItem::kKeyDown) {
        // The field takes the focus, and with it the next key.
        editorField_->SetTitle(L"");
        if (PaintManager* manager = editorField_->GetManager()) {
            manager->SetFocusControl(editorField_);
        }
    } else if (editorKind_ == MacroItem::kButtonDown) {
        editorButton_->SetVisible(TRUE);
    }
}
