#pragma once

#include <string>
#include <string_view>

#include "app/lang/Languages.h"

// Default names are stored in the language they were made in. The five languages the default
// name rules were first written for (1033, 1049, 2052, 1028, 1041) keep their own tables; every
// other shipped language recognises the default words of all the others with these, each as a
// whole word, so that "Profil 1" stays whole in Italian ("Profilo") and "Custom 1" reads
// "Benutzerdefiniert 1" in German.

// A name that begins with another shipped language's word of the kind, followed by a blank, a
// digit or nothing, gets ownWord in its place; the rest of the name stays.
std::wstring ReplaceLeadingDefaultWord(std::wstring_view name, int languageId,
                                       const wchar_t* DefaultNameWords::*kind,
                                       std::wstring_view ownWord);

// A name that ends with another shipped language's copy word after a blank gets the language's
// own copy word there.
std::wstring ReplaceTrailingCopyWord(std::wstring_view name, int languageId);
