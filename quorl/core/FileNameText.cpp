/*
 * Turns file-name bytes into wide text and back without loss. Each well-formed UTF-8 sequence is
 * decoded. Any other byte b becomes the single code unit 0xDC00 + b, and only U+DC80–U+DCFF turn
 * back into a raw byte.
 */
#include "quorl/core/FileNameText.h"

#include <cstdint>

#include "quorl/core/Utf8.h"

namespace Quorl {
namespace {

constexpr wchar_t kByteBase = 0xDC00;

// Gives the length implied by a lead byte. A continuation byte (0x80–0xBF) or a byte of 0xF8 and
// above gives 0, which forces an escape. For example, 0xD0 gives 2.
size_t SequenceLength(uint8_t lead) {
    if (lead < 0x80) {
        return 1;
    }
    if ((lead & 0xE0) == 0xC0) {
        return 2;
    }
    if ((lead & 0xF0) == 0xE0) {
        return 3;
    }
    return (lead & 0xF8) == 0xF0 ? 4 : 0;
}

}  // namespace

std::wstring FileNameToWide(std::string_view bytes) {
    std::wstring text;
    for (size_t pos = 0; pos < bytes.size();) {
        const size_t length = SequenceLength(static_cast<uint8_t>(bytes[pos]));
        // The sequence must fit within the remaining bytes and pass IsValidUtf8. "a\xD0" ends
        // early, so 0xD0 is escaped as U+DCD0.
        if (length != 0 && pos + length <= bytes.size() && IsValidUtf8(bytes.substr(pos, length))) {
            text += Utf8ToWide(bytes.substr(pos, length));
            pos += length;
        } else {
            text += static_cast<wchar_t>(kByteBase + static_cast<uint8_t>(bytes[pos]));
            ++pos;
        }
    }
    return text;
}

std::string WideToFileName(std::wstring_view text) {
    std::string bytes;
    for (wchar_t c : text) {
        // Bytes below 0x80 are always decoded as ASCII, so escapes only ever cover 0x80–0xFF. This
        // range check undoes exactly those escapes.
        if (c >= kByteBase + 0x80 && c <= kByteBase + 0xFF) {
            bytes += static_cast<char>(c - kByteBase);
        } else {
            bytes += WideToUtf8(std::wstring_view(&c, 1));
        }
    }
    return bytes;
}

}  // namespace Quorl
