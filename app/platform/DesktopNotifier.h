#pragma once

#include <memory>
#include <string>

// Desktop notifications (org.freedesktop.Notifications on the session bus), sent without
// waiting for the server. Platform-free: the GIO part is in its .cpp.
class DesktopNotifier {
public:
    virtual ~DesktopNotifier() = default;
    // A notification from "Talvane" with the program's icon.
    virtual void Notify(const std::string& title, const std::string& body) = 0;
};

// On the bus at busAddress (empty: the session bus); calls run on the thread-default main
// context of the caller. Null (traced) when there is no bus.
std::unique_ptr<DesktopNotifier> CreateDesktopNotifier(const std::string& busAddress = {});
