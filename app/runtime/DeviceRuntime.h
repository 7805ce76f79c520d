#pragma once

#include <memory>
#include <string>
#include <vector>

#include "app/device/DeviceChange.h"
#include "app/devicedesc/DeviceList.h"

class BluetoothBatteryService;
class DeviceConnector;
class DeviceDataDB;
class DeviceSession;
class DeviceTaskQueue;
class HeadlessSessionView;
class HidBackend;
class HidDeviceManager;
class SteadySleeper;
class VirtualMouseProcess;

// The device side of a running program, built in one order and torn down in the reverse: the
// back end (a virtual mouse of our own, a running one's folder, or hidraw), the HID manager,
// the task queue, the Bluetooth battery, the connector and the worker. talvane, talvane-cli
// and the main window run the mouse through it, so they find and talk to it the same way.
class DeviceRuntime {
public:
    struct Options {
        std::string virtualMode;  // cable, receiver or bluetooth: a virtual mouse of our own
        std::string virtualDir;   // else a running virtual mouse's folder; empty: hidraw
        int deviceType = 0;       // the model the virtual mouse plays
    };

    DeviceRuntime();
    ~DeviceRuntime();
    DeviceRuntime(const DeviceRuntime&) = delete;
    DeviceRuntime& operator=(const DeviceRuntime&) = delete;

    // The back end, once; false with the reason when the virtual mouse did not start.
    bool OpenBackend(const Options& options, std::string& error);
    bool HasBackend() const { return backend_ != nullptr; }
    HidBackend& Backend() { return *backend_; }
    // The virtual mouse's folder; empty for hidraw.
    const std::string& VirtualFolder() const { return virtualFolder_; }
    // The virtual mouse's own BlueZ bus, else $TALVANE_BLUEZ_BUS, else the system bus.
    std::string BluezBus() const;

    // Over the open back end: the HID manager, the queue, the battery (opened by the view over
    // Bluetooth LE), the connector for the model's modes and the worker over the store; then
    // one connection pass. The view gets what the connector and the worker show and must
    // outlive them (call CloseBluetoothBattery before it goes).
    void Connect(HeadlessSessionView& view, const DeviceList& devices, int deviceType,
                 DeviceDataDB& store);
    bool IsConnectedUp() const { return connector_ != nullptr; }
    bool Connected() const;
    // The connection mode the last pass found; -1 before Connect.
    int ConnectionMode() const;
    // What to tell a person when no mouse could be used: the reason for each interface that
    // was found but could not be opened, and what to do about it; empty when none was.
    std::vector<std::string> DescribeUnopenedMouse(const std::wstring& modelName) const;

    HidDeviceManager& Hid() { return *hid_; }
    DeviceTaskQueue& Tasks() { return *tasks_; }
    DeviceConnector& Connector() { return *connector_; }
    DeviceSession& Session() { return *session_; }
    SteadySleeper& Clock() { return *clock_; }

    // No battery level reaches the view after this.
    void CloseBluetoothBattery();

    // Interfaces appearing and vanishing: the virtual mouse's folder, else udev's hidraw
    // events. The handler runs on a thread of the source's own; false when it cannot start.
    bool WatchDeviceChanges(DeviceChangeHandler handler);
    void StopWatchingDeviceChanges();

private:
    std::unique_ptr<VirtualMouseProcess> virtualMouse_;
    std::string virtualFolder_;
    std::unique_ptr<SteadySleeper> clock_;
    std::unique_ptr<HidBackend> backend_;
    std::unique_ptr<HidDeviceManager> hid_;
    std::unique_ptr<DeviceTaskQueue> tasks_;
    std::unique_ptr<BluetoothBatteryService> battery_;
    std::unique_ptr<DeviceConnector> connector_;
    std::unique_ptr<DeviceSession> session_;
    std::unique_ptr<DeviceChangeSource> changes_;
};
