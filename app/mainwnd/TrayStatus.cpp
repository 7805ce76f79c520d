#include "app/mainwnd/TrayStatus.h"

#include <algorithm>
#include <cstdio>

#include "app/lang/TextIds.h"

bool MouseReached(int textId) {
    return textId == TextId::kStateCable || textId == TextId::kStateReceiverOnline ||
           textId == TextId::kStateBluetoothOnline;
}

TrayDescription DescribeTray(const TrayState& state, const std::function<std::wstring(int)>& text) {
    TrayDescription d;
    d.statusLine = text(state.connectionTextId);
    // A level below 0 while the mouse is reached still shows the model in the tip, but an
    // unreached state always shows the program's name and never the level.
    if (!MouseReached(state.connectionTextId) || state.level < 0) {
        d.picture = "talvane";
        d.tip = (MouseReached(state.connectionTextId) ? state.model : L"Talvane") + L" — " +
                d.statusLine;
    } else {
        // The level is clamped, then rounded to the nearest ten: 64 gives 60, 65 gives 70, 4 gives
        // 0 and 140 gives 100; %03d then makes "battery-060".
        const int level = std::clamp(state.level, 0, 100);
        char picture[32];
        std::snprintf(picture, sizeof picture, "battery-%03d%s", (level + 5) / 10 * 10,
                      state.charging ? "-charging" : "");
        d.picture = picture;
        d.statusLine += L" — " + std::to_wstring(level) + L" %";
        if (state.charging) {
            d.statusLine += L", " + text(TextId::kTrayCharging);
        }
        d.tip = state.model + L" — " + d.statusLine;
    }
    if (MouseReached(state.connectionTextId) && !state.profile.empty()) {
        d.tip += L" — " + state.profile;
    }
    return d;
}
