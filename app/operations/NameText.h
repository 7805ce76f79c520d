#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

// Names and texts that people give: macro and profile names, macro item and button texts.

// Longest macro or profile name, in characters. A macro name goes to the mouse in its code page
// (one byte a character) in a report that holds 61 bytes, after the name is shown in the
// current language: the default words put in ("Пользовательский" for "自定义", " Копировать" for
// "复制") add up to 22 characters. 39 + 22 fits, and so does every list and file.
constexpr size_t kMaxNameLength = 39;

// Longest macro item text or button text, in characters: key combinations and the language's
// mouse texts fit with room to spare.
constexpr size_t kMaxItemTextLength = 80;

// The text without control characters (C0, DEL, C1 and the line and paragraph separators):
// they would move the cursor of a terminal or break a list line, and no name needs them.
std::wstring WithoutControlCharacters(std::wstring_view text);

// What a name field keeps of typed text: no control characters, at most kMaxNameLength
// characters. For the window's rename and name fields.
std::wstring NameFieldText(std::wstring_view typed);

// Why a name (controls already dropped) cannot be stored: empty or too long; what names the
// thing ("a macro name"). nullopt when it can.
std::optional<std::wstring> NameProblem(std::wstring_view name, std::wstring_view what);
