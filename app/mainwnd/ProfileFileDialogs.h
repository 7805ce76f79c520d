#pragma once

#include "app/operations/PageResult.h"
#include "quorl/platform/Messages.h"

class DeviceDataDB;

// The profile pop-up's import and export: the desktop's file dialog, then the profile file.
// UI thread only (the dialog is modal over `owner`).
struct ProfileFileOutcome {
    enum Kind { kCancelled, kDone, kRefused };
    Kind kind = kCancelled;
    PageResult result;  // what the file operation said, when one ran
};

// Into `profile` (the current one); the mouse gets it through the result's tasks.
ProfileFileOutcome ImportProfileThroughDialog(Quorl::HWND owner, DeviceDataDB& store, int profile,
                                              bool withLighting);
// `profile` into a file the person names; ".xml" is added unless the name ends in it.
ProfileFileOutcome ExportProfileThroughDialog(Quorl::HWND owner, DeviceDataDB& store, int profile,
                                              bool withLighting);
