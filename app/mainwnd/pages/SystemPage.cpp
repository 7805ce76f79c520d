/*
 * Builds and runs the system page on a container the window hands it. Build adds the pictures,
 * texts, three switches, the language box and the reset button, applies the texts and fills them
 * from autostart, the settings, the store and the current language. Layout places everything from
 * kPlaces by the scale and sets the fonts. OnNotify acts only on clicks, and the language, the
 * lock and the reset must first pass MouseReady. The factory reset resets the store, refills the
 * window and pushes the mouse's tasks to the device queue, where a jthread waits for each answer
 * and posts any refusal to the UI thread. Until Build has set page_, every other public method
 * returns at once.
 */
#include "app/mainwnd/pages/SystemPage.h"

#include <chrono>
#include <optional>

#include "app/device/DeviceTaskQueue.h"
#include "app/lang/LangText.h"
#include "app/lang/LanguageId.h"
#include "app/lang/Languages.h"
#include "app/lang/TextIds.h"
#include "app/mainwnd/DesktopAlerts.h"
#include "app/mainwnd/FrameLayout.h"
#include "app/mainwnd/pages/PageParts.h"
#include "app/operations/PerformanceSettings.h"
#include "app/operations/ProfileSettings.h"
#include "app/platform/Autostart.h"
#include "app/startup/Paths.h"
#include "quorl/controls/button/CSwitchButton.h"
#include "quorl/controls/button/MButton.h"
#include "quorl/controls/combo/MComboBox.h"
#include "quorl/controls/text/MText.h"
#include "quorl/core/ControlNotify.h"
#include "quorl/render/TextFormat.h"

using namespace Quorl;

namespace {

// Ids of the page's controls, from 259 to 283. The tests address controls by these numbers (261,
// 266, 267, 271, 274, 277, 280, 283), so renumbering them breaks the tests.
enum : UINT {
    kBackgroundId = 259,
    kCaptionId = 260,
    kTitleId = 261,
    kVersionAreaId = 262,
    kDeviceFirmwareTitleId = 263,
    kMouseFirmwareTitleId = 264,
    kSoftwareTitleId = 265,
    kDeviceFirmwareId = 266,
    kMouseFirmwareId = 267,
    kSoftwareId = 268,
    kAutostartAreaId = 269,
    kAutostartTitleId = 270,
    kAutostartId = 271,
    kLanguageAreaId = 272,
    kLanguageTitleId = 273,
    kLanguageId = 274,
    kResetAreaId = 275,
    kResetTitleId = 276,
    kResetId = 277,
    kLockAreaId = 278,
    kLockTitleId = 279,
    kLockId = 280,
    kNotificationsAreaId = 281,
    kNotificationsTitleId = 282,
    kNotificationsId = 283,
};

// Each entry pairs a control with its language text. kResetId is listed here, so the reset button
// gets its caption (559) along with the labels, and it also appears in kTooltips.
constexpr PageParts::Title kTitles[] = {{kTitleId, 550},
                                        {kDeviceFirmwareTitleId, 551},
                                        {kMouseFirmwareTitleId, 552},
                                        {kSoftwareTitleId, 553},
                                        {kAutostartTitleId, 554},
                                        {kLanguageTitleId, 557},
                                        {kResetTitleId, 558},
                                        {kResetId, 559},
                                        {kLockTitleId, 572},
                                        {kNotificationsTitleId, TextId::kNotificationsSwitch}};
// Hover texts, set in ApplyTexts. For the notifications switch they come from named TextId
// constants rather than plain numbers.
constexpr PageParts::Title kTooltips[] = {
    {kLockId, 573}, {kResetId, 574}, {kNotificationsId, TextId::kNotificationsDescription}};

// The title of every notice the page tells and of every question it asks.
constexpr int kNoticeTitle = 576;
// The messages for MouseReach::kAbsent and MouseReach::kBluetooth respectively, used by
// MouseReady.
constexpr int kNotConnectedText = 57, kBluetoothText = 56;
constexpr int kUnlockQuestion = 575;
constexpr int kResetQuestionTitle = 570, kResetQuestion = 571;
constexpr int kNoLanguageTextsText = 578;
constexpr int kResetNotTakenText = 579;
constexpr int kStoreNotResetText = 580;
constexpr int kProfileWordText = 61;
// Shown for a version that was read empty. Build also shows it before the worker has reported
// anything.
constexpr const wchar_t* kNoVersion = L"0.0";
// How often a wait for the mouse's reset looks whether it is to end.
constexpr std::chrono::milliseconds kResetWaitStep{200};

using PageParts::kLabelColour;
using PageParts::kTitleColour;

// Two columns: the versions and the language on the left; autostart, the lock and the reset
// on the right.
constexpr PageParts::Label kLabels[] = {{kAutostartId, kAutostartTitleId},
                                        {kLanguageId, kLanguageTitleId}};

// Unscaled rectangles that PlaceControls maps onto the client area by the scale. Each area
// encloses its title and control: the autostart area spans 570–1100 by 64–164, and inside it sit
// the title at 74–104 and the switch at 123–145.
constexpr PageParts::Place kPlaces[] = {
    {kBackgroundId, 0, 0, 1120, 655},
    {kCaptionId, 0, 0, 1120, 44},
    {kTitleId, 20, 0, 520, 44},
    {kVersionAreaId, 20, 64, 550, 284},
    {kDeviceFirmwareTitleId, 40, 89, 330, 119},
    {kDeviceFirmwareId, 340, 89, 530, 119},
    {kMouseFirmwareTitleId, 40, 159, 330, 189},
    {kMouseFirmwareId, 340, 159, 530, 189},
    {kSoftwareTitleId, 40, 229, 330, 259},
    {kSoftwareId, 340, 229, 530, 259},
    {kLanguageAreaId, 20, 304, 550, 404},
    {kLanguageTitleId, 40, 314, 530, 344},
    {kLanguageId, 40, 359, 300, 389},
    {kAutostartAreaId, 570, 64, 1100, 164},
    {kAutostartTitleId, 590, 74, 1080, 104},
    {kAutostartId, 590, 123, 634, 145},
    {kLockAreaId, 570, 184, 1100, 284},
    {kLockTitleId, 590, 194, 1080, 224},
    {kLockId, 590, 243, 634, 265},
    {kResetAreaId, 570, 304, 1100, 404},
    {kResetTitleId, 590, 314, 1080, 344},
    {kResetId, 590, 359, 790, 389},
    {kNotificationsAreaId, 570, 424, 1100, 524},
    {kNotificationsTitleId, 590, 434, 1080, 464},
    {kNotificationsId, 590, 483, 634, 505},
};
// The titles of the framed areas. Layout gives them size 14, against 16 for the page title.
constexpr UINT kAreaTitles[] = {kLanguageTitleId, kAutostartTitleId, kLockTitleId, kResetTitleId,
                                kNotificationsTitleId};
// The three version labels and their three values, all set to size 14 in Layout.
constexpr UINT kVersionTexts[] = {kDeviceFirmwareTitleId, kMouseFirmwareTitleId, kSoftwareTitleId,
                                  kDeviceFirmwareId,      kMouseFirmwareId,      kSoftwareId};

// A text from the "LAN" table in whatever language is current when it is called.
std::wstring Text(int id) {
    return GetLangText(L"LAN", id);
}

}  // namespace

// services_ is declared before autoProfile_ in the class, so it is initialised first. That is why
// services_.autoProfile here already reads the moved-in copy and not a moved-from argument.
SystemPage::SystemPage(SystemPageServices services)
    : services_(std::move(services)), autoProfile_(services_.autoProfile) {}

// Members are destroyed in reverse order. resetWait_ goes before services_, and a jthread's
// destructor requests a stop and joins. A wait still running therefore ends within its current
// step, before the services its lambda uses are gone.
SystemPage::~SystemPage() = default;

// page_ is set first because ShowVersions, ApplyTexts and Fill, all called at the end of Build, do
// nothing while it is null.
void SystemPage::Build(MControl& page) {
    page_ = &page;
    // Returns what AddControl gives back, which the callers cast to the concrete control type they
    // created.
    auto add = [&](MControl* control) { return page.AddControl(control); };
    auto text = [&](UINT id, ARGB colour) { PageParts::AddText(page, id, colour, DT_LEFT); };
    // An area is a framed content picture with its title drawn in the label colour.
    auto area = [&](UINT areaId, UINT titleId) {
        PageParts::AddPicture(page, areaId, L"img_area_content.png", SHOW_MODE_FRAME);
        text(titleId, kLabelColour);
    };
    // Each switch is created with the same on and off images (the 4 is passed alike to every image
    // control here).
    auto switchButton = [&](UINT id) {
        auto* s =
            static_cast<CSwitchButton*>(add(new CSwitchButton(&page, id, CRect(), TRUE, TRUE)));
        s->SetImage(L"img_switch_btn_on.png", L"img_switch_btn_off.png", 4);
        return s;
    };

    PageParts::AddPicture(page, kBackgroundId, L"img_area_bkg.png", SHOW_MODE_FRAME);
    PageParts::AddPicture(page, kCaptionId, L"img_area_caption.png", SHOW_MODE_STRETCH);
    text(kTitleId, kTitleColour);
    PageParts::AddPicture(page, kVersionAreaId, L"img_area_content.png", SHOW_MODE_FRAME);
    for (UINT id : {kDeviceFirmwareTitleId, kMouseFirmwareTitleId, kSoftwareTitleId}) {
        text(id, kLabelColour);
    }
    for (UINT id : {kDeviceFirmwareId, kMouseFirmwareId, kSoftwareId}) {
        text(id, kTitleColour);
    }
    // The versions read 0.0 until the worker reports them through ShowVersions.
    ShowVersions(kNoVersion, kNoVersion);
    area(kAutostartAreaId, kAutostartTitleId);
    autostart_ = switchButton(kAutostartId);
    area(kLanguageAreaId, kLanguageTitleId);
    language_ =
        static_cast<MComboBox*>(add(new MComboBox(&page, kLanguageId, CRect(), TRUE, TRUE)));
    language_->SetImage(L"img_combobox.png", 4);
    language_->SetAlignment(DT_CENTER);
    // Each row's item data is the language id. OnLanguage reads the chosen id back from the row,
    // and ShowLanguage selects a row by the current id.
    for (const LanguageInfo& l : OfferedLanguages()) {
        language_->AddItem(l.ownName, l.id);
    }
    area(kResetAreaId, kResetTitleId);
    auto* reset =
        static_cast<MButton*>(add(new MButton(&page, kResetId, CRect(), L"", TRUE, TRUE)));
    reset->SetImage(L"img_button.png", 4);
    area(kLockAreaId, kLockTitleId);
    leftLock_ = switchButton(kLockId);
    area(kNotificationsAreaId, kNotificationsTitleId);
    notifications_ = switchButton(kNotificationsId);
    // The application-rule section adds its own controls to the same page container.
    autoProfile_.Build(page);
    // Ties the autostart switch and the language box to their title texts.
    PageParts::LinkLabels(page, kLabels);
    // The texts are applied before Fill, which is the step that selects the current language in
    // the box.
    ApplyTexts();
    Fill();
}

// Sets every caption and hover text in the current language, then reselects the box. Before Build
// it returns at once.
void SystemPage::ApplyTexts() {
    if (!page_) {
        return;
    }
    PageParts::ApplyTitles(*page_, kTitles);
    for (const PageParts::Title& t : kTooltips) {
        page_->GetControl(t.id)->SetTooltip(Text(t.text).c_str());
    }
    // Also when another copy changed the language.
    ShowLanguage();
    autoProfile_.ApplyTexts();
}

// s is the scale factor; the same value places the controls and, through Scaled, sizes their
// fonts.
void SystemPage::Layout(CRect client, float s) {
    if (!page_) {
        return;
    }
    PageParts::PlaceControls(*page_, client, s, kPlaces);
    // The font width comes from Scaled(s, size), so the page title's 16 and the area titles' 14
    // grow and shrink with the window.
    auto font = [&](UINT id, int size) {
        static_cast<MControlFont*>(page_->GetControl(id))->SetFontWidth(Scaled(s, size));
    };
    font(kTitleId, 16);
    for (UINT id : kAreaTitles) {
        font(id, 14);
    }
    for (UINT id : kVersionTexts) {
        font(id, 14);
    }
    // The language box and the reset button set their fonts through their own setters, with the
    // face name included.
    language_->SetFont(L"Arial", Scaled(s, 14), 0);
    static_cast<MButton*>(page_->GetControl(kResetId))->SetFont(L"Arial", Scaled(s, 13), 0);
    autoProfile_.Layout(client, s);
}

// ---- filling ----

void SystemPage::Fill() {
    // Shows the current state without writing anything: autostart as the platform reports it,
    // notifications from the settings, and the lock from the store.
    if (!page_) {
        return;
    }
    autostart_->SetCheck(IsAutostartOn());
    notifications_->SetCheck(DesktopNotificationsEnabled());
    // The lock is read from the store for the profile the services name, not from the mouse.
    // Changing the profile and calling Fill therefore shows that profile's lock.
    leftLock_->SetCheck(
        ReadPerformanceValues(services_.page.store, services_.page.profile()).leftButtonLocked);
    ShowLanguage();
    autoProfile_.Fill();
}

// This has no page_ guard; it is reached only from ApplyTexts, Fill and OnLanguage, and each of
// those runs only after Build.
void SystemPage::ShowLanguage() {
    language_->SelectData(CurrentLanguageId());
}

void SystemPage::ShowVersions(const std::wstring& device, const std::wstring& mouse) {
    if (!page_) {
        return;
    }
    // Nothing read (no mouse behind a cable) shows as version 0.0.
    auto show = [&](UINT id, const std::wstring& version) {
        static_cast<MControlFont*>(page_->GetControl(id))
            ->SetTitle(version.empty() ? kNoVersion : version.c_str());
    };
    show(kDeviceFirmwareId, device);
    show(kMouseFirmwareId, mouse);
}

// Unlike ShowVersions, an empty version is shown as it is and not as 0.0.
void SystemPage::ShowSoftwareVersion(const std::wstring& version) {
    if (page_) {
        static_cast<MControlFont*>(page_->GetControl(kSoftwareId))->SetTitle(version.c_str());
    }
}

// ---- notifications ----

LRESULT SystemPage::OnNotify(UINT id, UINT code, UINT wParam, LONG) {
    // Notifications that arrive before Build are ignored.
    if (!page_) {
        return 0;
    }
    // The language box also reports its pop-up's comings and goings; a row chosen is a click.
    if (code != NOTIFY_CLICKED) {
        return 0;
    }
    // Each id goes to its handler. The handlers for the language, the lock and the reset start
    // with MouseReady, while autostart and notifications work without a mouse.
    switch (id) {
        case kLanguageId:
            OnLanguage(static_cast<int>(wParam));
            break;
        case kAutostartId:
            OnAutostart();
            break;
        case kNotificationsId:
            // The setting is written first and the switch then shows what reads back, so a write
            // that did not take leaves the switch at the stored value.
            SetDesktopNotificationsEnabled(notifications_->GetCheck() != 0);
            notifications_->SetCheck(DesktopNotificationsEnabled());
            break;
        case kLockId:
            OnLeftButtonLock();
            break;
        case kResetId:
            OnFactoryReset();
            break;
        default:
            // Clicks on ids in the section's range go to the section, with wParam passed on (the
            // chosen row, for its combo boxes).
            if (id >= AutoProfileSection::kFirstId && id <= AutoProfileSection::kLastId) {
                autoProfile_.OnClicked(id, wParam);
            }
            break;  // other windows' messages on this route are not the page's
    }
    return 0;
}

// Only kReady passes. kAbsent and kBluetooth each tell a notice under kNoticeTitle with their own
// message (57 or 56) and return false.
bool SystemPage::MouseReady() {
    switch (services_.reach()) {
        case MouseReach::kAbsent:
            services_.tell(kNoticeTitle, kNotConnectedText);
            return false;
        case MouseReach::kBluetooth:
            services_.tell(kNoticeTitle, kBluetoothText);
            return false;
        case MouseReach::kReady:
            break;
    }
    return true;
}

// Rows out of range, or the language already in use, end here without a notice.
void SystemPage::OnLanguage(int row) {
    if (row < 0 || row >= language_->GetItemCount()) {
        return;
    }
    const int chosen = static_cast<int>(language_->GetItemData(row));
    if (chosen == CurrentLanguageId()) {
        return;
    }
    // The box shows the language in use until the new one is in effect.
    ShowLanguage();
    // The box has already been put back to the current language, so a refusal here or just below
    // leaves it showing what is in effect.
    if (!MouseReady()) {
        return;
    }
    // A language whose text file is missing is refused with notice 578, and nothing is set.
    if (!HasLanguageTexts(chosen)) {
        services_.tell(kNoticeTitle, kNoLanguageTextsText);
        return;
    }
    SetLanguage(chosen);  // the window applies every text anew
    ShowLanguage();       // also where no window does
}

void SystemPage::OnAutostart() {
    SetAutostart(autostart_->GetCheck() != 0);
    // What the entry now says, also when it could not be written.
    autostart_->SetCheck(IsAutostartOn());
}

// locked is what the store holds for the current profile. wanted is where the person has just
// moved the switch.
void SystemPage::OnLeftButtonLock() {
    const PageServices& s = services_.page;
    const bool locked = ReadPerformanceValues(s.store, s.profile()).leftButtonLocked;
    const bool wanted = leftLock_->GetCheck() != 0;
    // MouseReady comes first, so an unusable mouse means no question is asked. Only unlocking asks
    // (575); locking never does. On a refusal or a cancel the switch goes back to the stored
    // value.
    if (!MouseReady() || (locked && !wanted && !s.confirm(kNoticeTitle, kUnlockQuestion))) {
        leftLock_->SetCheck(locked);
        return;
    }
    // If the queue does not accept the result, the switch is put back to the stored value as well.
    if (!s.Queue(SetLeftButtonLock(s.store, s.profile(), wanted), "system page")) {
        leftLock_->SetCheck(locked);
    }
}

// The question is asked only once the mouse is usable, and a No leaves the store and the queue
// untouched.
void SystemPage::OnFactoryReset() {
    if (!MouseReady() || !services_.page.confirm(kResetQuestionTitle, kResetQuestion)) {
        return;
    }
    // The store is reset for the model. The localised word for "profile" (text 61) names the
    // profiles again; the test expects profile 2 to become "Profile 2".
    const PageResult reset = ResetToFactory(services_.page.store, GetDataFolder(),
                                            services_.model(), Text(kProfileWordText));
    // The window is refilled whether or not the store reset worked, so it shows what the store now
    // holds either way.
    services_.refill();
    // On failure the result still goes to the plain queue, and the person is told that the store
    // was not reset (580). No device task is pushed.
    if (!reset.ok) {
        services_.page.Queue(reset, "system page");
        services_.tell(kNoticeTitle, kStoreNotResetText);
        return;
    }
    // Without a connected mouse there is no queue, and the person is told that the reset was not
    // taken (579).
    DeviceTaskQueue* tasks = services_.tasks();
    if (tasks == nullptr) {
        services_.tell(kNoticeTitle, kResetNotTakenText);
        return;
    }
    // Each task is pushed with a ticket and then waited for. Assigning a new jthread to resetWait_
    // first requests a stop on the previous wait and joins it, so only the last ticket is followed
    // to its answer.
    for (const PageTask& task : reset.tasks) {
        WaitForReset(*tasks, tasks->PushTracked(task));
    }
}

// The thread holds this and tasks by reference. The page's destructor joins it, and the queue must
// outlive the wait.
void SystemPage::WaitForReset(DeviceTaskQueue& tasks, uint64_t ticket) {
    // The worker answers on its own thread; the person hears of a refusal on the UI thread.
    resetWait_ = std::jthread([this, &tasks, ticket](std::stop_token stop) {
        while (!stop.stop_requested()) {
            // An empty result means no answer came within this 200 ms step. The loop then checks
            // the stop token again, so a stop is seen within about one step.
            const std::optional<bool> done = tasks.WaitFinished(ticket, kResetWaitStep);
            if (!done) {
                continue;
            }
            // false means the mouse refused. The notice is posted, so it runs on the UI thread.
            // true ends the wait without a word.
            if (!*done) {
                services_.post([this] { services_.tell(kNoticeTitle, kResetNotTakenText); });
            }
            return;
        }
    });
}
