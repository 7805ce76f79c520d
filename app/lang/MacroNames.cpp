/*
 * Rewrites default macro names into a target language. For the six languages in kRules, fixed
 * tables are used: a leading custom prefix from another language becomes the given custom word,
 * and a trailing copy word becomes the table's own copy word. The list variant uses kListRules,
 * which holds only 1033 and 1049, so for the other table languages a list name comes back
 * unchanged. All other languages go through the compiled DefaultNameWords. The overloads without a
 * language use the current language and its custom-name text.
 */
#include "app/lang/MacroNames.h"

#include <array>

#include "app/lang/DefaultNameWords.h"
#include "app/lang/LangText.h"
#include "app/lang/LanguageId.h"
#include "app/lang/TextIds.h"

namespace {

// The compiled default words.
constexpr const wchar_t* kCustomEnglish = L"Custom";
constexpr const wchar_t* kCustomSimplified = L"\u81EA\u5B9A\u4E49";      // 自定义
constexpr const wchar_t* kCustomTraditional = L"\u81EA\u5B9A\u7FA9";     // 自定義
constexpr const wchar_t* kCustomJapanese = L"\u30AB\u30B9\u30BF\u30E0";  // カスタム
constexpr const wchar_t* kCustomRussian =
    L"\u041F\u043E\u043B\u044C\u0437\u043E\u0432\u0430\u0442\u0435\u043B\u044C\u0441\u043A\u0438"
    L"\u0439";  // Пользовательский
constexpr const wchar_t* kCustomRussianShort =
    L"\u041F\u043E\u043B\u044C\u0437\u043E\u0432\u0430\u0442";  // Пользоват

constexpr const wchar_t* kCopyEnglish = L"Copy";
constexpr const wchar_t* kCopySimplified = L"\u590D\u5236";   // 复制
constexpr const wchar_t* kCopyTraditional = L"\u8907\u88FD";  // 複製
constexpr const wchar_t* kCopyRussian =
    L"\u041A\u043E\u043F\u0438\u0440\u043E\u0432\u0430\u0442\u044C";  // Копировать
constexpr const wchar_t* kCopyKorean = L"\uBCF5\uC0AC";               // 복사

// Array slots left out of an initialiser are filled with nullptr, which is why every entry is
// checked for null before use.
struct MacroNameRule {
    int languageId;
    // Tested in order, first match wins; null ends the list. The full Russian word comes
    // before its short form, so that "Пользовательский 2" does not keep "ельский".
    std::array<const wchar_t*, 6> customPrefixes;
    std::array<const wchar_t*, 4> copyWords;
    const wchar_t* ownCopyWord;
};

const MacroNameRule kRules[] = {
    {2052,
     {kCustomEnglish, kCustomTraditional, kCustomJapanese, kCustomRussian, kCustomRussianShort},
     {kCopyEnglish, kCopyTraditional, kCopyRussian},
     kCopySimplified},
    {1033,
     {kCustomSimplified, kCustomTraditional, kCustomJapanese, kCustomRussian, kCustomRussianShort},
     {kCopySimplified, kCopyTraditional, kCopyRussian},
     kCopyEnglish},
    {1028,
     {kCustomSimplified, kCustomEnglish, kCustomJapanese, kCustomRussian, kCustomRussianShort},
     {kCopySimplified, kCopyEnglish, kCopyRussian},
     kCopyTraditional},
    {1041,
     {kCustomSimplified, kCustomEnglish, kCustomTraditional, kCustomRussian, kCustomRussianShort},
     {kCopySimplified, kCopyEnglish, kCopyRussian},
     kCopyTraditional},
    {1049,
     {kCustomSimplified, kCustomEnglish, kCustomTraditional, kCustomJapanese, nullptr},
     {kCopySimplified, kCopyEnglish, nullptr},
     kCopyRussian},
    // Korean shows every other language's default words in its own.
    {1042,
     {kCustomSimplified, kCustomEnglish, kCustomTraditional, kCustomJapanese, kCustomRussian,
      kCustomRussianShort},
     {kCopySimplified, kCopyEnglish, kCopyTraditional, kCopyRussian},
     kCopyKorean},
};

// The English row replaces only the Russian words, and the Russian row only the English ones.
const MacroNameRule kListRules[] = {
    {1033, {kCustomRussian, nullptr}, {kCopyRussian, nullptr}, kCopyEnglish},
    {1049, {kCustomEnglish, nullptr}, {kCopyEnglish, nullptr}, kCopyRussian},
};

std::wstring Apply(const MacroNameRule& rule, std::wstring_view name,
                   std::wstring_view customWord) {
    // The prefix is replaced by customWord, the language file's text, not by a compiled word. At
    // most one prefix and one copy word change, each taken from the first match in table order;
    // for 1033 with "Custom", "自定义 3" becomes "Custom 3".
    std::wstring text(name);
    for (const wchar_t* prefix : rule.customPrefixes) {
        if (prefix != nullptr && text.starts_with(prefix)) {
            text = std::wstring(customWord) + text.substr(std::wstring_view(prefix).size());
            break;
        }
    }
    for (const wchar_t* word : rule.copyWords) {
        if (word != nullptr && text.ends_with(word)) {
            // Everything before the word stays, its blank included: "M Copy" -> "M  Копировать".
            // Only the word at the end is replaced, so a name that holds the word earlier as
            // well keeps that part.
            text.resize(text.size() - std::wstring_view(word).size());
            text += L' ';
            text += rule.ownCopyWord;
            break;
        }
    }
    return text;
}

template <size_t N>
std::wstring Localise(const MacroNameRule (&rules)[N], std::wstring_view name, int languageId,
                      std::wstring_view customWord) {
    // The first rule with the id wins. An id without a rule gives back the name as it is.
    for (const MacroNameRule& rule : rules) {
        if (rule.languageId == languageId) {
            return Apply(rule, name, customWord);
        }
    }
    return std::wstring(name);
}

// The path depends on membership in kRules, not in kListRules. So 2052 keeps table handling, and
// its list names stay unchanged, instead of falling back to the compiled words.
bool HasOwnRules(int languageId) {
    for (const MacroNameRule& rule : kRules) {
        if (rule.languageId == languageId) {
            return true;
        }
    }
    return false;
}

// The shipped languages beyond the five of the tables: the same words in the list as elsewhere.
std::wstring LocaliseByWords(std::wstring_view name, int languageId, std::wstring_view customWord) {
    // An empty custom word, which GetLangText gives when the file or text is missing, leaves the
    // name as it is.
    if (customWord.empty()) {
        return std::wstring(name);
    }
    // The leading word is replaced first, and the copy word is then looked for in the result. For
    // German with "Benutzerdefiniert", "Custom 2 Copy" becomes "Benutzerdefiniert 2 Copy" and then
    // "Benutzerdefiniert 2 Kopieren".
    return ReplaceTrailingCopyWord(
        ReplaceLeadingDefaultWord(name, languageId, &DefaultNameWords::custom, customWord),
        languageId);
}

}  // namespace

std::wstring LocaliseMacroName(std::wstring_view name, int languageId,
                               std::wstring_view customWord) {
    if (!HasOwnRules(languageId)) {
        return LocaliseByWords(name, languageId, customWord);
    }
    return Localise(kRules, name, languageId, customWord);
}

std::wstring LocaliseMacroListName(std::wstring_view name, int languageId,
                                   std::wstring_view customWord) {
    if (!HasOwnRules(languageId)) {
        return LocaliseByWords(name, languageId, customWord);
    }
    return Localise(kListRules, name, languageId, customWord);
}

std::wstring LocaliseMacroName(std::wstring_view name) {
    // The language is read once, so the custom word looked up and the languageId passed always
    // belong to the same language.
    const int languageId = CurrentLanguageId();
    return LocaliseMacroName(name, languageId,
                             GetLangText(L"LAN", TextId::kCustomName, languageId));
}

std::wstring LocaliseMacroListName(std::wstring_view name) {
    const int languageId = CurrentLanguageId();
    return LocaliseMacroListName(name, languageId,
                                 GetLangText(L"LAN", TextId::kCustomName, languageId));
}
