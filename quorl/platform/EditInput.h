#pragma once

#include <string>
#include <string_view>

namespace Quorl {

// What a native edit lets through from typing, pasting or dropping: well-formed UTF-8 only
// (malformed bytes are dropped, not replaced), no NUL and no control characters except a
// line break in a multi-line edit (CR LF and CR become LF) and Tab.
std::wstring CleanEditInput(std::string_view utf8, bool multiLine);
// The same rules for text that is already wide.
std::wstring CleanEditInput(std::wstring_view text, bool multiLine);

}  // namespace Quorl
