/*
 * Builds and owns the device side in dependency order. OpenBackend picks the back end once,
 * Connect builds everything over it, and WatchDeviceChanges adds a watcher chosen by the same
 * folder rule. Calls made out of order do nothing, or return false, empty or -1, rather than
 * building parts early.
 */
#include "app/runtime/DeviceRuntime.h"

#include "app/console/HeadlessSessionView.h"
#include "app/console/VirtualMouseProcess.h"
#include "app/device/DeviceConnector.h"
#include "app/device/DeviceSession.h"
#include "app/device/DeviceTaskQueue.h"
#include "app/device/HidDeviceManager.h"
#include "app/device/MouseAccess.h"
#include "app/device/Sleeper.h"
#include "app/device/VirtualHidBackend.h"
#include "app/platform/BluezBattery.h"
#include "app/platform/HidrawBackend.h"
#include "app/platform/UdevHidMonitor.h"

DeviceRuntime::DeviceRuntime() = default;

DeviceRuntime::~DeviceRuntime() {
    // The watcher is stopped first, since its handler runs on a thread of its own, and the battery
    // is closed next. The resets then destroy the worker before the connector, the HID manager
    // before the back end, and the virtual mouse last; the queue and the clock are left to member
    // destruction.
    StopWatchingDeviceChanges();
    CloseBluetoothBattery();
    session_.reset();
    connector_.reset();
    battery_.reset();
    hid_.reset();
    backend_.reset();
    virtualMouse_.reset();
}

bool DeviceRuntime::OpenBackend(const Options& options, std::string& error) {
    if (backend_) {
        return true;
    }
    std::string folder = options.virtualDir;
    // A virtual mode wins over virtualDir: the folder of the started process replaces it. On
    // failure the process is dropped and no back end is set, so OpenBackend can be called again.
    if (!options.virtualMode.empty()) {
        virtualMouse_ = std::make_unique<VirtualMouseProcess>();
        if (!virtualMouse_->Start(options.virtualMode, options.deviceType)) {
            error = "the virtual mouse did not start";
            virtualMouse_.reset();
            return false;
        }
        folder = virtualMouse_->Folder();
    }
    // Kept so that WatchDeviceChanges picks the same kind of source as the back end.
    virtualFolder_ = folder;
    if (!folder.empty()) {
        backend_ = std::make_unique<VirtualHidBackend>(folder);
    } else {
        backend_ = std::make_unique<HidrawBackend>();
    }
    return true;
}

std::string DeviceRuntime::BluezBus() const {
    const std::string own = virtualMouse_ ? virtualMouse_->BluezBus() : std::string();
    // A virtual mouse with a bus of its own gives that bus. hidraw, or a virtual mouse without its
    // own bus, falls back to the environment.
    return own.empty() ? BluezBusFromEnvironment() : own;
}

void DeviceRuntime::Connect(HeadlessSessionView& view, const DeviceList& devices, int deviceType,
                            DeviceDataDB& store) {
    if (connector_ || !backend_) {
        return;
    }
    // The clock, HID manager and queue come first because the connector and the session take
    // references to them. The connection pass runs before the session is made.
    clock_ = std::make_unique<SteadySleeper>();
    hid_ = std::make_unique<HidDeviceManager>(backend_.get(), clock_.get());
    tasks_ = std::make_unique<DeviceTaskQueue>();
    battery_ = std::make_unique<BluezBatteryService>(BluezBus());
    view.AttachBluetoothBattery(battery_.get(), hid_.get());
    connector_ = std::make_unique<DeviceConnector>(*hid_, view, *tasks_);
    connector_->SetModeEntries(devices.modes);
    connector_->SetCurrentType(deviceType);
    connector_->ConnectDevices();
    session_ = std::make_unique<DeviceSession>(*hid_, store, *connector_, *tasks_, view, *clock_);
}

bool DeviceRuntime::Connected() const {
    return connector_ && connector_->Connected();
}

int DeviceRuntime::ConnectionMode() const {
    return hid_ ? hid_->GetConnectionMode() : -1;
}

std::vector<std::string> DeviceRuntime::DescribeUnopenedMouse(const std::wstring& modelName) const {
    if (!backend_) {
        return {};
    }
    // Before Connect, hid_ is null and is passed on as such.
    return ::DescribeUnopenedMouse(hid_.get(), modelName, backend_->Unavailable());
}

bool DeviceRuntime::WatchDeviceChanges(DeviceChangeHandler handler) {
    if (!backend_) {
        return false;
    }
    // Any earlier watcher is stopped and replaced.
    StopWatchingDeviceChanges();
    if (!virtualFolder_.empty()) {
        changes_ = std::make_unique<VirtualHidWatcher>(virtualFolder_);
    } else {
        changes_ = std::make_unique<UdevHidMonitor>(*backend_);
    }
    return changes_->Start(std::move(handler));
}

void DeviceRuntime::StopWatchingDeviceChanges() {
    if (changes_) {
        changes_->Stop();
        changes_.reset();
    }
}

void DeviceRuntime::CloseBluetoothBattery() {
    if (battery_) {
        battery_->Close();
    }
}
