/*
 * Gives each control of the button page its numeric id, by which the page and its tests find
 * controls in the container and tell notifications apart.
 */
#pragma once

#include "quorl/core/BaseTypes.h"

// The button page's control ids.
namespace ButtonPageIds {

// Ids run without gaps from 57 to 107; a new one must not repeat any, since lookups and
// notifications go by id alone.
enum : Quorl::UINT {
    kBackground = 57,
    kCaption = 58,
    kTitle = 59,
    kListArea = 60,
    kListTitle = 61,
    kResetAll = 62,
    kButtonList = 63,
    kFunctionArea = 64,
    kButtonName = 65,
    kResetButton = 66,
    kMouseLabel = 67,
    kMouseCombo = 68,
    kMediaLabel = 69,
    kMediaCombo = 70,
    kMacroLabel = 71,
    kMacroCombo = 72,
    kSystemLabel = 73,
    kSystemCombo = 74,
    kThreeGroupLabel = 75,
    kThreeGroupCombo = 76,
    kFiveGroupLabel = 77,
    kFiveGroupCombo = 78,
    kKeyLabel = 79,
    kOpenKeyPanel = 80,
    kFireLabel = 81,
    kOpenFirePanel = 82,
    kHelp = 83,
    kDisableLabel = 84,
    kDisable = 85,
    // The key panel.
    kKeyPanel = 86,
    kKeyPanelTitle = 87,
    kKeyField = 88,
    // Ctrl, Win, Alt, Shift: the same order that modifiers_ keeps.
    kCtrl = 89,
    kWin = 90,
    kAlt = 91,
    kShift = 92,
    kApplyKey = 93,
    // The fire panel.
    kFirePanel = 94,
    kFirePanelTitle = 95,
    // Its second row swaps the button combo (98) for the key field (99).
    kFireSource = 96,
    kFireCodeLabel = 97,
    kFireButton = 98,
    kFireKeyField = 99,
    kCountLabel = 100,
    // Clamped to 1..4000 when editing ends, empty giving 1; the interval (105) to 10..255.
    kCount = 101,
    kIntervalLabel = 102,
    kIntervalFrame = 103,
    kIntervalUnit = 104,
    kInterval = 105,
    kApplyFire = 106,
    // The mouse picture: its click notification carries the picked item, as the list's does.
    kButtonMap = 107,
};

}  // namespace ButtonPageIds
