// The language files shipped in data/language/ against the ids the program looks up.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <regex>
#include <set>

#include "app/lang/LangText.h"
#include "app/lang/LanguageId.h"
#include "app/lang/Languages.h"
#include "app/lang/TextIds.h"
#include "quorl/core/Utf8.h"
#include "tests/support/TempFolder.h"

namespace {

// data/ of the source tree (ctest sets TALVANE_SOURCE_DIR), else the build's program folder.
std::string ShippedDataFolder() {
    // The source tree is preferred over the program folder. With neither variable set, the empty
    // result makes SetUp stop the test.
    if (const char* source = std::getenv("TALVANE_SOURCE_DIR")) {
        return std::string(source) + "/data/";
    }
    if (const char* program = std::getenv("TALVANE_PROGRAM_DIR")) {
        return std::string(program) + "/";
    }
    return {};
}

// The parsed [LAN] section of one file. ids keeps every id in file order, repeats included, while
// texts keeps the last text of each id. problems collects messages that the tests report as
// failures.
struct LanguageFile {
    int languageId = 0;
    std::vector<int> ids;  // in file order
    std::map<int, std::wstring> texts;
    std::vector<std::string> problems;
};

// Reads the [LAN] section line by line, so that order, duplicates and stray lines show.
LanguageFile ReadLanguageFile(const std::string& path) {
    LanguageFile file;
    const std::string bytes = ReadFileText(path);
    // Bytes that are not UTF-8 are reported and still converted, so the rest of the file is
    // checked too.
    if (!Quorl::IsValidUtf8(bytes)) {
        file.problems.push_back(path + " is not UTF-8");
    }
    const std::wstring text = Quorl::Utf8ToWide(bytes);
    bool inLan = false;
    size_t start = 0;
    int lineNumber = 0;
    // The text is split on '\n'. A last line without one ends at the text's end, and start passing
    // the end stops the loop.
    while (start < text.size()) {
        size_t end = text.find(L'\n', start);
        if (end == std::wstring::npos) {
            end = text.size();
        }
        std::wstring line = text.substr(start, end - start);
        start = end + 1;
        ++lineNumber;
        // Removing the '\r' left by CRLF endings lets files saved either way parse alike.
        if (!line.empty() && line.back() == L'\r') {
            line.pop_back();
        }
        // A byte order mark is removed, so the first line parses like the others.
        if (line.starts_with(L"\uFEFF")) {
            line.erase(0, 1);
        }
        if (line.empty() || line.front() == L';') {
            continue;
        }
        const std::string where = path + ":" + std::to_string(lineNumber) + " ";
        if (line.front() == L'[') {
            // Only the exact header "[LAN]" opens the section. After any other header inLan is
            // false, so every line under it is also reported as not an id=text line.
            inLan = line == L"[LAN]";
            if (!inLan) {
                file.problems.push_back(where + "a section other than [LAN]");
            }
            continue;
        }
        const size_t equals = line.find(L'=');
        // The key must be one or more digits and nothing else before the first '='. For example,
        // "12a=x" fails because the first non-digit is at 2, not at the '=' at 3, and "=x" fails
        // on equals == 0.
        if (!inLan || equals == std::wstring::npos || equals == 0 ||
            line.find_first_not_of(L"0123456789") != equals) {
            file.problems.push_back(where + "not an id=text line");
            continue;
        }
        const int id = std::stoi(line.substr(0, equals));
        std::wstring value = line.substr(equals + 1);
        // Ids must rise strictly, so a repeated id is also reported as out of order.
        if (!file.ids.empty() && id <= file.ids.back()) {
            file.problems.push_back(where + "id " + std::to_string(id) + " out of order");
        }
        // One pair of surrounding double quotes is removed before the text is checked and stored.
        if (value.size() >= 2 && value.front() == L'"' && value.back() == L'"') {
            value = value.substr(1, value.size() - 2);
        }
        if (value.find_first_not_of(L" \t") == std::wstring::npos) {
            file.problems.push_back(where + "id " + std::to_string(id) + " has no text");
        }
        // The limit matches the 259 characters GetLangText keeps, and it is checked after
        // unquoting.
        if (value.size() > 259) {
            file.problems.push_back(where + "id " + std::to_string(id) + " longer than 259");
        }
        file.ids.push_back(id);
        file.texts[id] = value;
    }
    return file;
}

// The name and function-description text ids of the shipped device descriptions.
std::set<int> DeviceDescriptionTextIds(const std::string& dataFolder) {
    // Only opening <key> tags of the .xml files in data/device are searched, and the leading
    // digits of each name or func_desc value are taken: <key name="352" func_desc=" 40x"> gives
    // 352 and 40. With the error_code overload, a missing folder gives an empty set instead of
    // throwing.
    std::set<int> ids;
    std::error_code error;
    const std::regex attribute(R"(\b(name|func_desc)\s*=\s*"\s*([0-9]+))");
    for (const auto& entry : std::filesystem::directory_iterator(dataFolder + "device", error)) {
        if (entry.path().extension() != ".xml") {
            continue;
        }
        const std::string text = ReadFileText(entry.path().string());
        const std::regex key(R"(<key\b[^>]*>)");
        for (std::sregex_iterator k(text.begin(), text.end(), key), endKeys; k != endKeys; ++k) {
            const std::string element = k->str();
            for (std::sregex_iterator a(element.begin(), element.end(), attribute), endA; a != endA;
                 ++a) {
                ids.insert(std::stoi((*a)[2].str()));
            }
        }
    }
    return ids;
}

class ShippedLanguageFiles : public ::testing::Test {
protected:
    void SetUp() override {
        data_ = ShippedDataFolder();
        ASSERT_FALSE(data_.empty()) << "set TALVANE_SOURCE_DIR or TALVANE_PROGRAM_DIR";
        // English and Russian are kept apart because the later tests compare against them.
        english_ = ReadLanguageFile(data_ + "language/1033.lan");
        russian_ = ReadLanguageFile(data_ + "language/1049.lan");
        std::error_code error;
        for (const auto& entry : std::filesystem::directory_iterator(data_ + "language", error)) {
            if (entry.path().extension() == ".lan") {
                LanguageFile file = ReadLanguageFile(entry.path().string());
                // The id comes from the file name, so "1031.lan" gives 1031. A stem that is not a
                // number gives 0, which FindLanguage rejects in AreWellFormedAndDefineTheSameIds.
                file.languageId = std::atoi(entry.path().stem().c_str());
                files_.push_back(std::move(file));
            }
        }
        // Points GetLangText at the shipped folder. TearDown restores the default so that later
        // tests do not read this folder.
        SetLanguageFolder(Quorl::Utf8ToWide(data_ + "language"));
    }
    void TearDown() override { SetLanguageFolder({}); }

    std::string data_;
    LanguageFile english_;
    LanguageFile russian_;
    std::vector<LanguageFile> files_;  // every shipped file, English and Russian among them
};

// The places a text's words are put in: "%s" and "{0}"-style.
std::multiset<std::wstring> Placeholders(const std::wstring& text) {
    // A multiset makes counts matter: "%s and %s" differs from "%s". The order of the placeholders
    // does not matter.
    static const std::wregex place(LR"(%[sd]|\{[0-9]+\})");
    std::multiset<std::wstring> found;
    for (std::wsregex_iterator p(text.begin(), text.end(), place), end; p != end; ++p) {
        found.insert(p->str());
    }
    return found;
}

// Lookups go through GetLangText, so each file is judged as the program parses it, not as
// ReadLanguageFile does.
TEST_F(ShippedLanguageFiles, DefineEveryIdTheProgramLooksUp) {
    std::set<int> wanted;
    for (int id : TextIdsInUse()) {
        wanted.insert(id);
    }
    for (int id : DeviceDescriptionTextIds(data_)) {
        wanted.insert(id);
    }
    // The floor on the count keeps the test from passing with an empty registry or no device files
    // found.
    ASSERT_GT(wanted.size(), 250u);
    for (const LanguageFile& file : files_) {
        for (int id : wanted) {
            EXPECT_FALSE(GetLangText(L"LAN", id, file.languageId).empty())
                << "text " << id << " missing in " << file.languageId << ".lan";
        }
    }
}

TEST_F(ShippedLanguageFiles, AreWellFormedAndDefineTheSameIds) {
    ASSERT_FALSE(english_.ids.empty());
    ASSERT_GE(files_.size(), 2u);
    for (const LanguageFile& file : files_) {
        SCOPED_TRACE(file.languageId);
        // No line too long or empty, nothing but UTF-8 and id=text lines.
        for (const std::string& problem : file.problems) {
            ADD_FAILURE() << problem;
        }
        EXPECT_NE(FindLanguage(file.languageId), nullptr) << "a file no one can choose";
        // Comparing the vectors checks order and repeats, not only the set of ids.
        EXPECT_EQ(file.ids, english_.ids);
        // Every word put into the English text has its place in the translation, as often.
        for (const auto& [id, text] : english_.texts) {
            const auto translated = file.texts.find(id);
            if (translated != file.texts.end()) {
                EXPECT_EQ(Placeholders(translated->second), Placeholders(text)) << "text " << id;
            }
        }
    }
    // Every text beyond the registry is still one the program can reach: none is left over.
    const std::vector<int> inUse = TextIdsInUse();
    const std::set<int> registry(inUse.begin(), inUse.end());
    const std::set<int> devices = DeviceDescriptionTextIds(data_);
    for (int id : english_.ids) {
        EXPECT_TRUE(registry.contains(id) || devices.contains(id)) << "text " << id << " unused";
    }
}

// The default-name rules compare stored names with compiled words; the files must use them.
TEST_F(ShippedLanguageFiles, DefaultNameWordsMatchTheCompiledOnes) {
    EXPECT_EQ(english_.texts[TextId::kCustomName], L"Custom");
    EXPECT_EQ(russian_.texts[TextId::kCustomName],
              L"\u041F\u043E\u043B\u044C\u0437\u043E\u0432\u0430\u0442\u0435\u043B\u044C\u0441"
              L"\u043A\u0438\u0439");
    EXPECT_EQ(english_.texts[TextId::kCopy], L"Copy");
    EXPECT_EQ(russian_.texts[TextId::kCopy],
              L"\u041A\u043E\u043F\u0438\u0440\u043E\u0432\u0430\u0442\u044C");
    EXPECT_EQ(english_.texts[TextId::kProfileWord], L"Profile");
    EXPECT_EQ(russian_.texts[TextId::kProfileWord], L"\u041F\u0440\u043E\u0444\u0438\u043B\u044C");
    // The languages beyond the five of the default-name tables use the compiled words.
    for (const LanguageFile& file : files_) {
        const LanguageInfo* language = FindLanguage(file.languageId);
        // The five languages with their own tables are skipped, and so is any file that no
        // language entry names. at() ends the test with an exception when a text is missing.
        if (language == nullptr ||
            std::set<int>{1033, 1049, 2052, 1028, 1041}.contains(file.languageId)) {
            continue;
        }
        SCOPED_TRACE(file.languageId);
        EXPECT_EQ(file.texts.at(TextId::kCustomName), language->words.custom);
        EXPECT_EQ(file.texts.at(TextId::kCopy), language->words.copy);
        EXPECT_EQ(file.texts.at(TextId::kProfileWord), language->words.profile);
    }
    // Macro steps read from the mouse are told apart by these words.
    EXPECT_NE(english_.texts[112].find(L"Scroll Up"), std::wstring::npos);
    EXPECT_NE(english_.texts[113].find(L"Scroll Down"), std::wstring::npos);
}

}  // namespace
