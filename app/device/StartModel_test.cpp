/*
 * Checks ChooseStartModel against the model list loaded from data/config.xml under
 * TALVANE_SOURCE_DIR. Each case gives a fake back end its attached interfaces and compares the
 * chosen type. The cases cover nothing attached, one model over one or two connections, both
 * models, and ids that match no model. A missing back end and an empty list are checked last.
 */
#include "app/device/StartModel.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "app/device/FakeHid_test.h"
#include "quorl/core/Utf8.h"

namespace {

// The shipped models: 101 (cable D032, receiver D033, Bluetooth D034) and 102 (D042, D043,
// D044), all of vendor 3434.
DeviceList ShippedModels() {
    const char* source = std::getenv("TALVANE_SOURCE_DIR");
    // EXPECT rather than ASSERT, because gtest's ASSERT macros need a function returning void.
    EXPECT_NE(source, nullptr);
    DeviceList list;
    const std::filesystem::path file = std::filesystem::path(source) / "data/config.xml";
    EXPECT_TRUE(LoadDeviceList(Quorl::Utf8ToWide(file.string()), list));
    return list;
}

HidInterfaceInfo Interface(uint16_t vid, uint16_t pid, int mi) {
    // The path is built from pid and interface number, so interfaces in one case get distinct
    // paths; for example, pid 0xD042 with mi 1 gives /dev/hidraw53314.1.
    return {"/dev/hidraw" + std::to_string(pid) + "." + std::to_string(mi),
            vid,
            pid,
            0x0102,
            0x8C,
            1,
            mi,
            HidBus::Usb};
}

TEST(StartModel, TheOnlyAttachedModelIsChosenElseTheStoredOne) {
    struct Case {
        const char* what;
        int32_t stored;
        std::vector<HidInterfaceInfo> attached;
        int32_t chosen;
    };
    // Traced cases: 777 is not listed and nothing is attached, so the list's first model, 101, is
    // returned. D042 and D043 both map to 102, leaving a set of one, so 102 wins over the stored
    // 101. D032 plus D043 gives two types, so the stored value stays. D099 matches no mode, and
    // D032 under vendor 0x046D fails the vendor check, so the set is empty and 102 stays.
    const Case cases[] = {
        {"nothing attached", 102, {}, 102},
        {"nothing attached, a model no longer listed", 777, {}, 101},
        {"the other model's cable",
         101,
         {Interface(0x3434, 0xD042, 0), Interface(0x3434, 0xD042, 1)},
         102},
        {"the other model's receiver", 101, {Interface(0x3434, 0xD043, 1)}, 102},
        {"the other model over Bluetooth", 102, {Interface(0x3434, 0xD034, -1)}, 101},
        {"the stored model itself", 102, {Interface(0x3434, 0xD042, 1)}, 102},
        {"its cable and receiver together",
         101,
         {Interface(0x3434, 0xD042, 1), Interface(0x3434, 0xD043, 1)},
         102},
        {"both models attached",
         101,
         {Interface(0x3434, 0xD032, 1), Interface(0x3434, 0xD043, 1)},
         101},
        {"both models attached, the other stored",
         102,
         {Interface(0x3434, 0xD033, 1), Interface(0x3434, 0xD042, 1)},
         102},
        {"a device of no model",
         102,
         {Interface(0x3434, 0xD099, 1), Interface(0x046D, 0xD032, 1)},
         102},
    };
    const DeviceList models = ShippedModels();
    for (const Case& c : cases) {
        // Adds the case's name to any failure reported in this iteration.
        SCOPED_TRACE(c.what);
        // A fresh back end per case, so one case's interfaces do not carry into the next.
        FakeHidBackend backend;
        backend.interfaces = c.attached;
        EXPECT_EQ(ChooseStartModel(models, &backend, c.stored), c.chosen);
    }
    EXPECT_EQ(ChooseStartModel(models, nullptr, 102), 102) << "no back end";
    // An empty list with no back end gives 0 even though 102 is stored.
    EXPECT_EQ(ChooseStartModel(DeviceList{}, nullptr, 102), 0) << "no models";
}

}  // namespace
