/*
 * Decides the desktop alerts from each state the window shows. Take first updates what is
 * remembered about the connection (started_, reached_), and only while the mouse is reached goes
 * on to the battery warnings, whose progress is kept in warnedAt_. Texts turns an alert into a
 * title and a body through a lookup of text ids, and the two free functions read and write the
 * notifications switch.
 */
#include "app/mainwnd/DesktopAlerts.h"

#include "app/lang/TextIds.h"
#include "app/settings/Settings.h"

namespace {

// These two states say the mouse is not reached. Any state that says neither, such as sleep, is
// not a disconnection.
bool Unreached(int textId) {
    return textId == TextId::kStateNoDevice || textId == TextId::kStateBluetoothOffline;
}

}  // namespace

std::vector<DesktopAlerts::Alert> DesktopAlerts::Take(const TrayState& state) {
    std::vector<Alert> alerts;
    // A level is judged only when ConnectionAlert returns true, that is while the state says the
    // mouse is reached. An unreached or undecided state leaves warnedAt_ as it was.
    if (ConnectionAlert(state, alerts)) {
        BatteryAlert(state, alerts);
    }
    return alerts;
}

// Whether the mouse is reached; a change of that while running is told.
bool DesktopAlerts::ConnectionAlert(const TrayState& state, std::vector<Alert>& alerts) {
    const bool reached = MouseReached(state.connectionTextId);
    if (!reached && !Unreached(state.connectionTextId)) {
        return false;  // asleep, the mouse keeps what it was
    }
    // With started_ still false neither branch pushes, so the first deciding state only sets
    // started_ and reached_.
    if (started_ && reached && !reached_) {
        alerts.push_back({Kind::kConnected});
    } else if (started_ && reached_ && !reached) {
        alerts.push_back({Kind::kDisconnected});
    }
    started_ = true;
    reached_ = reached;
    return reached;
}

void DesktopAlerts::BatteryAlert(const TrayState& state, std::vector<Alert>& alerts) {
    if (state.level < 0) {
        return;  // not reported yet: an unknown level is no level
    }
    // On the cable the mouse charges, whatever its report says.
    if (state.charging || state.connectionTextId == TextId::kStateCable) {
        warnedAt_ = 100;
        return;
    }
    // Re-arming runs the 15 check before the 5 check. From warnedAt_ 5 at level 64, the 15 check
    // lifts it to 100 and the 5 check then fails. At level 12 only the 5 check passes (12 ≥ 10),
    // which gives 15, so the 15 % warning stays spent.
    for (int threshold : {kFirstWarning, kLastWarning}) {
        if (warnedAt_ <= threshold && state.level >= threshold + kRearmMargin) {
            warnedAt_ = threshold == kFirstWarning ? 100 : kFirstWarning;
        }
    }
    // The lower threshold is tried first and the loop stops at one alert. A fall from 30 to 4
    // therefore gives one alert, at 4, and leaves warnedAt_ at 5.
    for (int threshold : {kLastWarning, kFirstWarning}) {
        if (state.level <= threshold && warnedAt_ > threshold) {
            alerts.push_back({Kind::kBatteryLow, state.level});
            warnedAt_ = threshold;
            break;
        }
    }
}

std::pair<std::wstring, std::wstring> DesktopAlerts::Texts(
    const Alert& alert, const TrayState& state, const std::function<std::wstring(int)>& text) {
    switch (alert.kind) {
        case Kind::kConnected:
            return {text(TextId::kConnectedTitle),
                    state.model + L" — " + text(state.connectionTextId)};
        case Kind::kDisconnected:
            return {text(TextId::kDisconnectedTitle), state.model};
        case Kind::kBatteryLow:
            break;
    }
    // Only battery alerts reach here. The first {0} becomes the model and the first {1} the level.
    // The 3 is each placeholder's length, and a message lacking one is left as it is.
    std::wstring body = text(TextId::kBatteryLowMessage);
    const std::pair<const wchar_t*, std::wstring> fields[] = {
        {L"{0}", state.model}, {L"{1}", std::to_wstring(alert.level)}};
    for (const auto& [field, value] : fields) {
        if (const size_t at = body.find(field); at != std::wstring::npos) {
            body.replace(at, 3, value);
        }
    }
    return {text(TextId::kBatteryLowTitle), body};
}

bool DesktopNotificationsEnabled() {
    // A missing setting reads as 1, so notifications stay on until the switch writes 0.
    return ReadSettingsNumber(L"Notifications").value_or(1) != 0;
}

void SetDesktopNotificationsEnabled(bool enabled) {
    WriteSettingsNumber(L"Notifications", enabled ? 1 : 0);
}
