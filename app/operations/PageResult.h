#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "app/device/DeviceTask.h"

// What a settings operation hands back to its caller (the main window's pages or talvane-cli).
// Operations validate first; a refusal stores nothing and carries a one-line message that names
// the valid range. Otherwise the store is written and `tasks` lists the device tasks to queue,
// in order, each carrying the values it is sent with (PageTask, app/device/DeviceTask.h).

struct PageResult {
    bool ok = false;
    std::wstring message;         // why it was refused; on success, a note or empty
    std::vector<PageTask> tasks;  // to queue, in order, on success
    int value = 0;                // what was stored where the input was adjusted, or a new id
    std::filesystem::path path;   // files: the path actually written
    bool storeFailed = false;     // the store, or a file written, failed (not the input)

    static PageResult Refused(std::wstring message) {
        PageResult result;
        result.message = std::move(message);
        return result;
    }
    static PageResult StoreFailed(std::wstring message = L"the settings store failed") {
        PageResult result = Refused(std::move(message));
        result.storeFailed = true;
        return result;
    }
    static PageResult Done(std::vector<PageTask> tasks = {}, int value = 0) {
        PageResult result;
        result.ok = true;
        result.tasks = std::move(tasks);
        result.value = value;
        return result;
    }
};

// Task codes the pages queue: the worker's own.
namespace PageTaskCode {
constexpr int kProfileSwitch = kTaskProfileSwitch;
constexpr int kSendButton = kTaskSendButton;
constexpr int kResetButton = kTaskResetButton;
constexpr int kSendLighting = kTaskSendLighting;
constexpr int kSendDpi = kTaskSendDpi;
constexpr int kSendReportRate = kTaskSendReportRate;
constexpr int kSendSensor = kTaskSendSensor;
constexpr int kSendDebounce = kTaskSendDebounce;
constexpr int kSendWakeup = kTaskSendWakeup;
constexpr int kRestoreButtons = kTaskRestoreButtons;
}  // namespace PageTaskCode
