#pragma once

#include <array>
#include <functional>
#include <vector>

#include "app/devicedesc/DeviceDescription.h"
#include "app/mainwnd/DeviceMainDlg.h"
#include "app/mainwnd/KeyCapture.h"
#include "app/mainwnd/pages/PageServices.h"
#include "app/operations/ButtonSettings.h"

namespace Quorl {
class MButton2;
class MButton3;
class MComboBox;
class MComboBox2;
class MControl;
class MEdit;
class MouseCtrl;
class MouseKeyCtrl;
}  // namespace Quorl

// The button page: the model's buttons on its picture and in a list, kept in step; one combo
// box per kind of fixed function, the macros, a key-combination panel and a fire-key panel,
// and the resets. Every choice goes through the settings operations talvane-cli uses (store
// first, then its tasks queued); the left button is guarded. The key fields take the window's
// keys through the key capture while they have the focus. Everything here runs on the UI
// thread.
class ButtonPage : public MainPageHandler {
public:
    // A one-button message with language texts (title, message).
    using Notice = std::function<void(int titleId, int messageId)>;

    ButtonPage(PageServices services, KeyCapture& capture, Notice notice);

    // The controls, into the button page container.
    void Build(Quorl::MControl& page);
    // The page's part of the main window's layout for its client rectangle.
    void Layout(Quorl::CRect client, float scale);
    void ApplyTexts();
    // The model's buttons from its description; then everything from the store.
    void SetButtons(const std::vector<DeviceButton>& buttons);
    // Everything again from the store (after a read-back, a profile switch, a macro change):
    // button 0 selected, every button's description, the macros, the selected function.
    void Fill();
    // The macros changed (added, renamed, deleted or bound to a button on the macro page): the
    // macro combo and the descriptions again, the selected button kept.
    void RefreshMacros();

    Quorl::LRESULT OnNotify(Quorl::UINT id, Quorl::UINT code, Quorl::UINT wParam,
                            Quorl::LONG lParam) override;

    // What the page holds, for tests.
    int SelectedButton() const { return selectedButton_; }
    int CapturedKey() const { return capturedKey_; }

private:
    // ---- ButtonPage.cpp ----
    void BuildChooser(Quorl::MControl& page);
    void FillCombos();
    void FillMacros();
    void ShowDescriptions();
    void SelectItem(int item);
    void ShowButtonFunction();
    void ShowDefaultFunction();
    void ShowStoredFunction(const ButtonAssignment& record);
    Quorl::MComboBox2* ComboOfKind(int32_t kind);
    // The function's button checked, every other control of the kinds not.
    void CheckOnly(Quorl::MButton2& button);
    // False when the action on the left button must end.
    bool PassLeftButtonGuard(bool restoreOnCancel);
    // Stored: descriptions follow and the tasks are queued. Refused: the stored function is
    // shown again.
    bool Run(const PageResult& result);
    // Stores the function; the page then shows what the store holds. A panel whose choice was
    // refused stays open for another try.
    void Assign(const ButtonFunctionChoice& choice, bool fromPanel = false);
    void OnCombo(Quorl::UINT id);
    void ResetSelected();
    void ResetAll();
    std::vector<ButtonDefault> Defaults() const;
    ButtonIndexList Indices() const;

    // ---- ButtonPanels.cpp ----
    void BuildKeyPanel(Quorl::MControl& page);
    void BuildFirePanel(Quorl::MControl& page);
    void LayoutPanels(Quorl::CRect client, float scale);
    void ApplyPanelTexts();
    void ShowKeyPanel(bool shown);
    void ShowFirePanel(bool shown);
    void HidePanels();
    void ResetPanels();
    void OpenKeyPanel();
    void OpenFirePanel();
    void ShowStoredKey(const ButtonAssignment& record);
    void ShowStoredFire(const ButtonAssignment& record);
    void OnCaptureField(Quorl::UINT id, Quorl::UINT code);
    void OnCapturedKey(int target, const KeyCapture::Key& key);
    void OnFireSource();
    void ClampField(Quorl::MEdit& field, int low, int high);
    void ApplyKey();
    void ApplyFire();
    bool PanelNotify(Quorl::UINT id, Quorl::UINT code);

    PageServices services_;
    KeyCapture& capture_;
    Notice notice_;
    Quorl::MControl* page_ = nullptr;
    Quorl::MouseCtrl* map_ = nullptr;
    Quorl::MouseKeyCtrl* list_ = nullptr;
    std::vector<DeviceButton> buttons_;
    std::array<Quorl::MComboBox2*, 6> combos_{};
    Quorl::MButton2* openKey_ = nullptr;
    Quorl::MButton2* openFire_ = nullptr;
    Quorl::MButton2* disable_ = nullptr;
    std::array<Quorl::MButton3*, 4> modifiers_{};  // Ctrl, Win, Alt, Shift
    Quorl::MEdit* keyField_ = nullptr;
    Quorl::MComboBox* fireSource_ = nullptr;
    Quorl::MComboBox* fireButton_ = nullptr;
    Quorl::MEdit* fireKeyField_ = nullptr;
    Quorl::MEdit* count_ = nullptr;
    Quorl::MEdit* interval_ = nullptr;
    int selectedButton_ = 0;
    int capturedKey_ = 0;
    // The running capture has taken a key (its combination ends with the last release).
    bool captureTookKey_ = false;
};
