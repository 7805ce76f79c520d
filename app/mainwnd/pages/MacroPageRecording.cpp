// The macro page's recording from the window's own input.
#include "app/lang/LangText.h"
#include "app/mainwnd/pages/CaptureField.h"
#include "app/mainwnd/pages/MacroPage.h"
#include "app/mainwnd/pages/MacroPageIds.h"
#include "quorl/controls/button/CIconButton.h"
#include "quorl/controls/button/CRadioButton.h"
#include "quorl/controls/edit/MEdit.h"
#include "quorl/paint/PaintManager.h"
#include "quorl/platform/Messages.h"

using namespace Quorl;
using namespace MacroPageIds;

namespace {

constexpr int kRecordText = 358, kStopText = 359, kLimitText = 386, kNoMacroText = 387;
constexpr int kLeftButton = 1;  // the mouse-button bit of a left press or release

// The press or release a window message carries; nothing for other messages.
std::optional<RecordedInput> InputOf(UINT msg, WPARAM wParam) {
    switch (msg) {
        case WM_KEYDOWN:
        case WM_SYSKEYDOWN:
            return RecordedInput{true, true, static_cast<int>(wParam)};
        case WM_KEYUP:
        case WM_SYSKEYUP:
            return RecordedInput{true, false, static_cast<int>(wParam)};
        case WM_LBUTTONDOWN:
        case WM_LBUTTONDBLCLK:
            return RecordedInput{false, true, kLeftButton};
        case WM_LBUTTONUP:
            return RecordedInput{false, false, kLeftButton};
        case WM_RBUTTONDOWN:
        case WM_RBUTTONDBLCLK:
            return RecordedInput{false, true, 2};
        case WM_RBUTTONUP:
            return RecordedInput{false, false, 2};
        case WM_MBUTTONDOWN:
            return RecordedInput{false, true, 4};
        case WM_MBUTTONUP:
            return RecordedInput{false, false, 4};
        case WM_XBUTTONDOWN:
        case WM_XBUTTONUP:
            // X button 1 is the back button, bit 8; 2 forward, bit 16.
            return RecordedInput{false, msg == WM_XBUTTONDOWN, (wParam >> 16) == XBUTTON1 ? 8 : 16};
        default:
            return std::nullopt;
    }
}

}  // namespace

void MacroPage::StartRecording() {
    if (Recording()) {
        return;
    }
    if (selected_ == 0) {
        Tell(kRecordText, kNoMacroText);
        return;
    }
    HideEditor();
    MacroDelayMode mode = MacroDelayMode::kRecorded;
    if (delayModes_[0]->GetCheck()) {
        mode = MacroDelayMode::kNone;
    } else if (delayModes_[2]->GetCheck()) {
        mode = MacroDelayMode::kFixed;
    }
    recorder_ = std::make_unique<MacroRecorder>(ListItems(), mode, NextStamp());
    ShowRecordButton();
    if (recorder_->Full()) {
        StopRecording();
        Tell(kRecordText, kLimitText);
    }
}

void MacroPage::StopRecording() {
    if (!recorder_) {
        return;
    }
    // Whatever is still held is released, so no key stays down on the mouse.
    recorder_->Finish();
    const std::vector<MacroEvent> items = recorder_->Items();
    recorder_.reset();
    ShowRecordButton();
    if (selected_ != 0) {
        SaveItems(items);
    }
}

void MacroPage::ShowRecordButton() {
    if (!record_) {
        return;
    }
    const bool on = Recording();
    record_->SetTitle(GetLangText(L"LAN", on ? kStopText : kRecordText).c_str());
    record_->SetIconImage(on ? L"icon\\icon_stop_rec.png" : L"icon\\icon_rec.png", 4);
}

void MacroPage::ObserveInput(UINT msg, WPARAM wParam, LPARAM lParam) {
    const std::optional<RecordedInput> input = InputOf(msg, wParam);
    if (!input || !page_) {
        return;
    }
    if (!recorder_) {
        return;
    }
    // The left clicks that start and stop recording are not part of it. Other buttons do not
    // work the control: pressed while the pointer rests on it after Record, they are steps.
    if (!input->key && input->code == kLeftButton &&
        record_->GetRect().PtInRect(CPoint(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)))) {
        return;
    }
    // Nor are the Space or Enter that work the focused Record/Stop button.
    if (input->key && record_->IsFocused() &&
        Quorl::StateButton::IsPressKey(static_cast<UINT>(input->code),
                                       PaintManager::ModifierOfKeyMessage(lParam))) {
        return;
    }
    OnRecordInput(*input);
}

void MacroPage::Leave() {
    StopRecording();
    // The key field's capture ends with its focus.
    if (editorField_ && editorField_->IsFocused()) {
        if (PaintManager* manager = editorField_->GetManager()) {
            manager->SetFocusControl(nullptr);
        }
    }
    capture_.Stop(KeyCapture::kMacroStepTarget);
}

void MacroPage::OnRecordInput(const RecordedInput& input) {
    const MacroRecorder::Outcome outcome = recorder_->Add(input, window_.clock());
    if (outcome == MacroRecorder::Outcome::kIgnored) {
        return;
    }
    ShowItems(recorder_->Items());
    if (outcome == MacroRecorder::Outcome::kFull) {
        StopRecording();
        Tell(kRecordText, kLimitText);
    }
}
