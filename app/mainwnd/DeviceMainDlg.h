#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "app/console/HeadlessSessionView.h"
#include "app/console/SessionViewFanOut.h"
#include "app/devicedesc/DeviceDescription.h"
#include "app/devicedesc/DeviceList.h"
#include "app/mainwnd/AutoProfileFollow.h"
#include "app/mainwnd/DesktopAlerts.h"
#include "app/mainwnd/FrameLayout.h"
#include "app/mainwnd/KeyCapture.h"
#include "app/mainwnd/NotificationRoute.h"
#include "app/mainwnd/UiCallQueue.h"
#include "app/platform/InstanceProtocol.h"
#include "quorl/window/MDialog.h"

class ButtonPage;
class DeviceRuntime;
class DpiPage;
class LightingPage;
class MacroPage;
class PerformancePage;
class PointerSettings;
class PointerSettingsPanel;
class SystemPage;
struct PageServices;
class TrayIcon;
class DesktopNotifier;
struct PageTask;
class WaitDlg;
namespace Quorl {
class BatteryCtrl;
class CDeviceState;
class MButton;
class MComboBox;
class MPicture;
class MTabCtrl;
class MenuWnd;
}  // namespace Quorl

// What the main window offers a page: the notifications routed to it and the worker's refreshes
// (on the UI thread). The pages of the coming issues implement it.
class MainPageHandler {
public:
    virtual ~MainPageHandler() = default;
    virtual Quorl::LRESULT OnNotify(Quorl::UINT id, Quorl::UINT code, Quorl::UINT wParam,
                                    Quorl::LONG lParam) = 0;
};

// The program's main window: the frame (title bar, logo, battery gauge, connection plate,
// window buttons), the vertical tab strip with its seven page containers, the profile button,
// the connection state, and the target of every message from the tray, the dialogs, the
// pages, the device worker and other processes. It is also the worker's view: the worker's
// calls arrive on the worker thread and are handed to the UI thread, where the controls change.
// A settings page is built when it is first needed (its tab opened, or asked for below); until
// then what would change it only reaches the store, which the page reads when it is built.
class DeviceMainDlg : public Quorl::MDialog, public HeadlessSessionView {
public:
    // The runtime's back end is open; the window connects it and runs its worker for the
    // models of `devices` (config.xml, as the program start read it).
    DeviceMainDlg(DeviceRuntime& runtime, DeviceList devices);
    ~DeviceMainDlg() override;

    // Creates the window (title "Talvane", 1221 x 780, centred) and runs it until it quits;
    // shown or hidden in the tray. Returns the exit code: 0 after a quit request, 1 when the
    // loop ended any other way.
    int Run(bool show);
    // Creates the window without running it (tests run its messages themselves).
    bool CreateMainWindow(bool show);

    // Ends the loop with exit code 0 (the tray menu's item, message 1691 with 610).
    void Quit();
    // Brings the window back from the tray: shown in its normal state, raised and focused.
    void ComeForward();
    void ApplyLanguageTexts();
    // A request of another copy, from the instance socket's thread: handed to the UI thread.
    void TakeInstanceRequest(InstanceRequest request);
    // From any thread (a talvane-cli command run for a client): the profile and the pages show
    // the store again, as after a sync; an editor open on a page keeps what is typed in it.
    void RefreshPagesFromStore();
    // From any thread: the call runs on the UI thread, after the window's start; dropped when
    // the window closes first.
    void CallOnUiThread(std::function<void()> call) { uiCalls_.Post(std::move(call)); }
    // The worker's view: this window, and the watches attached beside it.
    SessionViewFanOut& WorkerViews() { return workerViews_; }
    // From any thread: the model's rules of profiles by application are read again.
    void AutoProfileRulesChanged();
    AutoProfileFollow& AutoProfile() { return autoProfile_; }

    // ---- toolkit ----
    void InitUI(Quorl::CRect rect) override;
    void UISize(Quorl::CRect rect) override;
    Quorl::LRESULT OnMessage(Quorl::UINT id, Quorl::UINT code, Quorl::UINT wParam,
                             Quorl::LONG lParam) override;
    Quorl::LRESULT OnWindowMessage(Quorl::UINT msg, Quorl::WPARAM wParam,
                                   Quorl::LPARAM lParam) override;
    Quorl::BOOL OnInitDialog() override;
    Quorl::BOOL OnNcActivate(Quorl::BOOL active) override;
    Quorl::BOOL OnLButtonDown(Quorl::UINT flags, Quorl::CPoint point) override;
    // While a key field captures, Tab is a key like the others.
    Quorl::BOOL PreTranslateMessage(Quorl::MSG* msg) override;
    // The worker, the device monitor and the battery stop before the controls go.
    void OnDestroyMessage(Quorl::HWND hwnd) override;

    // Pages register for the notifications routed to them.
    void SetPageHandler(NotificationRoute route, MainPageHandler* handler);

    // What the window shows, for tests and the pages.
    int CurrentTab() const { return currentTab_; }
    int CurrentProfile() const { return currentProfile_; }
    float Scale() const { return scale_; }
    bool SettingsAvailable() const { return settingsAvailable_; }
    int StatusTextId() const { return statusTextId_; }
    bool HasTrayIcon() const { return tray_ != nullptr; }
    bool QuitRequested() const { return quitRequested_; }
    const std::wstring& MessageText() const { return messageText_; }
    // What the message rectangle says of a store or a list of models that failed; it stays
    // over the other messages until put right.
    const std::wstring& ProblemText() const { return problemText_; }
    Quorl::CRect MessageRect() const { return layout_.message; }
    const DeviceList& Devices() const { return devices_; }
    const DeviceDescription& Description() const { return description_; }
    // The pages, built first when not yet (null before the window's controls exist).
    DpiPage* GetDpiPage();
    PerformancePage* GetPerformancePage();
    LightingPage* GetLightingPage();
    ButtonPage* GetButtonPage();
    const KeyCapture& GetKeyCapture() const { return keyCapture_; }
    PointerSettingsPanel* GetPointerSettingsPanel();
    SystemPage* GetSystemPage();
    MacroPage* GetMacroPage();
    // Whether the page of a tab (MainWindow::kTabs' ids) has been built; the home tab's always.
    bool PageBuilt(int tab) const;
    DeviceRuntime& Runtime() { return runtime_; }
    // Runs what other threads handed over (tests call it where the loop would).
    void RunUiCalls() { uiCalls_.RunQueued(); }

    // ---- the worker's view (worker thread) ----
    void CloseSecondaryWindows() override;
    void SetBatteryInfo(int level, int charging) override;
    void ClearMessageLine() override;
    void SetStatusText(int textId) override;
    void SelectPageTab(int tab) override;
    void EnablePageTabs(bool enabled) override;
    void ShowLightingTab(bool shown) override;
    void SetPagesEnabled(bool enabled) override;
    void OpenBluetoothBattery() override;
    void Relayout() override;
    void ShowFirmwareVersions(const std::wstring& device, const std::wstring& mouse) override;
    void CloseWaitDialog() override;
    void LoadPerformanceSettings() override;
    void RefreshButtonPage() override;
    void RefreshMacroPage() override;
    void SetCurrentDpiLevel(int level) override;
    void CheckReportRateButton(int rateCode) override;
    void RefreshLightPage() override;
    void SelectLightingMode(int mode) override;
    void ShowLightingState(const DeviceReports::LightingState& state) override;

private:
    void CreateFrame(Quorl::CRect rect);
    void CreateTabs();
    // The pages' notification routes; the pages themselves come when first opened.
    void CreatePages();
    // Builds the page of a tab unless built; it reads the store, the texts and the layout then.
    void OpenPage(int tab);
    PageServices Services();
    // A one-button message box with language texts.
    std::function<void(int titleId, int messageId)> Notice();
    void BuildButtonPage();
    void BuildDpiPage();
    void BuildLightingPage();
    // The performance page with the desktop's pointer settings beside it.
    void BuildPerformancePage();
    void BuildSystemPage();
    void BuildMacroPage();
    // Both sensor pages from the store again.
    void FillSensorPages();
    // The store's active profile is the window's: the worker makes the mouse's profile active
    // when it reads it. When that is another one, the profile button and every page follow.
    void FollowActiveProfile();
    // A page's changes: queued for the worker while a mouse is connected up.
    void QueueTasks(const std::vector<PageTask>& tasks);
    void OnTabChange(int index);
    // The capture field with the focus loses it, and its capture ends.
    void EndKeyCapture();
    void ShowSystemPage();
    void OnModelChange();
    void OnProfileButton();
    // The profile pop-up just above the profile button.
    void OpenProfileDialog();
    void OnMaximise();
    void SetMaximiseImage();
    void SwitchProfile(int profile);
    // The model's rules of profiles by application; a damaged file is said.
    void LoadAutoProfileRules();
    // The profile pop-up's file choices: a file into the current profile, a profile to a file.
    void ImportProfile();
    void ExportProfile(int profile);
    void ShowProfileName();
    // The current profile's name in the interface language.
    std::wstring ProfileName() const;
    void AddTrayIcon();
    void AfterFirstFrame();
    // The tray's picture, tip and menu line for the model, connection and battery shown.
    void ShowTrayState();
    TrayState MouseState() const;
    // Desktop notifications for what changed, unless the system page turned them off.
    void TellDesktop();
    // Made when first needed; null without a session bus.
    DesktopNotifier* Notifier();
    // Whether the tray icon is shown by a tray host now.
    bool TrayShown();
    // The close button and the window manager's close: hidden to the tray, or minimised where
    // there is none.
    void CloseToTray();
    void RemoveTrayIcon();
    void ShowWindowMessage(int textId);
    // The message rectangle: a failed store or list of models, else the message of the moment.
    void ShowMessageLine();
    void ShowPagesWithStore();
    void SelectHomeTab();
    void RetryMissingStore();
    // Before a page's change: the store still the file at its path, or opened again (a file
    // that had gone is said in a message box, and the change is dropped). False to drop it.
    bool KeepStoreForChange();
    // After a page's notification whose store work failed: said, and the pages show the store.
    void AnswerStoreFailure();
    // The profile button and every page from the store again (the store changed under them),
    // the window's profile being the store's active one.
    void RefillPages();
    // The model's description into the pictures; the store reopened for the model.
    void LoadDeviceDescription();
    void FillModelList();
    void PlaceHomePicture();
    void StartDevice();
    void StopDevice();
    // The connection plate's text for the state the worker last reported.
    void ShowStatusText(int textId);
    // After a pass that found no mouse to use: why one that is there could not be opened.
    void ShowUnopenedMouse();
    void ReloadLanguage();
    Quorl::LRESULT RoutePage(NotificationRoute route, Quorl::UINT id, Quorl::UINT code,
                             Quorl::UINT wParam, Quorl::LONG lParam);
    // Runs a page's handler; an exception from below it is traced and told in a message box.
    Quorl::LRESULT Guarded(const std::function<Quorl::LRESULT()>& handler);

    DeviceRuntime& runtime_;
    UiCallQueue uiCalls_;
    SessionViewFanOut workerViews_{*this};
    DeviceList devices_;
    DeviceDescription description_;
    int deviceType_ = 0;
    FrameLayout layout_;

    int currentTab_ = 1;
    float scale_ = 1.0f;
    bool settingsAvailable_ = false;
    int statusTextId_ = 50;
    // The device worker has said how the mouse is connected; before that the desktop is told
    // nothing.
    bool connectionReported_ = false;
    int batteryLevel_ = -1;  // not reported yet
    bool batteryCharging_ = false;
    int currentProfile_ = 1;
    std::wstring messageText_;
    int messageTextId_ = 0;
    std::wstring problemText_;
    // config.xml listed no model.
    bool noModels_ = false;
    // A store failure is being answered: the notifications of its message box and of the
    // pages' refill go through unchecked.
    bool answeringStoreFailure_ = false;
    bool quitRequested_ = false;
    // The desktop was told that the window closed without a tray keeps the program running.
    bool toldKeptRunning_ = false;
    bool painted_ = false;
    bool afterFirstFrameDone_ = false;
    bool workerStarted_ = false;
    // The mouse is reached through the receiver, so it has lighting (profile files carry it).
    bool lightingShown_ = false;
    // What the worker last reported of the firmware, for a system page built later.
    bool firmwareKnown_ = false;
    std::wstring firmwareDevice_, firmwareMouse_;

    Quorl::MPicture* homePicture_ = nullptr;
    Quorl::MPicture* smallPicture_ = nullptr;
    Quorl::MPicture* logo_ = nullptr;
    Quorl::MButton* maximise_ = nullptr;
    // The worker and the battery service set the gauge from their threads, up to its end.
    std::mutex batteryLock_;
    Quorl::BatteryCtrl* battery_ = nullptr;
    Quorl::CDeviceState* deviceState_ = nullptr;
    Quorl::MButton* profileButton_ = nullptr;
    Quorl::MButton* systemButton_ = nullptr;
    Quorl::MTabCtrl* tabs_ = nullptr;
    Quorl::MComboBox* models_ = nullptr;
    Quorl::MControl* systemPage_ = nullptr;
    std::unique_ptr<WaitDlg> waitDlg_;
    std::unique_ptr<TrayIcon> tray_;
    DesktopAlerts alerts_;
    std::unique_ptr<DesktopNotifier> notifier_;
    KeyCapture keyCapture_;
    AutoProfileFollow autoProfile_;
    std::unique_ptr<ButtonPage> buttonPage_;
    std::unique_ptr<DpiPage> dpiPage_;
    std::unique_ptr<PerformancePage> performancePage_;
    std::unique_ptr<LightingPage> lightingPage_;
    std::unique_ptr<MacroPage> macroPage_;
    // The pages, null until built. The DPI and performance pages share one route; this sends
    // each id to its page.
    std::unique_ptr<MainPageHandler> sensorPages_;
    std::unique_ptr<PointerSettings> pointerSettings_;
    std::unique_ptr<PointerSettingsPanel> pointerPanel_;
    std::unique_ptr<SystemPage> systemSettings_;
    // The pointer settings and the system page share one route too.
    std::unique_ptr<MainPageHandler> systemRoute_;

    MainPageHandler* pages_[static_cast<int>(NotificationRoute::kAutostart) + 1] = {};
};
