#pragma once

#include <string>
#include <string_view>

// Texts the mouse keeps (macro names, the firmware version) are in the code page a Windows
// computer of the interface language writes (AnsiCodePage: 1251 for Russian, 1250 for Polish,
// 932 for Japanese …; 1252 for a language not shipped).
std::wstring AnsiToWide(std::string_view bytes, int languageId);
std::string WideToAnsi(std::wstring_view text, int languageId);
