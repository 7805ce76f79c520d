#pragma once

#include <string>
#include <vector>

#include "app/device/HidBackend.h"

class HidDeviceManager;

// A mouse interface that is there but stayed shut, with the model it belongs to.
struct UnopenedMouse {
    std::wstring model;
    std::string path;
    HidOpenFailure failure;
};

// The access rule as installed, and where it comes from in the source tree.
const char* InstalledUdevRulePath();
inline constexpr const char* kUdevRuleSource = "packaging/70-talvane.rules";

// What a person needs to hear when no mouse could be used although one is there: one line per
// interface ("found <model> at <path> but cannot open it: <reason>"), then what to do when the
// system refused access. Empty when nothing was refused.
std::vector<std::string> DescribeUnopenedMice(const std::vector<UnopenedMouse>& mice);

// The same for the last connection pass of the manager (none before the first), whose
// interfaces are of model; unavailable is the back end's own complaint
// (HidBackend::Unavailable), shown first.
std::vector<std::string> DescribeUnopenedMouse(const HidDeviceManager* hid,
                                               const std::wstring& model,
                                               const std::string& unavailable = {});
