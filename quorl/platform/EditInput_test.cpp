/*
 * Feeds byte strings through the UTF-8 CleanEditInput and compares each with the expected wide
 * string. The cases cover malformed and truncated sequences, surrogates, values above U+10FFFF,
 * NUL, line breaks in both modes and control characters; one further case checks the wide
 * overload.
 */
#include "quorl/platform/EditInput.h"

#include <gtest/gtest.h>

#include <string>

namespace Quorl {
namespace {

TEST(EditInputTest, OnlyWellFormedPrintableTextGetsThrough) {
    struct Case {
        std::string bytes;
        bool multiLine;
        std::wstring expected;
    };
    const Case cases[] = {
        {"plain", false, L"plain"},
        {"\xd0\x9f\xd1\x80\xd0\xb8", false, L"При"},
        {"a\xff"
         "b\xc0\xafz",
         false, L"abz"},                   // a stray byte and an overlong form
        {"x\xed\xa0\x80y", false, L"xy"},  // an encoded surrogate
        {"tail\xe2\x82", false, L"tail"},  // cut short at the end
        {std::string("n\0ul", 4), false, L"nul"},
        {"one\r\ntwo\rthree\nfour", true, L"one\ntwo\nthree\nfour"},
        {"one\r\ntwo\nthree", false, L"onetwothree"},
        {"tab\there\x07\x1b[0m\x7f", false, L"tab\there[0m"},
        {"\xf4\x90\x80\x80!", false, L"!"},  // above U+10FFFF
        {"\xf0\x9f\x98\x80", false, L"\U0001F600"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CleanEditInput(std::string_view(c.bytes), c.multiLine), c.expected)
            << c.bytes.size();
    }
    // The explicit length 7 keeps the embedded NUL in the view, and NUL, U+0085 and U+FFFE are all
    // dropped.
    EXPECT_EQ(CleanEditInput(std::wstring_view(L"a\u0000b\u0085c\uFFFEd", 7), false), L"abcd");
}

}  // namespace
}  // namespace Quorl
