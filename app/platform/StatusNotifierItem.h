#pragma once

#include <memory>
#include <string>

#include "app/platform/TrayIcon.h"

// The tray icon as an org.kde.StatusNotifierItem at /StatusNotifierItem on the session bus,
// under the name org.kde.StatusNotifierItem-<pid>-<n>, told to every
// org.kde.StatusNotifierWatcher that is or comes on the bus. Its methods are served on the
// thread-default main context of the thread that calls Show.
class StatusNotifierItem : public TrayIcon {
public:
    // An empty address means the session bus.
    StatusNotifierItem(TrayHandlers handlers, std::string busAddress = {});
    ~StatusNotifierItem() override;

    bool Show(const std::string& iconPath, const std::string& tip) override;
    void Remove() override;

private:
    struct State;
    std::unique_ptr<State> state_;
};

// Whether a StatusNotifierWatcher is on the bus; false also when there is no bus.
bool StatusNotifierWatcherPresent(const std::string& busAddress = {});
