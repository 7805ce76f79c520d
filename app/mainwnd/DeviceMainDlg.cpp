/*
 * The mouse program's main window: its frame, a tab strip of pages built on first use, the tray
 * icon and the desktop alerts, all fed by a device worker behind runtime_. Calls from the worker's
 * side are posted to uiCalls_. Its wake function posts kMsgUiCalls, and OnWindowMessage runs the
 * queue on the UI thread. Control notifications go through RouteNotification to page handlers in
 * pages_. RoutePage guards them against a changed or failing store and against exceptions. Run
 * creates the window and OnInitDialog picks the model, opens its store and starts the worker. The
 * first paint posts the after-first-frame work that adds the tray, and destruction stops the
 * worker before the controls go.
 */
#include "app/mainwnd/DeviceMainDlg.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cwctype>
#include <exception>

#include "app/device/DeviceConnector.h"
#include "app/device/DeviceSession.h"
#include "app/device/DeviceTaskQueue.h"
#include "app/device/HidDeviceManager.h"
#include "app/device/StartModel.h"
#include "app/devicedesc/DeviceDescription.h"
#include "app/dialogs/AboutDlg.h"
#include "app/dialogs/CUIMessageBox.h"
#include "app/dialogs/ProfileDlg.h"
#include "app/dialogs/WaitDlg.h"
#include "app/lang/LangText.h"
#include "app/lang/LanguageId.h"
#include "app/lang/TextFormat.h"
#include "app/lang/TextIds.h"
#include "app/mainwnd/MainWindowIds.h"
#include "app/mainwnd/ProfileFileDialogs.h"
#include "app/mainwnd/StoreProblemText.h"
#include "app/mainwnd/TrayStatus.h"
#include "app/mainwnd/pages/ButtonPage.h"
#include "app/mainwnd/pages/DpiPage.h"
#include "app/mainwnd/pages/LightingPage.h"
#include "app/mainwnd/pages/MacroPage.h"
#include "app/mainwnd/pages/PerformancePage.h"
#include "app/mainwnd/pages/PointerSettingsPanel.h"
#include "app/mainwnd/pages/SystemPage.h"
#include "app/operations/ProfileSettings.h"
#include "app/platform/DesktopNotifier.h"
#include "app/platform/DesktopPointerSettings.h"
#include "app/platform/FrontWindow.h"
#include "app/platform/TrayIcon.h"
#include "app/runtime/DeviceRuntime.h"
#include "app/settings/Settings.h"
#include "app/startup/Paths.h"
#include "app/startup/Startup.h"
#include "app/startup/StartupTimes.h"
#include "app/startup/Trace.h"
#include "app/store/DeviceDataDB.h"
#include "quorl/controls/button/CIconButton.h"
#include "quorl/controls/button/CImageButton.h"
#include "quorl/controls/combo/MComboBox.h"
#include "quorl/controls/container/MTabLayout.h"
#include "quorl/controls/picture/MPicture.h"
#include "quorl/controls/tab/MTabCtrl.h"
#include "quorl/controls/text/CArea.h"
#include "quorl/controls/text/MText.h"
#include "quorl/core/Utf8.h"
#include "quorl/device/BatteryCtrl.h"
#include "quorl/device/CDeviceState.h"
#include "quorl/render/FontLibrary.h"
#include "quorl/render/Image.h"
#include "quorl/render/Manager.h"

using namespace Quorl;
using namespace MainWindow;

namespace {

constexpr DWORD kStateTextColour = 0xFFB8D3EF;  // ARGB 255, 184, 211, 239
constexpr COLORREF kBarColour = RGB(33, 45, 59);
constexpr UINT kClicked = 2;
constexpr int kButtonsTab = 2, kDpiTab = 3, kMacroTab = 4, kLightingTab = 5;
constexpr int kConnectionBluetooth = 2;
constexpr int kTrayExitText = 12;
constexpr int kProfileWordText = 61;
constexpr int kImportTitleText = 26, kExportTitleText = 27;
constexpr int kImportRefusedText = 581, kExportFailedText = 582;
constexpr int kNoticeTitleText = 576, kFileFailedText = 602;
constexpr int kModelListName = 739;
constexpr int kAutoProfileDamagedText = 780, kSwitchedByRuleText = 793;
// The performance page's controls are numbered from here; below are the DPI page's.
constexpr UINT kFirstPerformanceId = 200;
// The system page's controls are numbered from here; below are the pointer settings'.
constexpr UINT kFirstSystemId = 259;

// One route for two pages, told apart by control id; either may not be built yet.
class SplitById : public MainPageHandler {
public:
    using Page = std::function<MainPageHandler*()>;
    // The pages are held as getters rather than pointers, so a page built after this route was set
    // up is still found.
    SplitById(Page below, Page from, UINT first)
        : below_(std::move(below)), from_(std::move(from)), first_(first) {}
    LRESULT OnNotify(UINT id, UINT code, UINT wParam, LONG lParam) override {
        // With first_ 200, id 199 goes to the getter for the lower ids and id 200 to the other. A
        // page not built yet answers 0.
        MainPageHandler* page = (id < first_ ? below_ : from_)();
        return page ? page->OnNotify(id, code, wParam, lParam) : 0;
    }

private:
    Page below_;
    Page from_;
    UINT first_;
};

// The program's other windows, by title: closed (with the result given) or only hidden.
struct SecondaryWindow {
    const wchar_t* title;
    enum { kClose, kHide } action;
    // Posted as WM_CLOSE's wParam for kClose entries; kHide entries ignore it.
    WPARAM result;
};
constexpr SecondaryWindow kSecondaryWindows[] = {
    {L"CloseWindowTipDlg", SecondaryWindow::kClose, 0},
    {L"CustomKeyDKSDlg", SecondaryWindow::kClose, 0},
    {L"CustomKeyDKSTipsDlg", SecondaryWindow::kClose, 0},
    {L"CustomKeyStrokeDlg", SecondaryWindow::kClose, 0},
    {L"StrokeCheckDlg", SecondaryWindow::kClose, 0},
    {L"StrokeTestDlg", SecondaryWindow::kClose, 0},
    {L"CustomKeyDlg", SecondaryWindow::kClose, 0},
    {L"MessageBox", SecondaryWindow::kClose, 2},
    {L"WaitDlg", SecondaryWindow::kClose, 0},
    {L"Menu Window", SecondaryWindow::kClose, 0},
    {L"KeyboardTip Window", SecondaryWindow::kHide, 0},
    {L"ComboWnd", SecondaryWindow::kHide, 0},
    {L"SystemSettingDlg", SecondaryWindow::kClose, 0},
    {L"UpdateTipDlg", SecondaryWindow::kClose, 0},
};

// Walks every window the Manager lists, skips those without a handle and matches the whole title
// exactly. Closing is posted, so each window closes when its own message comes round rather than
// during this walk.
void CloseWindowsByTitle() {
    Platform& platform = Platform::Current();
    for (MWindow* window : Manager::GetWindows()) {
        const HWND hwnd = window->GetSafeHwnd();
        if (!hwnd) {
            continue;
        }
        const std::wstring title = platform.GetWindowText(hwnd);
        for (const SecondaryWindow& w : kSecondaryWindows) {
            if (title != w.title) {
                continue;
            }
            if (w.action == SecondaryWindow::kHide) {
                platform.ShowWindow(hwnd, SW_HIDE);
            } else {
                platform.PostMessage(hwnd, WM_CLOSE, w.result, 0);
            }
        }
    }
}

// "1.05" from the mouse is version 0x105: its hexadecimal digits, the dots left out.
unsigned FirmwareNumber(const std::wstring& text) {
    // "1.05" traced: '1' gives 1, '.' is skipped, '0' gives 0x10 and '5' gives 0x105. Uppercase
    // hex letters are lowered first, and any other character is skipped without ending the scan.
    unsigned value = 0;
    for (wchar_t c : text) {
        const int digit = std::iswdigit(c)    ? c - L'0'
                          : std::iswxdigit(c) ? std::towlower(c) - L'a' + 10
                                              : -1;
        // Once value reaches 0x1000000 further digits are dropped, so the result is at most
        // 0xFFFFFFF and never wraps.
        if (digit >= 0 && value < 0x1000000) {
            value = value * 16 + static_cast<unsigned>(digit);
        }
    }
    return value;
}

// Passed as a function to DesktopAlerts::Texts and DescribeTray, which look texts up by id through
// it.
std::wstring Text(int id) {
    return GetLangText(L"LAN", id);
}

// A missing control or one without an image counts as 0 by 0, so LayOutFrame always gets a size.
CSize ImageSize(const MPicture* picture) {
    const Image* image = picture ? picture->GetPicture() : nullptr;
    return image ? image->Size() : CSize(0, 0);
}

// The language the texts are drawn in, so that Chinese, Japanese and Korean get the fonts and
// the forms of the Han characters their readers expect; the locale's for the others.
std::string TextLanguageTag(int languageId) {
    switch (languageId) {
        case 2052:
            return "zh-cn";
        case 1028:
            return "zh-tw";
        case 1041:
            return "ja";
        case 1042:
            return "ko";
        default:
            return {};
    }
}

}  // namespace

// uiCalls_ wakes the window by posting kMsgUiCalls, whatever thread posts to it. autoProfile_ gets
// three callbacks: the store's active profile, whether the worker's session is online, and this
// window's SwitchProfile.
DeviceMainDlg::DeviceMainDlg(DeviceRuntime& runtime, DeviceList devices)
    : runtime_(runtime),
      uiCalls_([this] { PostMessageW(kMsgUiCalls, 0, 0); }),
      devices_(std::move(devices)),
      autoProfile_({[] { return DeviceDataDB::Instance().GetActiveProfile(); },
                    [this] { return runtime_.IsConnectedUp() && runtime_.Session().Online(); },
                    [this](int profile) { SwitchProfile(profile); }}) {}

// Repeats OnDestroyMessage's order: the worker first, then the UI queue, then the tray icon. A
// second StopDevice skips Session().Stop() because workerStarted_ was cleared.
DeviceMainDlg::~DeviceMainDlg() {
    StopDevice();
    uiCalls_.Close();
    RemoveTrayIcon();
}

// Returns 0 only after Quit set quitRequested_. A failed creation or any other end of the modal
// loop gives 1.
int DeviceMainDlg::Run(bool show) {
    if (!CreateMainWindow(false)) {
        return 1;
    }
    if (!show) {
        PostMessageW(kMsgAfterFirstFrame, 0, 0);  // no frame comes while it is hidden
    }
    ShowModal(show ? SW_SHOWNORMAL : SW_HIDE);
    DestroyWindow();  // the worker stops before the controls go (OnDestroyMessage)
    return quitRequested_ ? 0 : 1;
}

bool DeviceMainDlg::CreateMainWindow(bool show) {
    // A small screen gets the design scaled down; the pages scale with the client height.
    const CSize size = FitDesignSize(Platform::Current().GetWorkArea(nullptr));
    // The show flag only decides WS_VISIBLE; Run passes false and lets ShowModal show the window.
    if (!Create(nullptr, L"Talvane", WS_POPUP | (show ? WS_VISIBLE : 0), 0,
                CRect(0, 0, size.cx, size.cy))) {
        return false;
    }
    CenterWindow();
    return true;
}

// ---- start and stop ----

BOOL DeviceMainDlg::OnInitDialog() {
    MarkStartup("window created");
    FontLibrary::Instance().SetTextLanguage(TextLanguageTag(CurrentLanguageId()));
    const BOOL ok = MDialog::OnInitDialog();
    SetBackColor(RGB(17, 23, 31), RGB(62, 85, 109));
    SetCaptionRect(CRect(0, 0, 0, 50));
    // The only model attached, else the last chosen while config.xml lists it, else its first.
    deviceType_ = ChooseStartModel(devices_, runtime_.HasBackend() ? &runtime_.Backend() : nullptr,
                                   ReadDeviceType());
    // A type of 0 means no model was chosen, and it is not written over the saved choice.
    if (deviceType_ != 0) {
        WriteDeviceType(deviceType_);
    }
    // Kept for ShowMessageLine, which then shows the no-models problem with the device list's
    // path.
    noModels_ = devices_.devices.empty();
    FillModelList();
    LoadDeviceDescription();
    MarkStartup("model and store");
    StartDevice();
    MarkStartup("worker started");
    SetMTimer(10);
    SetLanguageChangedHandler([this](int) { ApplyLanguageTexts(); });
    // What other threads handed over before the window could be woken.
    PostMessageW(kMsgUiCalls, 0, 0);
    return ok;
}

// Without a backend, or when Connect does not bring the connection up, the window runs on the
// store alone. QueueTasks then drops tasks, which are applied later from the store.
void DeviceMainDlg::StartDevice() {
    if (!runtime_.HasBackend()) {
        return;
    }
    DeviceDataDB& store = DeviceDataDB::Instance();
    runtime_.Connect(workerViews_, devices_, deviceType_, store);
    if (!runtime_.IsConnectedUp()) {
        return;
    }
    // Device changes arrive from the watcher and are posted so that the connector is touched only
    // on the UI thread.
    runtime_.WatchDeviceChanges([this](const DeviceChange& change) {
        uiCalls_.Post([this, change] { runtime_.Connector().UpdateUSBDevice(change); });
    });
    // The initial sync is queued, and the current profile handed over, before the session starts,
    // so the worker begins with them. workerStarted_ records whether Start succeeded, so that
    // StopDevice stops only a started session.
    runtime_.Tasks().Push(kTaskInitialSync);
    runtime_.Session().SetCurrentProfile(currentProfile_);
    workerStarted_ = runtime_.Session().Start();
}

void DeviceMainDlg::StopDevice() {
    if (!runtime_.IsConnectedUp()) {
        return;
    }
    runtime_.StopWatchingDeviceChanges();
    if (workerStarted_) {
        runtime_.Session().Stop();
        workerStarted_ = false;
    }
    runtime_.CloseBluetoothBattery();
}

void DeviceMainDlg::OnDestroyMessage(HWND hwnd) {
    // The handler is cleared first so that a language change no longer reaches controls that are
    // being destroyed.
    SetLanguageChangedHandler({});
    {
        // SetBatteryInfo uses battery_ under this same lock from the worker's thread. Once it is
        // null, a late report only posts to the queue and never touches the destroyed control.
        std::lock_guard guard(batteryLock_);
        battery_ = nullptr;
    }
    // The worker stops before MDialog destroys the controls it reports to.
    StopDevice();
    uiCalls_.Close();
    RemoveTrayIcon();
    MDialog::OnDestroyMessage(hwnd);
}

void DeviceMainDlg::Quit() {
    RemoveTrayIcon();
    // quitRequested_ lets WM_CLOSE through to the base and makes Run return 0; DoOK then ends the
    // modal loop.
    quitRequested_ = true;
    DoOK();
}

void DeviceMainDlg::TakeInstanceRequest(InstanceRequest request) {
    // Queued, not posted: a request may come before the window exists.
    uiCalls_.Post([this, request] {
        switch (request) {
            case InstanceRequest::kComeForward:
                // Already on the UI thread, so the message handlers are called directly with the
                // parameters the tray and the quit message would carry.
                OnWindowMessage(kMsgTray, 0, kTrayLeftDown);
                break;
            case InstanceRequest::kQuit:
                OnWindowMessage(kMsgQuit, 0, kQuitParam);
                break;
            case InstanceRequest::kReloadTexts:
                OnWindowMessage(kMsgReloadTexts, 0, 0);
                break;
        }
    });
}

// The name is refreshed on the UI thread. The other four refreshes post their own work, and each
// except the macro page first follows the store's active profile.
void DeviceMainDlg::RefreshPagesFromStore() {
    uiCalls_.Post([this] {
        // The command line may have switched the profile.
        FollowActiveProfile();
        ShowProfileName();
    });
    // What a sync's refresh asks of the view, each handed to the UI thread.
    RefreshButtonPage();
    RefreshMacroPage();
    LoadPerformanceSettings();
    RefreshLightPage();
}

// What the first frame does not show waits for it, so that the window is up sooner.
void DeviceMainDlg::AfterFirstFrame() {
    // Reached from the hidden-start post, the first paint and any tray message, so it runs once.
    // It is skipped after a quit, so a closing window gets no tray icon.
    if (afterFirstFrameDone_ || quitRequested_) {
        return;
    }
    afterFirstFrameDone_ = true;
    SetIcon(107);  // for the desktop's task list, not drawn in the window
    AddTrayIcon();
    MarkStartup("tray icon");
    // A hidden start with no tray to come back from waits in the task list instead.
    if (!IsWindowVisible() && !TrayShown()) {
        ShowWindow(SW_SHOWMINNOACTIVE);
    }
    // Following the front application starts only now, after the window is up.
    autoProfile_.Follow(MakeFrontWindowSource());
}

// An icon may exist without a host to show it; that counts as no tray.
bool DeviceMainDlg::TrayShown() {
    return tray_ && tray_->HasHost();
}

void DeviceMainDlg::CloseToTray() {
    if (TrayShown()) {
        ShowWindow(SW_HIDE);  // the program keeps running in the tray
        return;
    }
    // Hidden with no tray the window could only come back by starting talvane again, which
    // nobody would guess: it stays in the task list, and the desktop says so once (not news of
    // the mouse, which the system page's switch is about).
    ShowWindow(SW_MINIMIZE);
    // The kept-running notice is given once per run, even if the window is closed again.
    if (toldKeptRunning_) {
        return;
    }
    toldKeptRunning_ = true;
    if (DesktopNotifier* notifier = Notifier()) {
        notifier->Notify(WideToUtf8(Text(TextId::kKeptRunningTitle)),
                         WideToUtf8(Text(TextId::kKeptRunningMessage)));
    }
}

// Created on first use and kept. It may stay null, which every caller checks.
DesktopNotifier* DeviceMainDlg::Notifier() {
    if (!notifier_) {
        notifier_ = CreateDesktopNotifier();
    }
    return notifier_.get();
}

void DeviceMainDlg::AutoProfileRulesChanged() {
    uiCalls_.Post([this] { LoadAutoProfileRules(); });
}

void DeviceMainDlg::LoadAutoProfileRules() {
    // A non-empty result is the path the unreadable rules file was moved to.
    const std::string setAside = autoProfile_.Load(devices_.ModelName(deviceType_));
    if (!setAside.empty()) {
        std::fprintf(stderr,
                     "talvane: the rules of profiles by application could not be read; the "
                     "file is set aside as %s and the switch is off\n",
                     setAside.c_str());
        ShowWindowMessage(kAutoProfileDamagedText);
    }
    // The system page shows the rules and the switch, so it is refilled from what was just loaded.
    if (systemSettings_) {
        systemSettings_->Fill();
    }
}

void DeviceMainDlg::AddTrayIcon() {
    // Posted: the tray calls from inside its own menu's signal.
    TrayHandlers handlers;
    handlers.activate = [this] { PostMessageW(kMsgTray, 0, kTrayLeftDown); };
    handlers.exit = [this] { PostMessageW(kMsgQuit, 0, kQuitParam); };
    // ShowTrayState returns early while tray_ is null, so the icon gets its look only once it
    // exists.
    tray_ = CreateTrayIcon(std::move(handlers));
    ShowTrayState();
}

TrayState DeviceMainDlg::MouseState() const {
    // batteryLevel_ is -1 while no level is known, which DesktopAlerts treats as no level.
    return {devices_.ModelName(deviceType_), statusTextId_, batteryLevel_, batteryCharging_,
            ProfileName()};
}

void DeviceMainDlg::TellDesktop() {
    // Until the worker has reported a connection, statusTextId_ is not the worker's finding, and
    // alerts_ would take it as the starting state.
    if (!connectionReported_) {
        return;
    }
    const TrayState state = MouseState();
    // Take runs even with notifications off, so alerts_ keeps up with the mouse. Switching
    // notifications on later then does not bring back stale news.
    for (const DesktopAlerts::Alert& alert : alerts_.Take(state)) {
        if (!DesktopNotificationsEnabled()) {
            continue;
        }
        if (DesktopNotifier* notifier = Notifier()) {
            const auto [title, body] = DesktopAlerts::Texts(alert, state, Text);
            notifier->Notify(WideToUtf8(title), WideToUtf8(body));
        }
    }
}

void DeviceMainDlg::ShowTrayState() {
    if (!tray_) {
        return;
    }
    const TrayDescription d = DescribeTray(MouseState(), Text);
    TrayLook look;
    // The icon is the png named by DescribeTray's picture, under the program data folder's tray
    // skin.
    look.iconPath = WideToUtf8(GetProgramDataFolder()) + "skins/theme1/tray/" + d.picture + ".png";
    look.tip = WideToUtf8(d.tip);
    look.openText = WideToUtf8(Text(TextId::kTrayOpen));
    look.statusText = WideToUtf8(d.statusLine);
    look.exitText = WideToUtf8(Text(kTrayExitText));
    tray_->Show(look);
}

void DeviceMainDlg::RemoveTrayIcon() {
    if (tray_) {
        tray_->Remove();
    }
}

void DeviceMainDlg::ComeForward() {
    ShowWindow(SW_SHOWNORMAL);
    BringToTop();
    SetFocus();
    // The whole client area is redrawn, since the window may come back from hidden or minimised.
    InvalidateRect(GetClientRect(), FALSE);
}

// ---- the frame ----

void DeviceMainDlg::InitUI(CRect rect) {
    MarkStartup("window's controls begun");
    // Order matters: the tab containers must exist before the page routes and before UISize places
    // them.
    CreateFrame(rect);
    CreateTabs();
    CreatePages();
    UISize(rect);
    MarkStartup("window's controls built");
}

void DeviceMainDlg::CreateFrame(CRect) {
    homePicture_ = static_cast<MPicture*>(
        m_manager.AddControl(new MPicture(this, kHomePictureId, CRect(), TRUE, TRUE)));
    homePicture_->SetShowMode(SHOW_MODE_STRETCH, 4);
    smallPicture_ = static_cast<MPicture*>(
        m_manager.AddControl(new MPicture(this, kSmallPictureId, CRect(), FALSE, TRUE)));
    smallPicture_->SetShowMode(SHOW_MODE_STRETCH, 4);
    for (UINT id : {kTitleAreaId, kBottomAreaId}) {
        auto* bar =
            static_cast<CArea*>(m_manager.AddControl(new CArea(this, id, CRect(), TRUE, TRUE)));
        bar->SetTransparent(0, 0, kBarColour);
    }
    logo_ = static_cast<MPicture*>(
        m_manager.AddControl(new MPicture(this, kLogoId, CRect(), TRUE, TRUE)));
    logo_->SetImage(L"logo\\logo.png", 1);
    m_manager.AddControl(new MPicture(this, kCaptionPictureId, CRect(), TRUE, TRUE));
    auto* caption = static_cast<MText*>(
        m_manager.AddControl(new MText(this, kModelCaptionId, CRect(), L"M3", TRUE)));
    caption->SetTextColor(Color(0xFFFFFFFF));
    caption->SetAlignment(1);
    caption->SetFontWidth(16);

    auto windowButton = [&](UINT id, const wchar_t* image, int tooltip) {
        auto* b = static_cast<CImageButton*>(
            m_manager.AddControl(new CImageButton(this, id, CRect(), L"", TRUE, TRUE)));
        b->SetImage(image, 4);
        b->SetTooltip(Text(tooltip).c_str());
        return b;
    };
    windowButton(kCloseId, L"sysbtn_close.png", 5);
    maximise_ = windowButton(kMaximiseId, L"sysbtn_maximize.png", 7);
    windowButton(kMinimiseId, L"sysbtn_min.png", 6);

    auto* battery = static_cast<BatteryCtrl*>(
        m_manager.AddControl(new BatteryCtrl(this, kBatteryId, CRect(), TRUE, TRUE)));
    {
        std::lock_guard guard(batteryLock_);
        battery_ = battery;
    }
    battery_->SetImage(L"icon\\icon_battery_bkg.png", 1);
    battery_->SetBatteryIcon(L"icon\\icon_batteryvalue.png", L"icon\\icon_charge.png");
    battery_->SetTextColor(Color(kStateTextColour));
    // The gauge starts in charging state 2, the same state SetBatteryInfo reads as no mouse there.
    battery_->SetBatteryInfo(0, 2);

    deviceState_ = static_cast<CDeviceState*>(m_manager.AddControl(
        new CDeviceState(this, kDeviceStateId, CRect(), Text(kTextNoDevice).c_str(), TRUE, TRUE)));
    deviceState_->SetImage(L"img_area.png", 4);
    deviceState_->SetTextColor(Color(kStateTextColour));
    deviceState_->SetFont(L"Arial", 14, 0);

    auto* profile = static_cast<CIconButton*>(m_manager.AddControl(
        new CIconButton(this, kProfileButtonId, CRect(), Text(61).c_str(), TRUE, TRUE)));
    profile->SetImage(L"img_button.png", 4);
    profile->SetIconImage(L"icon\\icon_arrow_up.png", 4);
    profile->SetTextRect(CRect(0, 0, 180, 26), CRect(160, 12, 174, 24));
    profile->SetTextFont(L"Arial");
    profileButton_ = profile;

    systemButton_ = static_cast<MButton*>(m_manager.AddControl(
        new MButton(this, kSystemButtonId, CRect(), Text(70).c_str(), TRUE, TRUE)));
    systemButton_->SetImage(L"img_button.png", 4);
    systemButton_->SetFont(L"Arial", 18, 0);

    // What only shows lets a press through to the frame, which starts the desktop's move of
    // the window: the whole title strip but its buttons moves it.
    for (UINT id : {kTitleAreaId, kBottomAreaId, kLogoId, kCaptionPictureId, kModelCaptionId,
                    kBatteryId, kDeviceStateId, kHomePictureId}) {
        GetControl(id)->SetRresponse(FALSE);
    }
}

// The strip's items are inserted in kTabs order, so item i matches kTabs[i]. ApplyLanguageTexts
// relies on this when it retitles the tabs by index.
void DeviceMainDlg::CreateTabs() {
    // The containers in the order they are made; the home page and the buttons page start
    // visible, the strip shows the selected one from then on.
    for (UINT id : {kDpiPageId, kLightingPageId, kButtonsPageId, kMacroPageId, kPerformancePageId,
                    kSystemPageId, kHomePageId}) {
        const BOOL visible = id == kButtonsPageId || id == kHomePageId;
        m_manager.AddControl(new MTabLayout(this, id, CRect(), visible));
    }
    // Kept so that ShowSystemPage and OnTabChange can show or hide this container without its tab
    // being selected.
    systemPage_ = GetControl(kSystemPageId);
    tabs_ = static_cast<MTabCtrl*>(
        m_manager.AddControl(new MTabCtrl(this, kTabStripId, CRect(), TRUE, TRUE)));
    tabs_->SetTabType(TAB_TYPE_VERTICAL);
    tabs_->SetTabCtrlWidth(56);
    tabs_->SetTabCtrlHeight(56);
    tabs_->SetLeftRightPading(0, 56);
    tabs_->SetTopBottomPading(0, 336);
    tabs_->SetItemWidth(56, 56, FALSE);
    tabs_->SetItemHeight(56, 56, FALSE);
    for (const TabItem& item : kTabs) {
        tabs_->InsertItem(item.id, Text(item.textId).c_str(), item.icon, GetControl(item.page), 3,
                          0);
    }
    tabs_->SetSelectItem(0);

    // The model list lives on the home page.
    auto* home = GetControl(kHomePageId);
    models_ = static_cast<MComboBox*>(
        home->AddControl(new MComboBox(home, kModelComboId, CRect(), TRUE, TRUE)));
    models_->SetImage(L"img_combobox_device.png", 4);
    models_->SetAlignment(1);
    models_->SetTooltip(Text(kModelListName).c_str());
}

// Only the routes exist at this point. Each page is built when its tab first opens or a getter
// first asks for it.
void DeviceMainDlg::CreatePages() {
    sensorPages_ =
        std::make_unique<SplitById>([this] { return dpiPage_.get(); },
                                    [this] { return performancePage_.get(); }, kFirstPerformanceId);
    // Ids from kFirstPerformanceId up reach the performance page, and lower ids the DPI page.
    SetPageHandler(NotificationRoute::kDpiPage, sensorPages_.get());
    systemRoute_ =
        std::make_unique<SplitById>([this] { return pointerPanel_.get(); },
                                    [this] { return systemSettings_.get(); }, kFirstSystemId);
    // Below kFirstSystemId the pointer panel answers, from there the system page.
    SetPageHandler(NotificationRoute::kSystemPage, systemRoute_.get());
}

// Tabs without a page built on demand count as built, so OpenPage leaves them alone.
bool DeviceMainDlg::PageBuilt(int tab) const {
    switch (tab) {
        case kButtonsTab:
            return buttonPage_ != nullptr;
        case kDpiTab:
            return dpiPage_ != nullptr;
        case kMacroTab:
            return macroPage_ != nullptr;
        case kLightingTab:
            return lightingPage_ != nullptr;
        case kPerformanceTab:
            return performancePage_ != nullptr;
        case kSystemTab:
            return systemSettings_ != nullptr;
        default:
            return true;
    }
}

void DeviceMainDlg::OpenPage(int tab) {
    // Before the window's controls exist there are no containers to build into.
    if (!tabs_ || PageBuilt(tab)) {
        return;
    }
    switch (tab) {
        case kButtonsTab:
            BuildButtonPage();
            break;
        case kDpiTab:
            BuildDpiPage();
            break;
        case kMacroTab:
            BuildMacroPage();
            break;
        case kLightingTab:
            BuildLightingPage();
            break;
        case kPerformanceTab:
            BuildPerformancePage();
            break;
        case kSystemTab:
            BuildSystemPage();
            break;
        default:
            break;
    }
}

// Each getter builds its page on demand, so after InitUI a caller gets the page even if its tab
// was never opened.
DpiPage* DeviceMainDlg::GetDpiPage() {
    OpenPage(kDpiTab);
    return dpiPage_.get();
}

PerformancePage* DeviceMainDlg::GetPerformancePage() {
    OpenPage(kPerformanceTab);
    return performancePage_.get();
}

// The pointer panel is built together with the performance page into the same container, so
// opening that tab gives both.
PointerSettingsPanel* DeviceMainDlg::GetPointerSettingsPanel() {
    OpenPage(kPerformanceTab);
    return pointerPanel_.get();
}

LightingPage* DeviceMainDlg::GetLightingPage() {
    OpenPage(kLightingTab);
    return lightingPage_.get();
}

ButtonPage* DeviceMainDlg::GetButtonPage() {
    OpenPage(kButtonsTab);
    return buttonPage_.get();
}

SystemPage* DeviceMainDlg::GetSystemPage() {
    OpenPage(kSystemTab);
    return systemSettings_.get();
}

MacroPage* DeviceMainDlg::GetMacroPage() {
    OpenPage(kMacroTab);
    return macroPage_.get();
}

PageServices DeviceMainDlg::Services() {
    return PageServices{DeviceDataDB::Instance(), [this] { return currentProfile_; },
                        [this](const std::vector<PageTask>& tasks) { QueueTasks(tasks); },
                        [this](int title, int message) {
                            // The question counts as answered yes unless the box returns 2.
                            return ShowMessageBox(title, message, GetSafeHwnd(),
                                                  CUIMessageBox::kTwoButtons) != 2;
                        }};
}

std::function<void(int, int)> DeviceMainDlg::Notice() {
    return [this](int title, int text) {
        ShowMessageBox(title, text, GetSafeHwnd(), CUIMessageBox::kOneButton);
    };
}

// Each page's Build applies the current texts and fills it from the store; the window adds
// what only it keeps (the model's buttons, the firmware) and the page's place.

void DeviceMainDlg::BuildButtonPage() {
    // Build, then the model's buttons, then the layout. The route is set last, so notifications
    // reach the page only once it is complete.
    buttonPage_ = std::make_unique<ButtonPage>(Services(), keyCapture_, Notice());
    buttonPage_->Build(*GetControl(kButtonsPageId));
    buttonPage_->SetButtons(description_.buttons);
    buttonPage_->Layout(GetClientRect(), scale_);
    SetPageHandler(NotificationRoute::kButtonPage, buttonPage_.get());
}

void DeviceMainDlg::BuildDpiPage() {
    dpiPage_ = std::make_unique<DpiPage>(Services(), Notice());
    dpiPage_->Build(*GetControl(kDpiPageId));
    dpiPage_->Layout(GetClientRect(), scale_);
    SetPageHandler(NotificationRoute::kDpiSlider, dpiPage_.get());
}

void DeviceMainDlg::BuildLightingPage() {
    lightingPage_ = std::make_unique<LightingPage>(Services());
    lightingPage_->Build(*GetControl(kLightingPageId));
    lightingPage_->Layout(GetClientRect(), scale_);
    SetPageHandler(NotificationRoute::kLightingPage, lightingPage_.get());
}

void DeviceMainDlg::BuildPerformancePage() {
    performancePage_ = std::make_unique<PerformancePage>(Services());
    performancePage_->Build(*GetControl(kPerformancePageId));
    performancePage_->Layout(GetClientRect(), scale_);
    pointerSettings_ = CreateDesktopPointerSettings();
    // The panel has no route of its own; its notifications reach it through systemRoute_, by id
    // below kFirstSystemId.
    pointerPanel_ = std::make_unique<PointerSettingsPanel>(*pointerSettings_);
    pointerPanel_->Build(*GetControl(kPerformancePageId));
    pointerPanel_->Layout(GetClientRect(), scale_);
}

void DeviceMainDlg::BuildSystemPage() {
    systemSettings_ = std::make_unique<SystemPage>(SystemPageServices{
        Services(),
        [this] {
            // The page sees no mouse when the worker is down or the settings are not available. A
            // Bluetooth connection counts as a mode of its own.
            if (!runtime_.IsConnectedUp() || !settingsAvailable_) {
                return MouseReach::kAbsent;
            }
            return runtime_.ConnectionMode() == kConnectionBluetooth ? MouseReach::kBluetooth
                                                                     : MouseReach::kReady;
        },
        Notice(),
        [this] { return devices_.ModelName(deviceType_); },
        [this]() -> DeviceTaskQueue* {
            return runtime_.IsConnectedUp() ? &runtime_.Tasks() : nullptr;
        },
        [this](std::function<void()> call) { uiCalls_.Post(std::move(call)); },
        [this] {
            // Whether or not the mouse takes the reset, the store has changed under every page.
            currentProfile_ = EnsureProfiles(DeviceDataDB::Instance(), Text(kProfileWordText));
            RefillPages();
        },
        {autoProfile_,
         [] {
             ProfileList profiles;
             // Profile names for the rules editor, read fresh from the store each time.
             ReadProfiles(DeviceDataDB::Instance(), profiles);
             std::vector<std::wstring> names;
             for (const auto& p : profiles) {
                 names.push_back(p->name);
             }
             return names;
         },
         Notice()}});
    systemSettings_->Build(*GetControl(kSystemPageId));
    systemSettings_->ShowSoftwareVersion(devices_.softwareVersion);
    // Versions reported before this page existed were kept by ShowFirmwareVersions and are shown
    // now.
    if (firmwareKnown_) {
        systemSettings_->ShowVersions(firmwareDevice_, firmwareMouse_);
    }
    systemSettings_->Layout(GetClientRect(), scale_);
    SetPageHandler(NotificationRoute::kAutostart, systemSettings_.get());
}

void DeviceMainDlg::BuildMacroPage() {
    MacroPageWindow window{[this] { return GetSafeHwnd(); },
                           [this](int title, const std::wstring& message) {
                               ShowMessageBox(title, message, GetSafeHwnd(),
                                              CUIMessageBox::kOneButton);
                           },
                           [] {
                               // Steady-clock milliseconds, which never go back when the wall
                               // clock is changed.
                               return std::chrono::duration_cast<std::chrono::milliseconds>(
                                          std::chrono::steady_clock::now().time_since_epoch())
                                   .count();
                           },
                           // The button page's macro names and the buttons bound to them; a
                           // button page built later reads them from the store.
                           [this] {
                               if (buttonPage_) {
                                   buttonPage_->RefreshMacros();
                               }
                           }};
    macroPage_ = std::make_unique<MacroPage>(Services(), keyCapture_, std::move(window));
    macroPage_->Build(*GetControl(kMacroPageId));
    macroPage_->Layout(GetClientRect(), scale_);
    SetPageHandler(NotificationRoute::kMacroPage, macroPage_.get());
}

void DeviceMainDlg::FollowActiveProfile() {
    // Whenever the mouse is online, autoProfile_ is told it is back before the active profile is
    // compared.
    if (runtime_.IsConnectedUp() && runtime_.Session().Online()) {
        autoProfile_.MouseBack();
    }
    const int active = DeviceDataDB::Instance().GetActiveProfile();
    // An active profile below 1 is ignored, and an unchanged one does nothing. A new one is taken
    // as chosen by hand, so automatic switching does not override it.
    if (active >= 1 && active != currentProfile_) {
        // The mouse's own button or the command line chose it.
        autoProfile_.ChosenByHand();
        currentProfile_ = active;
        RefillPages();
    }
}

void DeviceMainDlg::FillSensorPages() {
    if (dpiPage_) {
        dpiPage_->Fill();
    }
    if (performancePage_) {
        performancePage_->Fill();
    }
    // The profile's left-button lock.
    if (systemSettings_) {
        systemSettings_->Fill();
    }
}

void DeviceMainDlg::QueueTasks(const std::vector<PageTask>& tasks) {
    if (!runtime_.IsConnectedUp()) {
        return;  // stored; the mouse gets it with the next read-back
    }
    for (const PageTask& task : tasks) {
        runtime_.Tasks().Push(task);
    }
}

void DeviceMainDlg::UISize(CRect rect) {
    // The logo control exists only after CreateFrame, so calls that come earlier do nothing.
    if (!GetControl(kLogoId)) {
        return;
    }
    SetMaximiseImage();
    layout_ =
        LayOutFrame(rect, {ImageSize(smallPicture_), ImageSize(logo_), ImageSize(homePicture_)});
    // The scale of this layout is kept for pages built later and for the fonts on the message line
    // and the model list.
    scale_ = layout_.scale;
    smallPicture_->SetRect(layout_.smallPicture);
    GetControl(kTitleAreaId)->SetRect(layout_.titleArea);
    GetControl(kBottomAreaId)->SetRect(layout_.bottomArea);
    GetControl(kCloseId)->SetRect(layout_.close);
    GetControl(kMinimiseId)->SetRect(layout_.minimise);
    battery_->SetRect(layout_.battery);
    deviceState_->SetRect(layout_.deviceState);
    // An empty logo rectangle from the layout leaves the logo where it was.
    if (!layout_.logo.IsRectEmpty()) {
        logo_->SetRect(layout_.logo);
    }
    profileButton_->SetRect(layout_.profileButton);
    tabs_->SetRect(layout_.tabStrip);
    for (const TabItem& item : kTabs) {
        GetControl(item.page)->SetRect(layout_.page);
    }
    PlaceHomePicture();
    // On Bluetooth each relayout puts the Bluetooth message back on the line.
    if (runtime_.IsConnectedUp() && runtime_.ConnectionMode() == kConnectionBluetooth) {
        ShowWindowMessage(kTextBluetoothMessage);
    } else {
        ShowMessageLine();
    }
    const auto layout = [&](auto& page) {
        if (page) {
            page->Layout(rect, scale_);
        }
    };
    layout(buttonPage_);
    layout(dpiPage_);
    layout(lightingPage_);
    layout(performancePage_);
    layout(pointerPanel_);
    layout(systemSettings_);
    layout(macroPage_);
}

void DeviceMainDlg::PlaceHomePicture() {
    homePicture_->SetRect(layout_.homePicture);
    models_->SetRect(layout_.modelChooser);
    models_->SetFont(L"Arial", Scaled(scale_, 14), 0);
}

void DeviceMainDlg::SetMaximiseImage() {
    // Zoom is asked only of an existing window; otherwise the maximise picture is shown.
    const bool zoomed = IsWindow() && Platform::Current().IsZoomed(GetSafeHwnd());
    maximise_->SetImage(zoomed ? L"sysbtn_restore.png" : L"sysbtn_maximize.png", 4);
}

void DeviceMainDlg::ShowWindowMessage(int textId) {
    // The id is kept so that a language change can look the text up again. Messages without an id
    // keep 0.
    messageTextId_ = textId;
    messageText_ = Text(textId);
    ShowMessageLine();
}

void DeviceMainDlg::ShowMessageLine() {
    std::wstring problem;
    // A problem overrides the message. With no models and a store problem, both are shown, joined
    // by a blank line; only when both are empty does messageText_ show.
    if (noModels_) {
        problem =
            TextWithPath(StoreTexts::kNoModels, WideToUtf8(DeviceListPath(GetProgramDataFolder())));
    }
    const std::wstring store = StoreProblemText(DeviceDataDB::Instance());
    if (!store.empty()) {
        problem += (problem.empty() ? L"" : L"\n\n") + store;
    }
    problemText_ = problem;
    const std::wstring& shown = problem.empty() ? messageText_ : problem;
    SetMessage(CString(shown.c_str()), layout_.message, Scaled(scale_, 14));
    ShowPagesWithStore();
}

// Without a store the mouse's pages would show values that are nobody's (levels of 0, no
// profile): their tabs wait under the message until the store is there. Home and the system
// page (language, start, notifications) stay.
void DeviceMainDlg::ShowPagesWithStore() {
    // This also runs while the frame is still being built, before the tab strip and profile button
    // exist.
    if (!tabs_ || !profileButton_) {
        return;
    }
    const bool store = DeviceDataDB::Instance().IsOpened();
    for (int index = 0; index < tabs_->GetItemCount(); ++index) {
        const int id = static_cast<int>(tabs_->GetItemID(index));
        if (id != kHomeTab && id != kSystemTab) {
            tabs_->SetItemEnabled(index, store);
        }
    }
    profileButton_->SetVisible(store);
    // A tab that has just been disabled cannot stay on show, so the window falls back to the home
    // tab.
    if (!store && currentTab_ != kHomeTab && currentTab_ != kSystemTab) {
        SelectHomeTab();
    }
}

void DeviceMainDlg::SelectHomeTab() {
    // Selecting the item alone does not run the change, so OnTabChange is called for it too.
    for (int index = 0; index < tabs_->GetItemCount(); ++index) {
        if (static_cast<int>(tabs_->GetItemID(index)) == kHomeTab) {
            tabs_->SetSelectItem(index);
            OnTabChange(index);
        }
    }
}

// A store that could not be opened is tried again: its cause may have gone meanwhile.
void DeviceMainDlg::RetryMissingStore() {
    // KeepAtPath reports whether the store was opened anew at its path. Only then are the pages
    // refilled and the message line redrawn.
    if (!DeviceDataDB::Instance().IsOpened() &&
        DeviceDataDB::Instance().KeepAtPath() == DeviceDataDB::AtPath::kReopened) {
        RefillPages();
        ShowMessageLine();
    }
}

// ---- the models and their descriptions ----

void DeviceMainDlg::FillModelList() {
    models_->DelAllItems();
    for (const DeviceEntry& device : devices_.devices) {
        models_->AddItem(device.name.c_str(), device.device_type);
    }
    // Index 0 is the fallback. The loop then picks the entry of deviceType_, and if the type
    // appears twice the last entry wins.
    models_->SetCurSel(0);
    for (int i = 0; i < static_cast<int>(devices_.devices.size()); ++i) {
        if (devices_.devices[i].device_type == deviceType_) {
            models_->SetCurSel(i);
        }
    }
    models_->SetVisible(devices_.ShowsModelList());
}

void DeviceMainDlg::LoadDeviceDescription() {
    const std::wstring model = devices_.ModelName(deviceType_);
    // The model's store is opened first; the message line, the profiles, the rules and the pages
    // all read it.
    OpenModelDatabase(model);
    ShowMessageLine();
    DeviceDataDB& store = DeviceDataDB::Instance();
    currentProfile_ = EnsureProfiles(store, Text(kProfileWordText));
    // Kept at 1 or more even when EnsureProfiles gives less, for example without a store.
    if (currentProfile_ < 1) {
        currentProfile_ = 1;
    }
    LoadAutoProfileRules();
    ShowProfileName();
    FillSensorPages();
    if (lightingPage_) {
        lightingPage_->Fill();
    }
    if (macroPage_) {
        macroPage_->Fill();  // another model's store
    }
    const DescriptionReadResult read =
        ::LoadDeviceDescription(DeviceDescriptionPath(GetProgramDataFolder(), model), description_);
    if (buttonPage_) {
        buttonPage_->SetButtons(description_.buttons);
    }
    // The button page has already been given description_.buttons. Only the pictures are kept from
    // the previous model when the file is not read.
    if (!read.loaded) {
        return;  // the previous model's pictures stay
    }
    if (read.picturesFound) {
        const DevicePictures& p = description_.pictures;
        homePicture_->SetImage(DevicePictureName(p.homeImage).c_str(), 1);
        smallPicture_->SetImage(DevicePictureName(p.mouseImage).c_str(), 1);
        if (auto* caption = static_cast<MPicture*>(GetControl(kCaptionPictureId))) {
            caption->SetImage(DevicePictureName(p.capImage).c_str(), 1);
        }
    }
    UISize(GetClientRect());
}

std::wstring DeviceMainDlg::ProfileName() const {
    std::wstring name;
    DeviceDataDB::Instance().GetProfileName(currentProfile_, name);
    // The stored name is localised for the current language.
    return LocaliseProfileName(name, CurrentLanguageId());
}

void DeviceMainDlg::ShowProfileName() {
    profileButton_->SetTitle(ProfileName().c_str());
    // Which rule of the application in front chose it, when one did.
    const std::wstring& rule = autoProfile_.SwitchedBy();
    profileButton_->SetTooltip(
        rule.empty() ? L"" : FormatText(Text(kSwitchedByRuleText), {rule}).c_str());
    ShowTrayState();  // its tip names the profile
}

// ---- notifications ----

void DeviceMainDlg::SetPageHandler(NotificationRoute route, MainPageHandler* handler) {
    // One handler per route; a later call for the same route replaces the earlier handler.
    pages_[static_cast<int>(route)] = handler;
}

LRESULT DeviceMainDlg::OnMessage(UINT id, UINT code, UINT wParam, LONG lParam) {
    const NotificationRoute route = RouteNotification(id, code);
    switch (route) {
        case NotificationRoute::kNone:
            return 0;
        case NotificationRoute::kClose:
            CloseToTray();
            return 0;
        case NotificationRoute::kMinimise:
            OnMinimize();
            return 0;
        case NotificationRoute::kMaximise:
            OnMaximise();
            return 0;
        case NotificationRoute::kTabs:
            OnTabChange(static_cast<int>(wParam));
            return 0;
        case NotificationRoute::kModel:
            OnModelChange();
            return 0;
        case NotificationRoute::kProfileButton:
            OnProfileButton();
            return 0;
        case NotificationRoute::kSystemButton:
            ShowSystemPage();
            return 0;
        // Only a consumed notification answers 1; the frame's own routes answer 0.
        case NotificationRoute::kConsumed:
            return 1;
        default:
            return RoutePage(route, id, code, wParam, lParam);
    }
}

LRESULT DeviceMainDlg::RoutePage(NotificationRoute route, UINT id, UINT code, UINT wParam,
                                 LONG lParam) {
    MainPageHandler* page = pages_[static_cast<int>(route)];
    if (!page) {
        return 0;
    }
    const auto notify = [&] {
        return Guarded([&] { return page->OnNotify(id, code, wParam, lParam); });
    };
    // While a store failure is being answered, a modal box may deliver notifications. They go
    // straight to the page, without the store checks that would start another answer.
    if (answeringStoreFailure_) {
        return notify();
    }
    if (!KeepStoreForChange()) {
        return 0;
    }
    // Failures are counted per thread before and after the handler, so a failure in SQLite during
    // this notification is noticed even though the handler swallowed it.
    const uint64_t failuresBefore = SQLiteDB::FailureCountOnThisThread();
    const LRESULT result = notify();
    // Without a store the operations refuse before SQLite is asked, so a click says it too.
    if (SQLiteDB::FailureCountOnThisThread() != failuresBefore ||
        (code == NOTIFY_CLICKED && !DeviceDataDB::Instance().IsOpened())) {
        AnswerStoreFailure();
    }
    return result;
}

LRESULT DeviceMainDlg::Guarded(const std::function<LRESULT()>& handler) {
    // What the file layer may throw (a path it cannot take, a folder it cannot list) ends the
    // handler, not the program.
    try {
        // Only std::exception is caught; the notification then answers 0 after a box and a trace.
        return handler();
    } catch (const std::exception& e) {
        TraceFailure(std::string("main window: a page handler failed: ") + e.what());
        ShowMessageBox(kNoticeTitleText, kFileFailedText, GetSafeHwnd(), CUIMessageBox::kOneButton);
        return 0;
    }
}

bool DeviceMainDlg::KeepStoreForChange() {
    DeviceDataDB& store = DeviceDataDB::Instance();
    const bool wasOpen = store.IsOpened();
    // KeepAtPath gives three outcomes. If the store was not reopened, the change goes ahead. If it
    // was reopened after being closed, the pages are refilled and the change goes ahead. If it was
    // reopened while open, the file was created again, so the user is told and the change is
    // dropped.
    if (store.KeepAtPath() != DeviceDataDB::AtPath::kReopened) {
        return true;  // the same file, or none: a change then fails and is answered
    }
    RefillPages();
    ShowMessageLine();
    if (!wasOpen) {
        return true;  // picked up again once its cause has gone
    }
    // The flag is set while the box is up, so notifications during its loop bypass these checks.
    answeringStoreFailure_ = true;
    ShowMessageBox(576, TextWithPath(StoreTexts::kStoreCreatedAgain, store.Path()), GetSafeHwnd(),
                   CUIMessageBox::kOneButton);
    answeringStoreFailure_ = false;
    return false;
}

void DeviceMainDlg::AnswerStoreFailure() {
    // The flag is held while the box is up and while the pages refill from what the store really
    // holds.
    answeringStoreFailure_ = true;
    ShowMessageLine();
    ShowMessageBox(576, Text(StoreTexts::kNotStored), GetSafeHwnd(), CUIMessageBox::kOneButton);
    RefillPages();
    answeringStoreFailure_ = false;
}

void DeviceMainDlg::RefillPages() {
    DeviceDataDB& store = DeviceDataDB::Instance();
    if (store.IsOpened()) {
        // Profiles are ensured only in an open store, and std::max keeps the current one at 1 or
        // more.
        currentProfile_ = std::max(1, EnsureProfiles(store, Text(kProfileWordText)));
    }
    ShowProfileName();
    if (buttonPage_) {
        buttonPage_->Fill();
    }
    FillSensorPages();
    if (lightingPage_) {
        lightingPage_->Fill();
    }
    if (macroPage_) {
        macroPage_->Fill();
    }
}

void DeviceMainDlg::OnMaximise() {
    OnMaximize();
    SetMaximiseImage();
}

void DeviceMainDlg::OnTabChange(int index) {
    // Page 50 is also the system tab's own page, which the strip has just shown.
    if (systemPage_->IsVisible() && tabs_->GetItemID(index) != kSystemTab) {
        systemPage_->SetVisible(FALSE);
    }
    const int id = static_cast<int>(tabs_->GetItemID(index));
    // Leaving a tab ends any key capture, and leaving the macro tab lets its page leave first.
    if (id != currentTab_) {
        EndKeyCapture();  // a page's capture field takes keys only while it is on show
        if (currentTab_ == kMacroTab && macroPage_) {
            macroPage_->Leave();
        }
    }
    OpenPage(id);
    // The large home picture shows only on the home tab, and the small picture everywhere else.
    if (currentTab_ == kHomeTab) {
        homePicture_->SetVisible(FALSE);
        smallPicture_->SetVisible(TRUE);
    }
    if (id == kHomeTab) {
        smallPicture_->SetVisible(FALSE);
        homePicture_->SetVisible(TRUE);
    }
    currentTab_ = id;
}

void DeviceMainDlg::ShowSystemPage() {
    // The system page has its own button rather than a selected tab, so the strip is cleared and
    // the container shown directly.
    tabs_->SetSelectItem(-1);
    OnTabChange(-1);
    OpenPage(kSystemTab);
    systemPage_->SetVisible(TRUE);
}

void DeviceMainDlg::OnModelChange() {
    const int type = static_cast<int>(models_->GetCurData());
    // Reselecting the same model does nothing while the worker runs. Without a worker a
    // reselection reloads the model's store and description.
    if (type == deviceType_ && runtime_.IsConnectedUp()) {
        return;
    }
    deviceType_ = type;
    WriteDeviceType(type);
    if (runtime_.IsConnectedUp()) {
        runtime_.Connector().SetCurrentType(type);
    }
    LoadDeviceDescription();
    if (!runtime_.IsConnectedUp()) {
        return;
    }
    runtime_.Tasks().Push(kTaskDeviceTypeChanged);
    // A wait dialog still showing is closed before a new one is made, and the old object is then
    // dropped when waitDlg_ is replaced.
    if (waitDlg_ && waitDlg_->IsWindow()) {
        waitDlg_->DoOK();
    }
    // The worker closes it once the new model is read; a new one each time, as the old one's
    // loop may still be unwinding.
    auto wait = std::make_unique<WaitDlg>();
    WaitDlg* shown = wait.get();
    waitDlg_ = std::move(wait);
    shown->Show(GetSafeHwnd());
}

void DeviceMainDlg::OnProfileButton() {
    const bool bluetooth =
        runtime_.IsConnectedUp() && runtime_.ConnectionMode() == kConnectionBluetooth;
    // Unavailable settings come first, then a Bluetooth connection; only otherwise does the
    // profile dialog open.
    if (!settingsAvailable_) {
        ShowMessageBox(576, 57, GetSafeHwnd(), CUIMessageBox::kOneButton);
    } else if (bluetooth) {
        ShowMessageBox(61, 56, GetSafeHwnd(), CUIMessageBox::kOneButton);
    } else {
        OpenProfileDialog();
    }
}

void DeviceMainDlg::OpenProfileDialog() {
    const HWND self = GetSafeHwnd();
    // The dialog is placed just above the profile button.
    ProfileDlg::Open(self, currentProfile_,
                     ProfileDlg::RectAboveButton(self, profileButton_->GetRect()));
}

void DeviceMainDlg::SwitchProfile(int profile) {
    const PageResult result = ::SwitchProfile(DeviceDataDB::Instance(), profile);
    // A failed switch changes nothing here; a failure of the store is answered, and any other
    // failure only traced.
    if (!result.ok) {
        TraceFailure("main window: profile " + std::to_string(profile) + " not switched to");
        if (result.storeFailed) {
            AnswerStoreFailure();
        }
        return;
    }
    currentProfile_ = profile;
    RefillPages();
    // The worker takes the new profile with the switch's task, after what was queued before;
    // a switch still waiting is replaced, so the mouse goes straight to the last one.
    if (runtime_.IsConnectedUp()) {
        for (const PageTask& task : result.tasks) {
            runtime_.Tasks().PushReplacing(task);
        }
    }
}

void DeviceMainDlg::ImportProfile() {
    const ProfileFileOutcome outcome = ImportProfileThroughDialog(
        GetSafeHwnd(), DeviceDataDB::Instance(), currentProfile_, lightingShown_);
    // A refusal with no message of its own shows the generic import text.
    if (outcome.kind == ProfileFileOutcome::kRefused) {
        ShowMessageBox(kImportTitleText,
                       outcome.message.empty() ? Text(kImportRefusedText) : outcome.message,
                       GetSafeHwnd(), CUIMessageBox::kOneButton);
    } else if (outcome.kind == ProfileFileOutcome::kDone) {
        // Every page, also when no mouse is there to take the tasks.
        RefillPages();
        QueueTasks(outcome.result.tasks);
    }
}

void DeviceMainDlg::ExportProfile(int profile) {
    const ProfileFileOutcome outcome = ExportProfileThroughDialog(
        GetSafeHwnd(), DeviceDataDB::Instance(), profile, lightingShown_);
    if (outcome.kind == ProfileFileOutcome::kRefused) {
        ShowMessageBox(kExportTitleText,
                       outcome.message.empty() ? Text(kExportFailedText) : outcome.message,
                       GetSafeHwnd(), CUIMessageBox::kOneButton);
    }
}

// ---- window messages ----

LRESULT DeviceMainDlg::OnWindowMessage(UINT msg, WPARAM wParam, LPARAM lParam) {
    if (macroPage_) {
        // The macro page sees every message first, since it records input. Key capture may then
        // consume the message before any other handling.
        macroPage_->ObserveInput(msg, wParam, lParam);  // recording, key capture
    }
    if (keyCapture_.TakeMessage(msg, wParam, lParam)) {
        return 0;
    }
    switch (msg) {
        case WM_KILLFOCUS:
            // Held keys are forgotten because their releases will go to another window.
            keyCapture_.ForgetHeldKeys();  // their releases go to another window
            break;
        case WM_ACTIVATE:
            if (wParam == WA_INACTIVE) {
                keyCapture_.ForgetHeldKeys();
                EndKeyCapture();  // keys typed after coming back are not taken unasked
            }
            break;
        case kMsgUiCalls:
            uiCalls_.RunQueued();
            return 0;
        case WM_CLOSE:
            // Only a quit ends the window; the window manager's close hides it to the tray.
            if (!quitRequested_) {
                CloseToTray();
                return 0;
            }
            break;
        case WM_COMMAND:
            if (wParam == kCommandExit) {
                Quit();
                return 0;
            }
            if (wParam == kCommandAbout) {
                // The about box gets the firmware text read as a number, for example "1.05" as
                // 0x105.
                AboutDlg about(FirmwareNumber(firmwareDevice_));
                about.Show(GetSafeHwnd());
                return 0;
            }
            break;
        case kMsgAfterFirstFrame:
            AfterFirstFrame();
            return 0;
        case kMsgTray:
            AfterFirstFrame();  // a tray message before the first frame finds the tray
            if (lParam == kTrayLeftDown || lParam == kTrayLeftDoubleClick) {
                ComeForward();
            } else if (lParam == kTrayRightUp && tray_) {
                tray_->PopUpMenu();
            }
            return 0;
        case kMsgQuit:
            if (lParam == kQuitParam) {
                Quit();
            }
            return 0;
        case kMsgProfileChoice:
            // Profile choices touch files and the store, so an exception ends the choice but not
            // the program.
            return Guarded([&] {
                if (wParam == kProfileSwitch) {
                    autoProfile_.ChosenByHand();
                    SwitchProfile(static_cast<int>(lParam));
                } else if (wParam == kProfileImport) {
                    ImportProfile();
                } else if (wParam == kProfileExport) {
                    ExportProfile(static_cast<int>(lParam));
                }
                return LRESULT(0);
            });
        case kMsgMacroMenu:
        case kMsgMacroInsertMenu:
        case kMsgMacroItemMenu:
            // Menu messages reach the macro page through its route with the message number as the
            // id, bypassing RouteNotification.
            RoutePage(NotificationRoute::kMacroPage, msg, 0, static_cast<UINT>(wParam),
                      static_cast<LONG>(lParam));
            return 0;
        case kMsgProfileRenameRefused:
            ShowMessageBox(576, 577, GetSafeHwnd(), CUIMessageBox::kOneButton);
            return 0;
        case kMsgReloadTexts:
            ReloadLanguage();
            break;
        case WM_PAINT:
            // The base paints the first frame before the after-first-frame work is posted, so the
            // window is drawn before the tray and the front-window source are set up.
            if (!painted_) {
                const LRESULT result = MDialog::OnWindowMessage(msg, wParam, lParam);
                painted_ = true;
                MarkStartup("first frame painted");
                PostMessageW(kMsgAfterFirstFrame, 0, 0);
                return result;
            }
            break;
        default:
            break;
    }
    return MDialog::OnWindowMessage(msg, wParam, lParam);
}

void DeviceMainDlg::EndKeyCapture() {
    if (!keyCapture_.Active()) {
        return;
    }
    // The capture field loses the focus, which stops its capture and redraws it.
    GetPaintManager().SetFocusControl(nullptr);
    // Stopping the capture on its current target after the focus change keeps the key state
    // consistent.
    keyCapture_.Stop(keyCapture_.Target());
}

BOOL DeviceMainDlg::OnLButtonDown(UINT, CPoint) {
    // A press anywhere, as on a waiting tab, tries the missing store again before the control
    // under it takes the press.
    RetryMissingStore();
    return 0;
}

BOOL DeviceMainDlg::OnNcActivate(BOOL active) {
    if (active) {
        RetryMissingStore();
    }
    // The desktop's pointer settings may have changed while the window was in the background.
    if (active && currentTab_ == kPerformanceTab && pointerPanel_) {
        pointerPanel_->Load();
    }
    return 0;
}

BOOL DeviceMainDlg::PreTranslateMessage(MSG* msg) {
    // While a capture is active, key messages skip the dialog's own translation, so every key
    // reaches the capture.
    if (keyCapture_.Active() && msg != nullptr && IsKeyMessage(msg->message)) {
        return 0;
    }
    return MDialog::PreTranslateMessage(msg);
}

// ---- texts ----

void DeviceMainDlg::ReloadLanguage() {
    // Another process may have changed the stored language.
    const int stored = ReadLanguageCode();
    // A stored code of 0 leaves the current language. Any other code is mapped to a supported
    // language.
    if (stored != 0) {
        SetCurrentLanguageId(SupportedLanguage(stored));
    }
    ApplyLanguageTexts();
}

void DeviceMainDlg::ApplyLanguageTexts() {
    // Before the controls exist there is nothing to retitle, and InitUI builds them with the
    // current texts anyway.
    if (!tabs_) {
        return;
    }
    Manager::SetFontName(L"Arial");
    FontLibrary::Instance().SetTextLanguage(TextLanguageTag(CurrentLanguageId()));
    static_cast<MControl*>(GetControl(kCloseId))->SetTooltip(Text(5).c_str());
    static_cast<MControl*>(GetControl(kMinimiseId))->SetTooltip(Text(6).c_str());
    maximise_->SetTooltip(Text(7).c_str());
    for (int i = 0; i < tabs_->GetItemCount(); ++i) {
        const int textId = kTabs[i].textId;
        tabs_->SetItemText(i, Text(textId).c_str());
    }
    systemButton_->SetTitle(Text(70).c_str());
    models_->SetTooltip(Text(kModelListName).c_str());
    // The status and the message are looked up again by their kept ids. A message line without an
    // id keeps its text.
    ShowStatusText(statusTextId_);
    if (messageTextId_ != 0) {
        ShowWindowMessage(messageTextId_);
    } else {
        ShowMessageLine();
    }
    ShowProfileName();
    // A page built later takes the texts of its moment.
    const auto retitle = [](auto& page) {
        if (page) {
            page->ApplyTexts();
        }
    };
    retitle(buttonPage_);
    retitle(dpiPage_);
    retitle(lightingPage_);
    retitle(performancePage_);
    retitle(pointerPanel_);
    retitle(systemSettings_);
    retitle(macroPage_);
    // The fonts again, and what is sized by its text.
    UISize(GetClientRect());
}

// ---- the worker's view: handed to the UI thread ----

void DeviceMainDlg::ShowStatusText(int textId) {
    statusTextId_ = textId;
    // The tray and the desktop alerts both read statusTextId_, so it is stored first.
    deviceState_->SetTitle(Text(textId).c_str());
    ShowTrayState();
    TellDesktop();
}

void DeviceMainDlg::CloseSecondaryWindows() {
    // The titles are compared on the UI thread, where the Manager's windows live.
    uiCalls_.Post([] { CloseWindowsByTitle(); });
}

void DeviceMainDlg::SetBatteryInfo(int level, int charging) {
    std::lock_guard guard(batteryLock_);
    // The gauge is updated directly on the calling thread, under the lock that OnDestroyMessage
    // takes to clear battery_.
    if (battery_) {
        battery_->SetBatteryInfo(level, charging);  // safe from any thread
    }
    uiCalls_.Post([this, level, charging] {
        // Charging state 2 is the empty gauge of a mouse that is not there or asleep.
        batteryLevel_ = charging == 2 ? -1 : level;
        batteryCharging_ = charging == 1;
        ShowTrayState();
        TellDesktop();
    });
}

void DeviceMainDlg::ClearMessageLine() {
    uiCalls_.Post([this] {
        messageText_.clear();
        messageTextId_ = 0;
        ShowMessageLine();
    });
}

void DeviceMainDlg::SetStatusText(int textId) {
    uiCalls_.Post([this, textId] {
        // Set before ShowStatusText, so TellDesktop takes this first reported state as the
        // starting point.
        connectionReported_ = true;
        ShowStatusText(textId);
        if (textId == kTextNoDevice) {
            ShowUnopenedMouse();
        }
    });
}

void DeviceMainDlg::ShowUnopenedMouse() {
    // A mouse that is there but cannot be opened says why, and what to do.
    std::wstring text;
    for (const std::string& line :
         runtime_.DescribeUnopenedMouse(devices_.ModelName(deviceType_))) {
        // The worker's UTF-8 lines are joined one per line. With none, the message line stays as
        // it was.
        text += (text.empty() ? L"" : L"\n") + Utf8ToWide(line);
    }
    if (text.empty()) {
        return;
    }
    messageText_ = text;
    messageTextId_ = 0;
    ShowMessageLine();
}

void DeviceMainDlg::SelectPageTab(int tab) {
    uiCalls_.Post([this, tab] {
        // Selecting and running the change happen only when the tab differs, so repeated requests
        // do not end key capture or leave the macro page.
        if (tabs_->GetSelectItem() != tab) {
            tabs_->SetSelectItem(tab);
            OnTabChange(tab);
        }
    });
}

void DeviceMainDlg::EnablePageTabs(bool enabled) {
    uiCalls_.Post([this, enabled] { tabs_->SetEnabled(enabled); });
}

void DeviceMainDlg::ShowLightingTab(bool shown) {
    uiCalls_.Post([this, shown] {
        // Kept also for profile import and export, which are passed whether lighting is shown.
        lightingShown_ = shown;
        tabs_->SetItemVisible(kLightingTabIndex, shown);
    });
}

void DeviceMainDlg::SetPagesEnabled(bool enabled) {
    // settingsAvailable_ is read by the profile button and the system page's view of the mouse.
    uiCalls_.Post([this, enabled] { settingsAvailable_ = enabled; });
}

void DeviceMainDlg::OpenBluetoothBattery() {
    // The base's part runs on the calling thread, and the window's part is posted.
    HeadlessSessionView::OpenBluetoothBattery();
    uiCalls_.Post([this] {
        ShowWindowMessage(kTextBluetoothMessage);
        settingsAvailable_ = true;
    });
}

void DeviceMainDlg::Relayout() {
    uiCalls_.Post([this] { UISize(GetClientRect()); });
}

void DeviceMainDlg::ShowFirmwareVersions(const std::wstring& device, const std::wstring& mouse) {
    uiCalls_.Post([this, device, mouse] {
        // Kept so that a system page built later shows these versions, and so the about box can
        // read the device's firmware.
        firmwareKnown_ = true;
        firmwareDevice_ = device;
        firmwareMouse_ = mouse;
        if (systemSettings_) {
            systemSettings_->ShowVersions(device, mouse);
        }
    });
}

void DeviceMainDlg::CloseWaitDialog() {
    uiCalls_.Post([this] {
        // A dialog already closed, or never made, is left alone.
        if (waitDlg_ && waitDlg_->IsWindow()) {
            waitDlg_->DoOK();
        }
    });
}

void DeviceMainDlg::LoadPerformanceSettings() {
    uiCalls_.Post([this] {
        FollowActiveProfile();
        FillSensorPages();
    });
}

void DeviceMainDlg::RefreshButtonPage() {
    uiCalls_.Post([this] {
        FollowActiveProfile();
        if (buttonPage_) {
            buttonPage_->Fill();
        }
    });
}

void DeviceMainDlg::RefreshMacroPage() {
    uiCalls_.Post([this] {
        if (macroPage_) {
            macroPage_->Fill();
        }
    });
}

void DeviceMainDlg::SetCurrentDpiLevel(int level) {
    uiCalls_.Post([this, level] {
        FollowActiveProfile();
        // A DPI page built later reads the level the worker has stored.
        if (dpiPage_) {
            dpiPage_->ShowActiveLevel(level);
        }
    });
}

void DeviceMainDlg::CheckReportRateButton(int rateCode) {
    uiCalls_.Post([this, rateCode] {
        FollowActiveProfile();
        if (dpiPage_) {
            dpiPage_->CheckReportRate(rateCode);
        }
    });
}

void DeviceMainDlg::RefreshLightPage() {
    uiCalls_.Post([this] {
        FollowActiveProfile();
        if (lightingPage_) {
            lightingPage_->Fill();
        }
    });
}

void DeviceMainDlg::SelectLightingMode(int mode) {
    uiCalls_.Post([this, mode] {
        if (lightingPage_) {
            lightingPage_->ShowMode(mode);
        }
    });
}

void DeviceMainDlg::ShowLightingState(const DeviceReports::LightingState&) {
    // The worker has stored what the mouse reported; the page shows the store.
    uiCalls_.Post([this] {
        if (lightingPage_) {
            lightingPage_->Fill();
        }
    });
}
