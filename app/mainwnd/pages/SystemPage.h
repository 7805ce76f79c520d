#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <thread>

#include "app/mainwnd/DeviceMainDlg.h"
#include "app/mainwnd/pages/AutoProfileSection.h"
#include "app/mainwnd/pages/PageServices.h"

class DeviceTaskQueue;
namespace Quorl {
class CSwitchButton;
class MComboBox;
class MControl;
}  // namespace Quorl

// How the mouse can be reached for what the system page does.
enum class MouseReach {
    kAbsent,     // none connected, or asleep behind its receiver
    kBluetooth,  // only the battery over Bluetooth LE
    kReady,
};

// What the system page needs of the main window besides a settings page's services.
struct SystemPageServices {
    PageServices page;
    std::function<MouseReach()> reach;
    // A one-button message box with language texts.
    std::function<void(int titleId, int messageId)> tell;
    // The model whose store the window has open.
    std::function<std::wstring()> model;
    // The device task queue while a mouse is connected up, else null.
    std::function<DeviceTaskQueue*()> tasks;
    // Runs a call on the UI thread.
    std::function<void(std::function<void()>)> post;
    // The store was reset: the window shows it again (profile, pages).
    std::function<void()> refill;
    // The profiles that follow the application in front.
    AutoProfileSection::Services autoProfile;
};

// The system page: the program's language (switched live), autostart at log-on, the desktop
// notifications, the left button's lock, the factory reset of the mouse and its store, the
// profiles that follow the application in front, and the version labels. The language, the lock and
// the reset need the mouse connected by cable or receiver, as on the mouse's own pages. Everything
// here runs on the UI thread.
class SystemPage : public MainPageHandler {
public:
    explicit SystemPage(SystemPageServices services);
    // A reset still waited for is given up.
    ~SystemPage() override;

    // The controls, into the system page container; then filled.
    void Build(Quorl::MControl& page);
    void Layout(Quorl::CRect client, float scale);
    void ApplyTexts();
    // The switches and the language again (the lock is the current profile's).
    void Fill();
    // The firmware versions the worker read: the device it talks to, the mouse behind a
    // receiver.
    void ShowVersions(const std::wstring& device, const std::wstring& mouse);
    void ShowSoftwareVersion(const std::wstring& version);

    Quorl::LRESULT OnNotify(Quorl::UINT id, Quorl::UINT code, Quorl::UINT wParam,
                            Quorl::LONG lParam) override;

private:
    // Why the mouse cannot take it now, told; false then.
    bool MouseReady();
    void OnLanguage(int row);
    void OnAutostart();
    void OnLeftButtonLock();
    void OnFactoryReset();
    // Tells the person if the mouse did not take the reset.
    void WaitForReset(DeviceTaskQueue& tasks, uint64_t ticket);
    void ShowLanguage();

    SystemPageServices services_;
    Quorl::MControl* page_ = nullptr;
    Quorl::MComboBox* language_ = nullptr;
    Quorl::CSwitchButton* autostart_ = nullptr;
    Quorl::CSwitchButton* leftLock_ = nullptr;
    // Desktop notifications of connections and a low battery (settings.ini).
    Quorl::CSwitchButton* notifications_ = nullptr;
    std::jthread resetWait_;
    AutoProfileSection autoProfile_;
};
