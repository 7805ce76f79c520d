#pragma once

#include <string>
#include <string_view>

namespace Quorl {

// File names are bytes, not text. Where a name travels as text (a file dialog's answer), the
// bytes that are not UTF-8 ride along as U+DC80-U+DCFF, one per byte, so that the name turns
// back into exactly the bytes the system gave.

// The name as text: UTF-8 decoded, every other byte b as U+DC00 + b.
std::wstring FileNameToWide(std::string_view bytes);

// The bytes again: U+DC80-U+DCFF as the byte they stand for, everything else as UTF-8.
std::string WideToFileName(std::wstring_view text);

}  // namespace Quorl
