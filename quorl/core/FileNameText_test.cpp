/*
 * Checks that each sample name decodes to the expected wide text and that encoding that text gives
 * back the original bytes.
 */
#include "quorl/core/FileNameText.h"

#include <gtest/gtest.h>

namespace Quorl {
namespace {

TEST(FileNameText, EveryNameComesBackAsTheSameBytes) {
    struct Case {
        const char* name;
        std::string bytes;
        std::wstring text;
    };
    const Case cases[] = {
        {"ascii", "/tmp/a.xml", L"/tmp/a.xml"},
        {"russian", "/tmp/\xD0\x9F\xD1\x80\xD0\xBE\xD1\x84\xD0\xB8\xD0\xBB\xD1\x8C 1.xml",
         L"/tmp/\u041f\u0440\u043e\u0444\u0438\u043b\u044c 1.xml"},
        // Latin-1 "café": one byte that is not UTF-8 rides as U+DCE9.
        {"latin-1", "/tmp/caf\xE9.xml", L"/tmp/caf\xDCE9.xml"},
        {"truncated sequence", "a\xD0", L"a\xDCD0"},
        {"encoded surrogate", "\xED\xA0\x80", L"\xDCED\xDCA0\xDC80"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(FileNameToWide(c.bytes), c.text);
        EXPECT_EQ(WideToFileName(FileNameToWide(c.bytes)), c.bytes);
    }
}

}  // namespace
}  // namespace Quorl
