#pragma once

#include <functional>
#include <string>
#include <vector>

#include "app/mainwnd/TrayStatus.h"

// What the desktop is told about the mouse, decided from the states the window shows in turn:
// the mouse connected or disconnected (sleeping is neither), and a low battery at 15 % and
// again at 5 %, each once per discharge (charging starts a new one) and never while charging.
// Platform-free; the window sends what it returns.
class DesktopAlerts {
public:
    enum class Kind { kConnected, kDisconnected, kBatteryLow };
    struct Alert {
        Kind kind;
        int level = 0;  // kBatteryLow's
    };

    static constexpr int kFirstWarning = 15;
    static constexpr int kLastWarning = 5;

    // The alerts the change to `state` calls for; the first state only sets where it starts.
    std::vector<Alert> Take(const TrayState& state);
    // An alert's title and text in the current language (text looks up an id).
    static std::pair<std::wstring, std::wstring> Texts(
        const Alert& alert, const TrayState& state, const std::function<std::wstring(int)>& text);

private:
    bool started_ = false;
    bool reached_ = false;
    // The lowest warning given in this discharge: 100 none yet, then 15, then 5.
    int warnedAt_ = 100;
};

// The system page's switch, "Notifications" in settings.ini: on unless turned off.
bool DesktopNotificationsEnabled();
void SetDesktopNotificationsEnabled(bool enabled);
