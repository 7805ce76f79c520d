#pragma once

#include "app/dialogs/DialogMessages.h"
#include "quorl/core/BaseTypes.h"

// The main window's control ids, tab items and the window messages that reach it from the
// tray, the dialogs, the pages and other processes.
namespace MainWindow {

// Frame controls.
inline constexpr Quorl::UINT kHomePictureId = 30;
inline constexpr Quorl::UINT kSmallPictureId = 31;
inline constexpr Quorl::UINT kTitleAreaId = 32;
inline constexpr Quorl::UINT kBottomAreaId = 33;
inline constexpr Quorl::UINT kLogoId = 34;
inline constexpr Quorl::UINT kCaptionPictureId = 35;
inline constexpr Quorl::UINT kModelCaptionId = 36;
inline constexpr Quorl::UINT kCloseId = 37;
inline constexpr Quorl::UINT kMinimiseId = 38;
inline constexpr Quorl::UINT kMaximiseId = 39;
inline constexpr Quorl::UINT kBatteryId = 41;
inline constexpr Quorl::UINT kDeviceStateId = 42;
inline constexpr Quorl::UINT kTabStripId = 43;
inline constexpr Quorl::UINT kProfileButtonId = 55;
inline constexpr Quorl::UINT kSystemButtonId = 56;
inline constexpr Quorl::UINT kModelComboId = 54;

// Page containers.
inline constexpr Quorl::UINT kButtonsPageId = 44;
inline constexpr Quorl::UINT kDpiPageId = 45;
inline constexpr Quorl::UINT kMacroPageId = 46;
inline constexpr Quorl::UINT kLightingPageId = 47;
inline constexpr Quorl::UINT kPerformancePageId = 48;
inline constexpr Quorl::UINT kHomePageId = 49;
inline constexpr Quorl::UINT kSystemPageId = 50;

// Tab items: id, text id, icon, page; in the order they are inserted.
struct TabItem {
    Quorl::UINT id;
    int textId;
    const wchar_t* icon;
    Quorl::UINT page;
};
inline constexpr TabItem kTabs[] = {
    {1, 71, L"icon\\tab_home.png", kHomePageId},
    {2, 72, L"icon\\tab_key.png", kButtonsPageId},
    {3, 73, L"icon\\tab_dpi.png", kDpiPageId},
    {4, 74, L"icon\\tab_macro.png", kMacroPageId},
    {5, 75, L"icon\\tab_light.png", kLightingPageId},
    {6, 76, L"icon\\tab_set.png", kPerformancePageId},
    {7, 550, L"icon\\tab_systemset.png", kSystemPageId},
};
inline constexpr int kHomeTab = 1;
inline constexpr int kPerformanceTab = 6;
inline constexpr int kSystemTab = 7;
inline constexpr int kLightingTabIndex = 4;

// Window messages (the profile pop-up's are in DialogMessages.h).
inline constexpr Quorl::UINT kMsgTray = 1690;
inline constexpr Quorl::UINT kMsgQuit = 1691;
inline constexpr Quorl::LPARAM kQuitParam = 610;
inline constexpr Quorl::UINT kMsgMacroMenu = 1709;
inline constexpr Quorl::UINT kMsgMacroInsertMenu = 1710;
inline constexpr Quorl::UINT kMsgMacroItemMenu = 1711;
inline constexpr Quorl::UINT kMsgReloadTexts = 2022;
// What waits until the first frame is on the screen (or the window starts hidden).
inline constexpr Quorl::UINT kMsgAfterFirstFrame = 0x0400 + 0x2F1;
// Work that another thread hands to the UI thread (see UiCallQueue).
inline constexpr Quorl::UINT kMsgUiCalls = 0x0400 + 0x2F0;

// WM_COMMAND ids.
inline constexpr Quorl::WPARAM kCommandExit = 100;
inline constexpr Quorl::WPARAM kCommandAbout = 102;

// What a tray message's lParam carries (the mouse messages of the icon).
inline constexpr Quorl::LPARAM kTrayLeftDown = 0x0201;
inline constexpr Quorl::LPARAM kTrayLeftDoubleClick = 0x0203;
inline constexpr Quorl::LPARAM kTrayRightUp = 0x0205;

// Text ids of the connection plate and the window message.
inline constexpr int kTextNoDevice = 50;
inline constexpr int kTextBluetoothMessage = 56;

}  // namespace MainWindow
