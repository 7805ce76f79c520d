#pragma once

#include <functional>
#include <string>
#include <vector>

#include "app/mainwnd/TrayStatus.h"

// What the desktop is told about the mouse, decided from the states the window shows in turn:
// the mouse connected or disconnected (sleeping is neither), and a low battery at 15 % and
// again at 5 %, each once per discharge and never while the mouse charges or is on its cable.
// A warning is given again once the level has risen clear of it (charged here or elsewhere, a
// fresh battery). The state the program finds at start is not news: the first state that says
// whether the mouse is reached only sets where it starts. Platform-free; the window sends what
// it returns.
class DesktopAlerts {
public:
    enum class Kind { kConnected, kDisconnected, kBatteryLow };
    struct Alert {
        Kind kind;
        int level = 0;  // kBatteryLow's
    };

    static constexpr int kFirstWarning = 15;
    static constexpr int kLastWarning = 5;
    // How far above a warning's level the battery must rise before that warning is due again,
    // so that a reading wavering around the level does not repeat it.
    static constexpr int kRearmMargin = 5;

    // The alerts the change to `state` calls for. The window passes only states the mouse has
    // reported: the connection the device worker found, a level below 0 while none is known.
    std::vector<Alert> Take(const TrayState& state);
    // An alert's title and text in the current language (text looks up an id).
    static std::pair<std::wstring, std::wstring> Texts(
        const Alert& alert, const TrayState& state, const std::function<std::wstring(int)>& text);

private:
    bool ConnectionAlert(const TrayState& state, std::vector<Alert>& alerts);
    void BatteryAlert(const TrayState& state, std::vector<Alert>& alerts);

    bool started_ = false;  // a state said whether the mouse is reached
    bool reached_ = false;
    // The lowest warning given in this discharge: 100 none yet, then 15, then 5.
    int warnedAt_ = 100;
};

// The system page's switch, "Notifications" in settings.ini: on unless turned off.
bool DesktopNotificationsEnabled();
void SetDesktopNotificationsEnabled(bool enabled);
