/*
 * Checks the name rules: which characters count as controls, the length bound of name fields and
 * of refusals, and that a longest name still fits the mouse's 61-byte name report once it is
 * localised and converted to the code page.
 */
#include "app/operations/NameText.h"

#include <gtest/gtest.h>

#include "app/device/AnsiText.h"
#include "app/lang/MacroNames.h"

namespace {

TEST(NameText, ControlCharactersGoAndEverythingElseStays) {
    struct Case {
        std::wstring typed;
        std::wstring kept;
    };
    const Case cases[] = {
        {L"Plain name", L"Plain name"},
        {L"a\x1b[2Jb", L"a[2Jb"},                  // ESC
        {L"line\r\nbreak\ttab", L"linebreaktab"},  // C0
        {L"del\x7f c1\x9b\x85", L"del c1"},        // DEL and C1
        {L"sep\u2028\u2029", L"sep"},
        {L"\u041F\u0440\u0438 \U0001F600 \u00E9", L"\u041F\u0440\u0438 \U0001F600 \u00E9"},
    };
    // Printable text, including the non-ASCII characters of the last case, must come through
    // unchanged.
    for (const Case& c : cases) {
        EXPECT_EQ(WithoutControlCharacters(c.typed), c.kept);
    }
}

TEST(NameText, NamesAreNonEmptyAndBounded) {
    // Five extra letters and a trailing newline: the newline is dropped and the rest is cut to 39.
    EXPECT_EQ(NameFieldText(std::wstring(kMaxNameLength + 5, L'x') + L"\n"),
              std::wstring(kMaxNameLength, L'x'));
    EXPECT_EQ(NameFieldText(L"\x1b" + std::wstring(kMaxNameLength, L'y')),
              std::wstring(kMaxNameLength, L'y'));
    // Exactly 39 characters is allowed; one more is refused with a message that names the limit.
    EXPECT_FALSE(NameProblem(std::wstring(kMaxNameLength, L'x'), L"a name"));
    const auto tooLong = NameProblem(std::wstring(kMaxNameLength + 1, L'x'), L"a name");
    ASSERT_TRUE(tooLong);
    EXPECT_NE(tooLong->find(L"39 characters"), std::wstring::npos);
    EXPECT_TRUE(NameProblem(L"", L"a name"));
}

// The longest name, with the default words that grow most when shown, still fits the 61 bytes
// of the mouse's name report in its code page.
TEST(NameText, TheLongestNameFitsTheMouseInEveryLanguage) {
    const std::wstring chinese = L"\u81EA\u5B9A\u4E49";  // the "custom" word
    const std::wstring copy = L" \u590D\u5236";          // the "copy" word
    // Filler between the two words makes the name exactly kMaxNameLength long, so a longest name
    // holds both words that grow when localised.
    const std::wstring name =
        chinese + std::wstring(kMaxNameLength - chinese.size() - copy.size(), L'x') + copy;
    ASSERT_EQ(name.size(), kMaxNameLength);
    for (const auto& [language, customWord] :
         {std::pair{1049,
                    L"\u041F\u043E\u043B\u044C\u0437\u043E\u0432\u0430\u0442\u0435"
                    L"\u043B\u044C\u0441\u043A\u0438\u0439"},
          std::pair{1033, L"Custom"}}) {
        const std::wstring shown = LocaliseMacroName(name, language, customWord);
        // The inequality shows that LocaliseMacroName replaced the words rather than leaving the
        // name as it was.
        EXPECT_NE(shown, name) << language;  // the words were replaced
        // WideToAnsi converts into the language's code page, so the byte count is what the report
        // must hold.
        EXPECT_LE(WideToAnsi(shown, language).size(), 61u) << language;
    }
}

}  // namespace
