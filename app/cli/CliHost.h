#pragma once

#include <optional>
#include <string>
#include <utility>

struct DeviceList;
class DeviceRuntime;
class HeadlessSessionView;

// What the running window lends a talvane-cli command that its process runs for a client: its
// device side (the back end, task queue and worker already running), the models it knows, the
// worker's view to watch beside the window, and the client's end for questions. Called on the
// command's own thread.
class CliHost {
public:
    virtual ~CliHost() = default;

    virtual DeviceRuntime& Runtime() = 0;
    virtual const DeviceList& Devices() = 0;
    // The model the window works with; 0 when it has none.
    virtual int DeviceType() = 0;
    // The client's working folder, from which its relative file names are taken.
    virtual const std::string& ClientFolder() = 0;
    // Asks the client's user; the line typed, nothing when the client gave none.
    virtual std::optional<std::string> Ask(const std::string& question) = 0;
    // The view sees what the window's worker shows, from its last state on, until the client
    // ends the watch or the window closes.
    virtual void Watch(HeadlessSessionView& view) = 0;
    // The firmware versions the window's worker read: the device's, the mouse's behind it.
    virtual std::pair<std::wstring, std::wstring> FirmwareVersions() = 0;
    // The Bluetooth battery level the window shows, when it shows one.
    virtual std::optional<int> BluetoothBatteryLevel() = 0;
    // The window is closing: no wait of the command should go on.
    virtual bool Stopping() = 0;
    // The command wrote the model's rules of profiles by application: the window reads them
    // again.
    virtual void AutoProfileRulesChanged() = 0;
};
