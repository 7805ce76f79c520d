#pragma once

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/mainwnd/DeviceMainDlg.h"
#include "app/mainwnd/KeyCapture.h"
#include "app/mainwnd/pages/MacroRecorder.h"
#include "app/mainwnd/pages/PageServices.h"

namespace Quorl {
class CIconButton;
class CRadioButton;
class CRecordList;
class MComboBox;
class MControl;
class MEdit;
class MacroList;
}  // namespace Quorl

class CaptureField;

// What the macro page needs of its window beyond the settings services.
struct MacroPageWindow {
    // Owner of the menus and the file dialogs.
    std::function<Quorl::HWND()> owner;
    // A one-button message box: a language text title and a message.
    std::function<void(int titleId, const std::wstring& message)> tell;
    // Milliseconds of a steady clock: recording times and time stamps.
    std::function<int64_t()> clock;
    // The macros or a button bound to one changed in the store: the button page refreshes.
    std::function<void()> macrosChanged;
};

// The macro page: the macros (shared by all profiles) with new, copy, rename in place and
// delete; the selected macro's steps with the step editor, insert, move and delete of a press
// and its release together; the play and delay modes; recording from the window's own key and
// mouse-button input; macro files. Every change goes through the settings operation that
// talvane-cli uses, store first. Everything here runs on the UI thread.
class MacroPage : public MainPageHandler {
public:
    // The step editor's key field takes its key through the window's capture.
    MacroPage(PageServices services, KeyCapture& capture, MacroPageWindow window);
    ~MacroPage() override;

    // The controls, into the macro page container; then filled from the store.
    void Build(Quorl::MControl& page);
    void Layout(Quorl::CRect client, float scale);
    void ApplyTexts();
    // The macro list from the store again, the first macro shown (after a read-back).
    void Fill();
    // The store's macro, its modes and steps; the step editor hidden.
    void ShowMacro(int macroId);

    // Control notifications, and the menus' messages 1709-1711 (id = the message, lParam =
    // the item).
    Quorl::LRESULT OnNotify(Quorl::UINT id, Quorl::UINT code, Quorl::UINT wParam,
                            Quorl::LONG lParam) override;
    // Every window message, seen before the controls get it: key and button input while
    // recording. Nothing is taken away from the controls.
    void ObserveInput(Quorl::UINT msg, Quorl::WPARAM wParam, Quorl::LPARAM lParam);
    // The person went to another page: recording and the key field's capture end.
    void Leave();

    // Binds the selected macro to a button of the current profile (ButtonSettings); its tasks
    // are queued and the button page refreshes. False when refused.
    bool BindSelectedMacro(int button);

    int SelectedMacro() const { return selected_; }
    bool Recording() const { return recorder_ != nullptr; }
    void StartRecording();
    void StopRecording();

private:
    // ---- the macro list ----
    void NewMacro();
    void CopyMacro(int macroId);
    void DeleteMacro(int macroId);
    void OnRenamed(int row);
    // The list from the store again, `macroId`'s row selected (else the first) and shown.
    void ListMacros(int macroId);
    void OnMacroMenu(int item);
    // The menu of the row whose "more" button was used; that macro is shown.
    void OpenMacroMenu();
    struct MenuEntry {
        int text;
        int item;
    };
    // A menu below `below` (client pixels) that posts its choice as `message`.
    void OpenMenu(Quorl::UINT message, Quorl::CRect below,
                  std::initializer_list<MenuEntry> entries);
    // ---- modes ----
    void OnDelayMode(Quorl::UINT id);
    void OnPlayMode(Quorl::UINT id);
    void SaveModes();
    // ---- steps ----
    // A step with its index before a change of the list (-1 for a new one), so the step
    // editor follows the step it shows.
    struct Step {
        MacroEvent event;
        int was = -1;
    };
    std::vector<MacroEvent> ListItems() const;
    std::vector<Step> ListSteps() const;
    // Stores the changed list; the editor moves with its step, or closes when it is gone.
    bool SaveSteps(const std::vector<Step>& steps);
    void ShowItems(const std::vector<MacroEvent>& items);
    // Stores the steps; a refusal or failure shows the store's steps again.
    bool SaveItems(const std::vector<MacroEvent>& items);
    int32_t NextStamp() const;
    void OpenInsertMenu();
    void Insert(int item);
    void OnItemMenu(int item);
    void OpenItemMenu();
    void Move(int from, int to);
    void DeleteSelectedItem();
    void OpenEditor(int index);
    void HideEditor();
    void OnEditorField(Quorl::UINT code);
    void OnEditorButton();
    void ClearEditor();
    // The key field has the focus: it shows its tip and takes keys through the capture.
    void StartKeyCapture();
    // The key field lost the focus or was hidden.
    void EndKeyCapture();
    void OnStepKey(const KeyCapture::Key& key);
    void RewritePair(int type, int value, const std::wstring& name);
    // ---- recording and key capture ----
    void OnRecordInput(const RecordedInput& input);
    void ShowRecordButton();
    // ---- files ----
    void Import();
    void Export();

    void Tell(int titleId, int messageId);
    Quorl::MControl* Control(Quorl::UINT id) const;

    PageServices services_;
    KeyCapture& capture_;
    // The running step capture has taken its key (it ends with the release).
    bool stepCaptureTookKey_ = false;
    MacroPageWindow window_;
    Quorl::MControl* page_ = nullptr;
    Quorl::MacroList* macros_ = nullptr;
    Quorl::CRecordList* items_ = nullptr;
    Quorl::CIconButton* record_ = nullptr;
    Quorl::MEdit* fixedDelay_ = nullptr;
    Quorl::MEdit* repeat_ = nullptr;
    CaptureField* editorField_ = nullptr;
    Quorl::MComboBox* editorButton_ = nullptr;
    std::vector<Quorl::CRadioButton*> delayModes_;
    std::vector<Quorl::CRadioButton*> playModes_;
    int selected_ = 0;
    // The macro whose "more" menu is open.
    int menuMacro_ = 0;
    // The step editor: the kind of the last clicked step (0 none) and the step.
    int editorKind_ = 0;
    int editorIndex_ = -1;
    std::unique_ptr<MacroRecorder> recorder_;
    Quorl::MenuWnd* menu_ = nullptr;
};
