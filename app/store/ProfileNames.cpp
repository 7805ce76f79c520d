#include <cwchar>
#include <string>

#include "app/lang/DefaultNameWords.h"
#include "app/store/DeviceDataDB.h"

namespace {

struct ProfileWordRule {
    int languageId;
    const wchar_t* prefixes[5];
    const wchar_t* word;
};

// Default profile names are stored in the language they were created in; each language shows
// a name that begins with another language's profile word in its own.
const ProfileWordRule kRules[] = {
    {1028, {L"Profile", L"\u914D\u7F6E", L"\u30DC\u30BF\u30F3", nullptr}, L"\u914D\u5BD8"},
    {1033,
     {L"\u914D\u7F6E", L"\u914D\u5BD8", L"\u30DC\u30BF\u30F3",
      L"\u041F\u0440\u043E\u0444\u0438\u043B\u044C"},
     L"Profile"},
    {1041, {L"Profile", L"\u914D\u7F6E", L"\u914D\u5BD8", nullptr}, L"\u30DC\u30BF\u30F3"},
    {1049,
     {L"Profile", L"\u914D\u7F6E", L"\u914D\u5BD8", L"\u30DC\u30BF\u30F3"},
     L"\u041F\u0440\u043E\u0444\u0438\u043B\u044C"},
    {2052, {L"Profile", L"\u914D\u5BD8", L"\u30DC\u30BF\u30F3", nullptr}, L"\u914D\u7F6E"},
    {1042,
     {L"Profile", L"\u914D\u7F6E", L"\u914D\u5BD8", L"\u30DC\u30BF\u30F3",
      L"\u041F\u0440\u043E\u0444\u0438\u043B\u044C"},
     L"\uD504\uB85C\uD544"},  // 프로필
};

}  // namespace

std::wstring LocaliseProfileName(std::wstring_view stored, int languageId) {
    bool ownRule = false;
    for (const ProfileWordRule& rule : kRules) {
        if (rule.languageId != languageId) {
            continue;
        }
        ownRule = true;
        for (const wchar_t* prefix : rule.prefixes) {
            if (prefix != nullptr && stored.starts_with(prefix)) {
                // The rest keeps the blank that followed the word: "Profile 3" -> word + "  3".
                std::wstring shown = rule.word;
                shown.push_back(L' ');
                shown.append(stored.substr(std::wcslen(prefix)));
                return shown;
            }
        }
    }
    const LanguageInfo* language = FindLanguage(languageId);
    if (!ownRule && language != nullptr && language->words.profile != nullptr) {
        return ReplaceLeadingDefaultWord(stored, languageId, &DefaultNameWords::profile,
                                         language->words.profile);
    }
    return std::wstring(stored);
}
