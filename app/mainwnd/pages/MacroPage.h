#pragma once

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/mainwnd/DeviceMainDlg.h"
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
    MacroPage(PageServices services, MacroPageWindow window);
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
    // recording or capturing a key. Nothing is taken away from the controls.
    void ObserveInput(Quorl::UINT msg, Quorl::WPARAM wParam, Quorl::LPARAM lParam);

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
    void CopyMacro();
    void DeleteMacro();
    void OnRenamed(int row);
    void ListMacro(int macroId, const std::wstring& storedName, bool select);
    void OnMacroMenu(int item);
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
    std::vector<MacroEvent> ListItems() const;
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
    // The key field shows its tip and waits for a key (read-only: the window's input).
    void StartKeyCapture();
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
    MacroPageWindow window_;
    Quorl::MControl* page_ = nullptr;
    Quorl::MacroList* macros_ = nullptr;
    Quorl::CRecordList* items_ = nullptr;
    Quorl::CIconButton* record_ = nullptr;
    Quorl::MEdit* fixedDelay_ = nullptr;
    Quorl::MEdit* repeat_ = nullptr;
    Quorl::MEdit* editorField_ = nullptr;
    Quorl::MComboBox* editorButton_ = nullptr;
    std::vector<Quorl::CRadioButton*> delayModes_;
    std::vector<Quorl::CRadioButton*> playModes_;
    int selected_ = 0;
    // The step editor: the kind of the last clicked step (0 none), the step, and whether its
    // key field waits for a key.
    int editorKind_ = 0;
    int editorIndex_ = -1;
    bool capturingKey_ = false;
    std::unique_ptr<MacroRecorder> recorder_;
    Quorl::MenuWnd* menu_ = nullptr;
};
