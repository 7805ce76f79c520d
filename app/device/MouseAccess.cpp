/*
 * Turns mouse interfaces that were found but refused into lines a person can read.
 * DescribeUnopenedMouse gathers the manager's refused interfaces under one model and hands them to
 * DescribeUnopenedMice. That function writes one line per interface and, if any refusal was an
 * access denial, one closing hint about the udev rule. A complaint from the back end, when given,
 * is put in front of all of them.
 */
#include "app/device/MouseAccess.h"

#include "app/device/HidDeviceManager.h"
#include "quorl/core/Utf8.h"

#ifndef TALVANE_UDEV_RULE
// The build may define the rule path itself; this default applies only when it does not.
#define TALVANE_UDEV_RULE "/usr/lib/udev/rules.d/70-talvane.rules"
#endif

const char* InstalledUdevRulePath() {
    return TALVANE_UDEV_RULE;
}

std::vector<std::string> DescribeUnopenedMice(const std::vector<UnopenedMouse>& mice) {
    std::vector<std::string> lines;
    bool denied = false;
    for (const UnopenedMouse& m : mice) {
        lines.push_back("found " + Quorl::WideToUtf8(m.model) + " at " + m.path +
                        " but cannot open it: " + m.failure.reason);
        // One denied interface is enough for the hint, and the hint is added once however many
        // were denied.
        denied |= m.failure.accessDenied;
    }
    if (denied) {
        lines.push_back(std::string("this user may not open the mouse: install the udev rule ") +
                        InstalledUdevRulePath() + " (from " + kUdevRuleSource +
                        "; cmake --install puts it there), then plug the mouse in again");
    }
    return lines;
}

std::vector<std::string> DescribeUnopenedMouse(const HidDeviceManager* hid,
                                               const std::wstring& model,
                                               const std::string& unavailable) {
    std::vector<UnopenedMouse> mice;
    // Without a manager there are no refused interfaces, so only the complaint, if any, is
    // reported.
    if (hid != nullptr) {
        for (const HidRefusedInterface& r : hid->RefusedInterfaces()) {
            mice.push_back({model, r.path, r.failure});
        }
    }
    std::vector<std::string> lines = DescribeUnopenedMice(mice);
    // Inserted at the front so the back end's complaint is read before the per-interface lines;
    // with neither, the result is empty.
    if (!unavailable.empty()) {
        lines.insert(lines.begin(), "cannot look for HID devices: " + unavailable);
    }
    return lines;
}
