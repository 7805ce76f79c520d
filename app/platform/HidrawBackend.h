#pragma once

#include "app/device/HidBackend.h"

// Real HID interfaces through hidapi's hidraw back end: those of the family's vendor only.
class HidrawBackend : public HidBackend {
public:
    static constexpr uint16_t kFamilyVendorId = 0x3434;

    HidrawBackend();  // initialises hidapi
    ~HidrawBackend() override;
    HidrawBackend(const HidrawBackend&) = delete;
    HidrawBackend& operator=(const HidrawBackend&) = delete;

    std::vector<HidInterfaceInfo> Enumerate() override;
    std::unique_ptr<HidDevice> Open(const std::string& path,
                                    HidOpenFailure* failure = nullptr) override;
    bool Describe(const std::string& path, HidInterfaceInfo& info) override;
    std::string Unavailable() const override { return unavailable_; }

private:
    std::string unavailable_;
};
