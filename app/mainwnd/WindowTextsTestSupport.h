#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cwctype>
#include <functional>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "app/lang/LangText.h"
#include "app/lang/LanguageId.h"
#include "app/lang/Languages.h"
#include "app/lang/TextIds.h"
#include "app/mainwnd/DeviceMainDlg.h"
#include "app/mainwnd/MainWindowIds.h"
#include "app/store/DeviceDataDB.h"
#include "quorl/controls/tab/MTabCtrl.h"
#include "quorl/core/MControlFont.h"
#include "quorl/core/Utf8.h"

// What the window says, for comparing one language with the other.

using WindowText = std::pair<std::string, std::wstring>;  // where, what

// Every title and tooltip of the window, by control, with the tab texts.
inline std::vector<WindowText> WindowTexts(DeviceMainDlg& window) {
    std::vector<WindowText> texts;
    std::function<void(Quorl::MControl&, const std::string&)> walk = [&](Quorl::MControl& c,
                                                                         const std::string& path) {
        const std::string at = path + "/" + std::to_string(c.GetControlID());
        if (auto* f = dynamic_cast<Quorl::MControlFont*>(&c)) {
            texts.emplace_back(at, f->GetTitle().GetString());
        }
        texts.emplace_back(at + " tooltip", c.GetTooltip().GetString());
        for (Quorl::MControl* child : c.GetControls()) {
            walk(*child, at);
        }
    };
    for (Quorl::MControl* c : window.GetControls()) {
        walk(*c, "");
    }
    auto& tabs = *static_cast<Quorl::MTabCtrl*>(window.GetControl(MainWindow::kTabStripId));
    for (int i = 0; i < tabs.GetItemCount(); ++i) {
        texts.emplace_back("tab " + std::to_string(i), tabs.GetItemInfo(i)->text.GetString());
    }
    return texts;
}

// Builds every page that is not yet, in one order, as their tabs would.
inline void OpenEveryPage(DeviceMainDlg& window) {
    window.GetButtonPage();
    window.GetDpiPage();
    window.GetMacroPage();
    window.GetLightingPage();
    window.GetPerformancePage();
    window.GetSystemPage();
}

// The ids of each English text.
inline std::multimap<std::wstring, int> EnglishTextIds() {
    std::multimap<std::wstring, int> ids;
    for (int id : TextIdsInUse()) {
        ids.emplace(GetLangText(L"LAN", id, kLanguageEnglish), id);
    }
    return ids;
}

// A text of the language files, line by line: every line that is an English text becomes the
// language's text of the same id; other lines (numbers, names) stay.
inline std::set<std::wstring> InLanguage(const std::wstring& english, int languageId,
                                         const std::multimap<std::wstring, int>& englishIds) {
    std::set<std::wstring> results{L""};
    std::wistringstream lines(english);
    std::wstring line;
    bool first = true;
    while (std::getline(lines, line, L'\n')) {
        std::set<std::wstring> candidates;
        if (!line.empty()) {
            const auto [from, to] = englishIds.equal_range(line);
            for (auto it = from; it != to; ++it) {
                candidates.insert(GetLangText(L"LAN", it->second, languageId));
            }
        }
        if (candidates.empty()) {
            candidates.insert(line);
        }
        std::set<std::wstring> next;
        for (const std::wstring& start : results) {
            for (const std::wstring& c : candidates) {
                next.insert(first ? c : start + L"\n" + c);
            }
        }
        results = std::move(next);
        first = false;
    }
    return results;
}

// The unit after a number of minutes (the performance page's sleep time).
inline constexpr int kMinutesUnitText = 545;

// Controls whose text is the same in every language (the fire panel's unit).
inline const std::set<std::string> kLiteralTexts = {"/44/104"};

// Each text in the language is the English one's, text id for text id (the profile name by its
// own rule, the language box by the language's own name); returns how many changed.
inline int ExpectLanguageOf(int languageId, const std::vector<WindowText>& english,
                            const std::vector<WindowText>& shown) {
    EXPECT_EQ(shown.size(), english.size());
    int changed = 0;
    const std::multimap<std::wstring, int> englishIds = EnglishTextIds();
    for (size_t i = 0; i < english.size() && i < shown.size(); ++i) {
        SCOPED_TRACE(english[i].first + " " + Quorl::WideToUtf8(english[i].second));
        EXPECT_EQ(shown[i].first, english[i].first);
        std::set<std::wstring> expected = InLanguage(english[i].second, languageId, englishIds);
        const std::wstring& text = english[i].second;
        if (text.starts_with(L"Profile ") && text.size() > 8 &&
            std::all_of(text.begin() + 8, text.end(), iswdigit)) {
            expected = {LocaliseProfileName(english[i].second, languageId)};
        } else if (english[i].second == L"English") {
            expected = {FindLanguage(languageId)->ownName};
        } else if (kLiteralTexts.count(english[i].first)) {
            expected = {english[i].second};
        } else if (const std::wstring unit =
                       GetLangText(L"LAN", kMinutesUnitText, kLanguageEnglish);
                   text.size() > unit.size() && text.ends_with(unit) && iswdigit(text[0])) {
            // A number of minutes: the number, then the unit in the language.
            expected = {text.substr(0, text.size() - unit.size()) +
                        GetLangText(L"LAN", kMinutesUnitText, languageId)};
        }
        EXPECT_TRUE(expected.count(shown[i].second)) << Quorl::WideToUtf8(shown[i].second);
        changed += shown[i].second != english[i].second;
    }
    return changed;
}

inline int ExpectRussianOf(const std::vector<WindowText>& english,
                           const std::vector<WindowText>& russian) {
    return ExpectLanguageOf(kLanguageRussian, english, russian);
}
