#pragma once

#include "quorl/core/BaseTypes.h"

// Where the main window sends a control notification, chosen by the control id alone; some ids
// take every code, the others only code 2 (clicked). Anything else goes nowhere.
enum class NotificationRoute {
    kNone,
    kClose,
    kMinimise,
    kMaximise,
    kTabs,
    kModel,
    kProfileButton,
    kSystemButton,
    kButtonPage,
    kConsumed,  // handled by nobody, answered with 1
    kDpiPage,
    kDpiSlider,
    kMacroPage,
    kLightingPage,
    kSystemPage,
    kAutostart,
};

NotificationRoute RouteNotification(Quorl::UINT id, Quorl::UINT code);
