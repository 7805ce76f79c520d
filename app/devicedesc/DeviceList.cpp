/*
 * Loads the configuration XML that lists the mice and their connection modes, and answers lookups
 * on it. LoadDeviceList fills two flat lists: one entry per mouse, and, for each mode, a copy of
 * its mouse's entry with the mode's own fields added. Modes are therefore matched to mice by
 * device_type.
 */
#include "app/devicedesc/DeviceList.h"

#include "app/devicedesc/AttributeNumbers.h"
#include "app/xml/XmlDocument.h"
#include "quorl/core/Utf8.h"

// Keeps the stored type only if some device still has it, otherwise falls back to the first listed
// device; gives 0 when the list is empty.
int32_t DeviceList::SelectDeviceType(int32_t storedType) const {
    if (devices.empty()) {
        return 0;
    }
    for (const DeviceEntry& device : devices) {
        if (device.device_type == storedType) {
            return storedType;
        }
    }
    return devices.front().device_type;
}

std::wstring DeviceList::ModelName(int32_t deviceType) const {
    for (const DeviceEntry& device : devices) {
        if (device.device_type == deviceType) {
            return device.device_attr;
        }
    }
    return {};
}

DeviceEntryList DeviceList::ModesOf(int32_t deviceType) const {
    DeviceEntryList result;
    for (const DeviceEntry& mode : modes) {
        if (mode.device_type == deviceType) {
            result.push_back(mode);
        }
    }
    return result;
}

bool LoadDeviceList(std::wstring_view path, DeviceList& list) {
    // The list is reset first, so a failed load leaves it empty rather than holding an earlier
    // one.
    list = DeviceList{};
    XmlDocument document;
    if (!document.LoadFile(std::filesystem::path(Quorl::WideToUtf8(path))) ||
        !document.FindElement(L"config")) {
        return false;
    }
    document.EnterElement();
    if (document.FindElement(L"device")) {
        document.EnterElement();
        while (document.FindElement(L"mouse")) {
            DeviceEntry device;
            device.name = document.ReadAttribute(L"name");
            device.device_type = ParseDecimalAttribute(document.ReadAttribute(L"device_type"));
            device.device_attr = document.ReadAttribute(L"device_attr");
            list.devices.push_back(device);
            // Each mouse's children are entered and left again, so the next search for a mouse
            // continues among its siblings.
            document.EnterElement();
            while (document.FindElement(L"mode")) {
                DeviceEntry mode = device;
                mode.mode = ParseDecimalAttribute(document.ReadAttribute(L"value"));
                mode.desc = document.ReadAttribute(L"desc");
                // vid and pid are read as hex attributes, unlike the decimal ones.
                mode.vid = ParseHexAttribute(document.ReadAttribute(L"vid"));
                mode.pid = ParseHexAttribute(document.ReadAttribute(L"pid"));
                mode.hid_interface = document.ReadAttribute(L"hid_interface");
                list.modes.push_back(mode);
            }
            document.LeaveElement();
        }
        document.LeaveElement();
    }
    if (document.FindElement(L"software")) {
        list.softwareVersion = document.ReadAttribute(L"version");
    }
    return true;
}

std::wstring DeviceListPath(std::wstring_view programFolder) {
    return std::wstring(programFolder) + L"config.xml";
}
