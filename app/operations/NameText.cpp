/*
 * Cleans names that people type: control characters are stripped, field text is cut to
 * kMaxNameLength, and a name that is empty or too long gets a one-line refusal.
 */
#include "app/operations/NameText.h"

namespace {

bool IsControlCharacter(wchar_t c) {
    // Surrogate code units (0xD800-0xDFFF) fall outside every range here, so characters such as
    // emoji are kept.
    return c < 0x20 || (c >= 0x7F && c <= 0x9F) || c == 0x2028 || c == 0x2029;
}

}  // namespace

std::wstring WithoutControlCharacters(std::wstring_view text) {
    std::wstring kept;
    kept.reserve(text.size());
    for (const wchar_t c : text) {
        if (!IsControlCharacter(c)) {
            kept += c;
        }
    }
    return kept;
}

std::wstring NameFieldText(std::wstring_view typed) {
    // Controls are dropped before cutting, so they never use up length: ESC followed by 39 letters
    // keeps all 39 letters.
    std::wstring name = WithoutControlCharacters(typed);
    if (name.size() > kMaxNameLength) {
        name.resize(kMaxNameLength);
    }
    return name;
}

std::optional<std::wstring> NameProblem(std::wstring_view name, std::wstring_view what) {
    if (name.empty()) {
        return std::wstring(what) + L" cannot be empty";
    }
    if (name.size() > kMaxNameLength) {
        return std::wstring(what) + L" has at most " + std::to_wstring(kMaxNameLength) +
               L" characters";
    }
    return std::nullopt;
}
