/*
 * Start-up steps that settle the interface language, prepare the per-user folders and read the
 * hide switch. SettleLanguage chains the steps: the stored code, else the locale environment, is
 * narrowed to an offered language, made current, and written back. The write-back only lands when
 * the settings file exists, and ReadLanguageCode creates that file when it is missing.
 */
#include "app/startup/Startup.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "app/lang/LanguageId.h"
#include "app/lang/Languages.h"
#include "app/settings/Settings.h"
#include "app/startup/Paths.h"

int UserInterfaceLanguage() {
    for (const char* variable : {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(variable);
        if (value == nullptr || value[0] == '\0') {
            continue;
        }
        // LANGUAGE is a list in the order of preference: its first shipped language counts.
        std::string_view list = value;
        bool any = false;
        while (!list.empty()) {
            const std::string_view locale = list.substr(0, list.find(':'));
            list.remove_prefix(std::min(list.size(), locale.size() + 1));
            if (locale.empty()) {
                continue;
            }
            // C and POSIX count only as the first non-empty entry of a variable; after another
            // entry they are just more locales to look up.
            if (!any && (locale == "C" || locale == "POSIX" || locale.starts_with("C."))) {
                return 0;
            }
            any = true;
            if (const int id = LanguageOfLocale(locale)) {
                return id;
            }
        }
        // A variable with entries but no shipped language gives English at once, and later
        // variables are not consulted.
        if (any) {
            return kLanguageEnglish;
        }
    }
    return 0;
}

int SupportedLanguage(int languageId) {
    return IsLanguageOffered(languageId) ? languageId : kLanguageEnglish;
}

int SettleLanguage() {
    int code = ReadLanguageCode();
    if (code == 0) {
        code = UserInterfaceLanguage();
    }
    code = SupportedLanguage(code);
    SetCurrentLanguageId(code);
    WriteLanguageCode(code);
    return code;
}

void CreateDataFolders() {
    CreateFolderPath(GetDataFolder() + L"db");
}

bool HasHideSwitch(int argc, const char* const* argv) {
    for (int i = 1; i < argc; ++i) {
        // strstr finds "-hide" anywhere in an argument, so "foo-hidebar" counts too.
        if (std::strstr(argv[i], "-hide") != nullptr) {
            return true;
        }
    }
    return false;
}
