#pragma once

#include <functional>
#include <vector>

#include "app/operations/PageResult.h"

class DeviceDataDB;

// What the main window lends a settings page: the store, the current profile, the device task
// queue and a two-button question. Every page change goes through a settings operation that
// talvane-cli uses too; `Queue` passes on the tasks of one that succeeded.
struct PageServices {
    DeviceDataDB& store;
    std::function<int()> profile;
    std::function<void(const std::vector<PageTask>&)> queue;
    // A two-button question with language texts; true when the person confirmed.
    std::function<bool(int titleId, int messageId)> confirm;

    // True when the operation stored its change; its tasks are queued then. A refusal or a
    // failed store is traced under the page's name and queues nothing.
    bool Queue(const PageResult& result, const char* page) const;
};
