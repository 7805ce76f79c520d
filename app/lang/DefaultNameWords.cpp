/*
 * Rewrites default macro and profile names made in one shipped language into another by swapping
 * whole words from the Languages() table. ReplaceLeadingDefaultWord handles a leading custom or
 * profile word, and ReplaceTrailingCopyWord a trailing copy word. Both try the other languages'
 * words from OtherWords, longest first, and change at most one word.
 */
#include "app/lang/DefaultNameWords.h"

#include <algorithm>
#include <cwctype>
#include <vector>

namespace {

// The other languages' words of the kind, longest first, so that a word that begins a longer
// one is tried after it. Words the language shares with another are its own.
std::vector<std::wstring_view> OtherWords(int languageId, const wchar_t* DefaultNameWords::*kind,
                                          std::wstring_view ownWord) {
    // The kind is a pointer to a member of DefaultNameWords, so one list serves custom, copy and
    // profile words. Null words, repeats and the own word are left out: "Personalizada" of Spanish
    // and Portuguese is listed once, and for German "Profil", which several languages share, is
    // not listed at all.
    std::vector<std::wstring_view> words;
    for (const LanguageInfo& language : Languages()) {
        const wchar_t* word = language.words.*kind;
        if (language.id != languageId && word != nullptr && word != ownWord &&
            std::find(words.begin(), words.end(), word) == words.end()) {
            words.emplace_back(word);
        }
    }
    std::stable_sort(words.begin(), words.end(),
                     [](std::wstring_view a, std::wstring_view b) { return a.size() > b.size(); });
    return words;
}

}  // namespace

std::wstring ReplaceLeadingDefaultWord(std::wstring_view name, int languageId,
                                       const wchar_t* DefaultNameWords::*kind,
                                       std::wstring_view ownWord) {
    for (std::wstring_view word : OtherWords(languageId, kind, ownWord)) {
        // Example for German, "Profilo 1": Italian "Profilo" is followed by a blank, so the name
        // becomes "Profil 1". In Italian the same name is untouched, because "Profilo" is its own
        // word and "Profil" is followed by 'o', which is neither a blank nor a digit.
        if (name.starts_with(word) && (name.size() == word.size() || name[word.size()] == L' ' ||
                                       std::iswdigit(static_cast<wint_t>(name[word.size()])))) {
            return std::wstring(ownWord) + std::wstring(name.substr(word.size()));
        }
    }
    return std::wstring(name);
}

std::wstring ReplaceTrailingCopyWord(std::wstring_view name, int languageId) {
    const LanguageInfo* language = FindLanguage(languageId);
    if (language == nullptr || language->words.copy == nullptr) {
        return std::wstring(name);
    }
    const std::wstring_view own = language->words.copy;
    for (std::wstring_view word : OtherWords(languageId, &DefaultNameWords::copy, own)) {
        // Example in German: "Makro Copy" ends with the English word after a blank and becomes
        // "Makro Kopieren". "Copy" alone stays, since the name must be longer than the word.
        if (name.size() > word.size() && name.ends_with(word) &&
            name[name.size() - word.size() - 1] == L' ') {
            return std::wstring(name.substr(0, name.size() - word.size())) + std::wstring(own);
        }
    }
    return std::wstring(name);
}
