#include "app/mainwnd/NotificationRoute.h"

#include <algorithm>
#include <vector>

namespace {

constexpr Quorl::UINT kClicked = 2;
constexpr Quorl::UINT kPositionChanged = 8;

struct RouteRow {
    std::vector<Quorl::UINT> ids;
    bool anyCode;  // else only "clicked"
    NotificationRoute route;
};

// An id range written out, so the rows read as the ids they hold.
const std::vector<Quorl::UINT> kButtonPageClicks = {62, 63, 66, 68, 70, 72, 74,  76,
                                                    78, 80, 82, 85, 93, 96, 106, 107};
const std::vector<Quorl::UINT> kDpiPageClicks = {114, 121, 123, 127, 128, 129, 130, 131, 214,
                                                 215, 219, 220, 221, 224, 225, 228, 235, 236};
const std::vector<Quorl::UINT> kMacroPageClicks = {139, 140, 141, 150, 151, 154, 156, 157,
                                                   158, 163, 164, 165, 168, 170, 172, 173};
const std::vector<Quorl::UINT> kLightingPageClicks = {179, 183, 189, 190, 191, 192,
                                                      193, 194, 195, 196, 198, 201};

const RouteRow kRows[] = {
    {{37}, false, NotificationRoute::kClose},
    {{38}, false, NotificationRoute::kMinimise},
    {{39}, false, NotificationRoute::kMaximise},
    {{43}, true, NotificationRoute::kTabs},
    {{54}, false, NotificationRoute::kModel},
    {{55}, false, NotificationRoute::kProfileButton},
    {{56}, false, NotificationRoute::kSystemButton},
    {kButtonPageClicks, false, NotificationRoute::kButtonPage},
    {{88, 99, 101, 105}, true, NotificationRoute::kButtonPage},
    {{89, 90, 91, 92, 98}, false, NotificationRoute::kConsumed},
    {kDpiPageClicks, false, NotificationRoute::kDpiPage},
    {{115, 116, 117, 118, 119, 231}, true, NotificationRoute::kDpiPage},
    {kMacroPageClicks, false, NotificationRoute::kMacroPage},
    {{138, 149, 160, 166, 169}, true, NotificationRoute::kMacroPage},
    {kLightingPageClicks, false, NotificationRoute::kLightingPage},
    // The brightness and speed sliders' wheel steps come only as moves (8).
    {{185, 187, 205, 206, 207}, true, NotificationRoute::kLightingPage},
    // The double-click slider's moves too: the wheel moves it without a release.
    {{242, 251, 274, 255}, true, NotificationRoute::kSystemPage},
    {{246, 252, 253, 277, 280, 248}, false, NotificationRoute::kSystemPage},
    // Autostart, the notifications' switch and the profiles by application: settings of the
    // program, no mouse needed.
    {{271, 283, 286, 287, 288, 289, 291, 293, 295}, false, NotificationRoute::kAutostart},
};

}  // namespace

NotificationRoute RouteNotification(Quorl::UINT id, Quorl::UINT code) {
    // The DPI slider reports its moves with code 8 only.
    if (id == 120) {
        return code == kPositionChanged ? NotificationRoute::kDpiSlider : NotificationRoute::kNone;
    }
    for (const RouteRow& row : kRows) {
        if (std::find(row.ids.begin(), row.ids.end(), id) == row.ids.end()) {
            continue;
        }
        return row.anyCode || code == kClicked ? row.route : NotificationRoute::kNone;
    }
    return NotificationRoute::kNone;
}
