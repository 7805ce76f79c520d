#include "app/mainwnd/DesktopAlerts.h"

#include "app/lang/TextIds.h"
#include "app/settings/Settings.h"

namespace {

bool Unreached(int textId) {
    return textId == TextId::kStateNoDevice || textId == TextId::kStateBluetoothOffline;
}

}  // namespace

std::vector<DesktopAlerts::Alert> DesktopAlerts::Take(const TrayState& state) {
    std::vector<Alert> alerts;
    const bool reached = MouseReached(state.connectionTextId);
    if (started_ && reached && !reached_) {
        alerts.push_back({Kind::kConnected});
    } else if (started_ && reached_ && Unreached(state.connectionTextId)) {
        alerts.push_back({Kind::kDisconnected});
    }
    if (reached || Unreached(state.connectionTextId)) {
        reached_ = reached;  // asleep, the mouse keeps what it was
    }
    started_ = true;
    if (!reached || state.level < 0) {
        return alerts;
    }
    if (state.charging) {
        warnedAt_ = 100;
        return alerts;
    }
    for (int threshold : {kLastWarning, kFirstWarning}) {
        if (state.level <= threshold && warnedAt_ > threshold) {
            alerts.push_back({Kind::kBatteryLow, state.level});
            warnedAt_ = threshold;
            break;
        }
    }
    return alerts;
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
    return ReadSettingsNumber(L"Notifications").value_or(1) != 0;
}

void SetDesktopNotificationsEnabled(bool enabled) {
    WriteSettingsNumber(L"Notifications", enabled ? 1 : 0);
}
