/*
 * Holds the table of shipped languages and answers questions about it: lookup by id, the code-page
 * fallback, which languages are offered, and which language a locale names. A language is offered
 * when it is in the table and a regular file "<id>.lan" exists in LanguageFolder(). stat checks
 * this on each call, so the result follows files added or removed while the program runs.
 */
#include "app/lang/Languages.h"

#include <sys/stat.h>

#include <cstring>

#include "app/lang/LangText.h"
#include "app/lang/LanguageId.h"
#include "quorl/core/Utf8.h"

namespace {

// Entries are in the order the language box lists them, and OfferedLanguages keeps that order.
// FindLanguage returns the first entry with a given id.
const LanguageInfo kLanguages[] = {
    {1029,
     L"\u010Ce\u0161tina",  // Čeština
     "cs",
     1250,
     {L"Vlastn\u00ED", L"Kop\u00EDrovat", L"Profil"}},
    {1031, L"Deutsch", "de", 1252, {L"Benutzerdefiniert", L"Kopieren", L"Profil"}},
    {kLanguageEnglish, L"English", "en", 1252, {L"Custom", L"Copy", L"Profile"}},
    {3082, L"Espa\u00F1ol", "es", 1252, {L"Personalizada", L"Copiar", L"Perfil"}},  // Español
    {1036,
     L"Fran\u00E7ais",  // Français
     "fr",
     1252,
     {L"Personnalis\u00E9e", L"Copier", L"Profil"}},
    {1040, L"Italiano", "it", 1252, {L"Personalizzata", L"Copia", L"Profilo"}},
    {1043, L"Nederlands", "nl", 1252, {L"Aangepast", L"Kopi\u00EBren", L"Profiel"}},
    {1045, L"Polski", "pl", 1250, {L"W\u0142asne", L"Kopiuj", L"Profil"}},
    {1046, L"Portugu\u00EAs (Brasil)", "pt", 1252, {L"Personalizada", L"Copiar", L"Perfil"}},
    {1053, L"Svenska", "sv", 1252, {L"Anpassat", L"Kopiera", L"Profil"}},
    {1055, L"T\u00FCrk\u00E7e", "tr", 1254, {L"\u00D6zel", L"Kopyala", L"Profil"}},  // Türkçe
    // The name the box has always shown.
    {kLanguageRussian,
     L"\u0420\u0443\u0441\u0441\u043A\u0438\u0439 \u044F\u0437\u044B\u043A",  // Русский язык
     "ru",
     1251,
     {L"\u041F\u043E\u043B\u044C\u0437\u043E\u0432\u0430\u0442\u0435\u043B\u044C\u0441\u043A"
      L"\u0438\u0439",  // Пользовательский
      L"\u041A\u043E\u043F\u0438\u0440\u043E\u0432\u0430\u0442\u044C",  // Копировать
      L"\u041F\u0440\u043E\u0444\u0438\u043B\u044C"}},                  // Профиль
    {1058,
     L"\u0423\u043A\u0440\u0430\u0457\u043D\u0441\u044C\u043A\u0430",  // Українська
     "uk",
     1251,
     {L"\u0412\u043B\u0430\u0441\u043D\u0438\u0439",              // Власний
      L"\u041A\u043E\u043F\u0456\u044E\u0432\u0430\u0442\u0438",  // Копіювати
      L"\u041F\u0440\u043E\u0444\u0456\u043B\u044C"}},            // Профіль
    {2052,
     L"\u4E2D\u6587(\u7B80\u4F53)",  // 中文(简体)
     "zh",
     936,
     {L"\u81EA\u5B9A\u4E49", L"\u590D\u5236", L"\u914D\u7F6E"}},
    {1028,
     L"\u4E2D\u6587(\u7E41\u9AD4)",  // 中文(繁體)
     "",                             // by region only
     950,
     {L"\u81EA\u5B9A\u7FA9", L"\u8907\u88FD", L"\u914D\u5BD8"}},
    {1041,
     L"\u65E5\u672C\u8A9E",  // 日本語
     "ja",
     932,
     {L"\u30AB\u30B9\u30BF\u30E0", L"\u8907\u88FD", L"\u30DC\u30BF\u30F3"}},
    {1042,
     L"\uD55C\uAD6D\uC5B4",  // 한국어
     "ko",
     949,
     {L"\uC0AC\uC6A9\uC790 \uC9C0\uC815", L"\uBCF5\uC0AC", L"\uD504\uB85C\uD544"}},
};

struct RegionalLanguage {
    const char* locale;  // language_territory
    int languageId;
};

// Regions whose language differs from what their language code alone gives.
const RegionalLanguage kRegional[] = {
    {"zh_TW", 1028},
    {"zh_HK", 1028},
    {"zh_MO", 1028},
};

// Whether locale is name, or begins with it followed by a territory, code set or modifier.
bool LocaleStartsWith(std::string_view locale, std::string_view name) {
    // Example: "de_AT.UTF-8" matches "de" because '_' follows it, but "deu" does not, since 'u' is
    // no separator. An empty name never matches, which keeps the empty code of 1028 from matching
    // every locale.
    return !name.empty() && locale.starts_with(name) &&
           (locale.size() == name.size() || std::strchr("_.@-", locale[name.size()]) != nullptr);
}

bool FileExists(int languageId) {
    const std::string path =
        Quorl::WideToUtf8(LanguageFolder() + std::to_wstring(languageId) + L".lan");
    struct stat status {};
    // S_ISREG rejects a folder named like a language file, and a failed stat counts as absent.
    return ::stat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode);
}

}  // namespace

std::span<const LanguageInfo> Languages() {
    return kLanguages;
}

const LanguageInfo* FindLanguage(int languageId) {
    for (const LanguageInfo& language : kLanguages) {
        if (language.id == languageId) {
            return &language;
        }
    }
    return nullptr;
}

std::vector<LanguageInfo> OfferedLanguages() {
    std::vector<LanguageInfo> offered;
    for (const LanguageInfo& language : kLanguages) {
        if (FileExists(language.id)) {
            offered.push_back(language);
        }
    }
    return offered;
}

int AnsiCodePage(int languageId) {
    const LanguageInfo* language = FindLanguage(languageId);
    return language != nullptr ? language->ansiCodePage : 1252;
}

bool IsLanguageOffered(int languageId) {
    return FindLanguage(languageId) != nullptr && FileExists(languageId);
}

int LanguageOfLocale(std::string_view locale) {
    // Regional entries are tried first because "zh_TW" would otherwise match "zh" in the table and
    // give 2052. "zh_TW.UTF-8" gives 1028, while "zh_CN" falls through to 2052.
    for (const RegionalLanguage& regional : kRegional) {
        if (LocaleStartsWith(locale, regional.locale)) {
            return regional.languageId;
        }
    }
    for (const LanguageInfo& language : kLanguages) {
        // 1028 has no language code, so kRegional is the only way to reach it. "pt_PT" matches the
        // "pt" of 1046, and "sr@latin" matches nothing and gives 0.
        if (LocaleStartsWith(locale, language.localeLanguage)) {
            return language.id;
        }
    }
    return 0;
}
