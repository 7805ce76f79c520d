#pragma once

#include <span>
#include <string_view>
#include <vector>

// Every language Talvane ships: its Windows language id (the name of its file,
// "<id>.lan") and its own name for the system page's box, in the order the box lists them.
// A language is added here and nowhere else; its file makes it offered.

// The words of the default names a language makes: macros ("<custom> 2", text 351), copies
// ("<name> <copy>", text 31) and profiles ("<profile> 1", text 61). Compiled, so that a name
// stored in one language is recognised in another.
struct DefaultNameWords {
    const wchar_t* custom;
    const wchar_t* copy;
    const wchar_t* profile;
};

struct LanguageInfo {
    int id;
    const wchar_t* ownName;
    const char* localeLanguage;  // the locale names' language code: "de", "pt", "zh"
    int ansiCodePage;            // what a Windows computer in the language writes: 1250, 1252 …
    DefaultNameWords words;
};

// In the box's order: Latin script by name (accents aside), then Cyrillic, then the Chinese,
// Japanese and Korean names.
std::span<const LanguageInfo> Languages();

// The entry of a language id, or null for an id that is not shipped.
const LanguageInfo* FindLanguage(int languageId);

// The ANSI code page of the language (texts the mouse keeps, files that are not UTF-8); 1252
// for a language that is not shipped.
int AnsiCodePage(int languageId);

// The shipped languages whose file lies in the language folder, in the box's order.
std::vector<LanguageInfo> OfferedLanguages();

// Whether the language is shipped and its file is there to be read.
bool IsLanguageOffered(int languageId);

// The shipped language of a locale name such as "de_AT.UTF-8", "pt_PT", "zh_HK" or "sr@latin":
// its language, with the regional choices of Chinese and the nearest shipped variant of a
// language (Portuguese of any region reads the Brazilian file). 0 when none fits.
int LanguageOfLocale(std::string_view locale);
