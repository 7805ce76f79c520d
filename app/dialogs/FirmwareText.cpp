/*
 * Builds the version text from the number's hexadecimal spelling, keeping only its first digit and
 * its last two.
 */
#include "app/dialogs/FirmwareText.h"

#include <cwchar>

std::wstring FirmwareVersionText(const std::wstring& label, unsigned version) {
    wchar_t hex[16];
    std::swprintf(hex, 16, L"%x", version);
    const std::wstring digits(hex);
    const std::wstring major = digits.substr(0, 1);
    // Two digits or fewer are used whole, so 0x12 gives "v1.12", its first digit shown twice.
    const std::wstring minor = digits.size() > 2 ? digits.substr(digits.size() - 2) : digits;
    return label + L": v" + major + L"." + minor;
}
