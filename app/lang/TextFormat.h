#pragma once

#include <string>
#include <string_view>
#include <vector>

// A language text with "%s" places filled in order ("%%" is a percent sign). Places beyond the
// arguments stay empty; arguments beyond the places are dropped, so a translation may leave
// one out.
std::wstring FormatText(std::wstring_view pattern, const std::vector<std::wstring>& args);
