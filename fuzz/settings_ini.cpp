// The settings file reader over any bytes: what it parses serialises into a file that parses
// to the same values.
#include <cstdint>
#include <string_view>
#include "fuzz/FuzzStore.h"

#include "app/startup/IniFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const IniDocument document =
        IniDocument::Parse(std::string_view(reinterpret_cast<const char*>(data), size));
    const std::string text = document.Serialize();
    const IniDocument again = IniDocument::Parse(text);
    if (again.Serialize() != text) {
        fuzz::Fail("a serialised settings file parses to another file");
    }
    for (const wchar_t* key : {L"LCID", L"DeviceType"}) {
        const std::wstring* value = document.Find(L"Talvane", key);
        const std::wstring* reread = again.Find(L"Talvane", key);
        if ((value == nullptr) != (reread == nullptr) || (value && *value != *reread)) {
            fuzz::Fail("a serialised settings file reads another value");
        }
    }
    return 0;
}
