#pragma once

#include <string>

#include "app/operations/PageResult.h"
#include "quorl/platform/Messages.h"

class DeviceDataDB;

// The profile pop-up's import and export: the desktop's file dialog, then the profile file.
// UI thread only (the dialog is modal over `owner`). The chosen path goes on as the bytes the
// system gave; nothing here throws.
struct ProfileFileOutcome {
    enum Kind { kCancelled, kDone, kRefused };
    Kind kind = kCancelled;
    PageResult result;     // what the file operation said, when one ran
    std::wstring message;  // a refusal as the person reads it, in the current language
};

// Into `profile` (the current one); the mouse gets it through the result's tasks.
ProfileFileOutcome ImportProfileThroughDialog(Quorl::HWND owner, DeviceDataDB& store, int profile,
                                              bool withLighting);
// `profile` into a file the person names; ".xml" is added unless the name ends in it.
ProfileFileOutcome ExportProfileThroughDialog(Quorl::HWND owner, DeviceDataDB& store, int profile,
                                              bool withLighting);
