#pragma once

#include "quorl/platform/Messages.h"

// Window messages the secondary dialogs post to the main window; the numbers are the
// program's own and stay as they are.

// The profile dialog's choice: wParam kProfileSwitch, kProfileImport or kProfileExport,
// lParam the profile id.
inline constexpr Quorl::UINT kMsgProfileChoice = 1705;
// A rename was refused because another profile has that name: the main window shows the
// message box 576/577. No parameters.
inline constexpr Quorl::UINT kMsgProfileRenameRefused = 1714;

// wParam of kMsgProfileChoice.
inline constexpr Quorl::WPARAM kProfileSwitch = 0;
inline constexpr Quorl::WPARAM kProfileImport = 1;
inline constexpr Quorl::WPARAM kProfileExport = 2;
