/*
 * Picks the start model by matching each enumerated interface's vendor and product ids against
 * every mode in the list and collecting the distinct device types seen.
 */
#include "app/device/StartModel.h"

#include <set>

#include "app/device/HidBackend.h"

int32_t ChooseStartModel(const DeviceList& devices, HidBackend* backend, int32_t storedType) {
    const int32_t stored = devices.SelectDeviceType(storedType);
    if (backend == nullptr) {
        return stored;
    }
    std::set<int32_t> attached;
    for (const HidInterfaceInfo& info : backend->Enumerate()) {
        for (const DeviceEntry& mode : devices.modes) {
            if (mode.vid == info.vendor_id && mode.pid == info.product_id) {
                attached.insert(mode.device_type);
            }
        }
    }
    // A set, so one model's cable and receiver together count once; with none or several types the
    // stored choice is used.
    return attached.size() == 1 ? *attached.begin() : stored;
}
