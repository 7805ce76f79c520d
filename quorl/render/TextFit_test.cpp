#include "quorl/render/TextFit.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <utility>
#include <vector>

#include "quorl/render/Canvas.h"
#include "quorl/render/FontLibrary.h"
#include "quorl/render/TextFormat.h"

namespace Quorl {
namespace {

// A text of n characters, each 0.6 of the size wide, lines 1.2 of it high, wrapped at the
// rectangle's width where the format wraps.
TextMeasure Monospace(int characters, int width) {
    return [=](int size, UINT format) {
        const int full = characters * size * 6 / 10;
        const int lineHeight = size * 12 / 10;
        if ((format & DT_SINGLELINE) || !(format & DT_WORDBREAK)) {
            return CSize(full, lineHeight);
        }
        return CSize(std::min(full, width), (full + width - 1) / width * lineHeight);
    };
}

TEST(TextFit, ATextTooLongShrinksToTheSmallestSizeThenEndsInAnEllipsis) {
    struct Case {
        const char* what;
        int characters, width, height;
        UINT format;
        int size;
        bool shrunk, ellipsised;
        UINT drawnEllipsis;
    };
    const UINT line = DT_SINGLELINE | DT_VCENTER;
    const Case cases[] = {
        // 10 characters are 84 pixels wide at 14, 78 at 13, 60 at 10.
        {"fits as it is", 10, 100, 20, line, 14, false, false, 0},
        {"one size smaller fits", 10, 80, 20, line, 13, true, false, 0},
        {"down to the smallest", 10, 60, 20, line, 10, true, false, 0},
        {"ellipsis at the smallest", 30, 60, 20, line, 10, true, true, DT_END_ELLIPSIS},
        {"the caller's word ellipsis kept", 30, 60, 20, line | DT_WORD_ELLIPSIS, 10, true, true,
         DT_WORD_ELLIPSIS},
        // Wrapped text is judged by its height: three lines of 16 pixels do not fit 45, three
        // of 15 do.
        {"wrapped, shrunk to fit the height", 30, 100, 45, DT_WORDBREAK, 13, true, false, 0},
        {"wrapped, too many lines", 80, 100, 30, DT_WORDBREAK, 10, true, true, DT_END_ELLIPSIS},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const TextFit fit = FitText(CRect(0, 0, c.width, c.height), 14, 10, c.format,
                                    Monospace(c.characters, c.width));
        EXPECT_EQ(fit.size, c.size);
        EXPECT_EQ(fit.shrunk, c.shrunk);
        EXPECT_EQ(fit.ellipsised, c.ellipsised);
        EXPECT_EQ(fit.format & (DT_END_ELLIPSIS | DT_WORD_ELLIPSIS), c.drawnEllipsis);
    }
    // Without a smallest size of its own a font shrinks by a quarter, not below 9 pixels.
    EXPECT_EQ(DefaultMinTextSize(16), 12);
    EXPECT_EQ(DefaultMinTextSize(11), 9);
    EXPECT_EQ(DefaultMinTextSize(8), 8);
}

// What the canvas drew, as a watching test sees it.
class WatchedTexts {
public:
    WatchedTexts() {
        SetTextDrawObserver([this](const TextDraw& d) { draws.push_back(d); });
    }
    ~WatchedTexts() { SetTextDrawObserver({}); }
    std::vector<TextDraw> draws;
};

TEST(TextFit, TheCanvasDrawsATextTooWideSmallerOrCutAndRemembersItForItsOwner) {
    const int owner = 0;
    Bitmap b(300, 40);
    Canvas c(b);
    const Font font(L"Liberation Sans", 16);  // shrinks to 12
    const CString text = L"Button response time";
    const int natural = c.MeasureText(text, font).cx;
    WatchedTexts watched;
    {
        ScopedTextOwner scoped(&owner);
        // A little too wide: drawn smaller, whole.
        c.DrawText(text, CRect(0, 0, natural * 9 / 10, 40), font, Color(0xFF000000), DT_SINGLELINE);
        EXPECT_FALSE(IsTextCut(&owner, text));
        // Far too wide: at the smallest size, with an ellipsis.
        c.DrawText(text, CRect(0, 0, natural / 3, 40), font, Color(0xFF000000), DT_SINGLELINE);
        EXPECT_TRUE(IsTextCut(&owner, text));
    }
    c.DrawText(text, CRect(0, 0, natural + 10, 40), font, Color(0xFF000000), DT_SINGLELINE);
    ASSERT_EQ(watched.draws.size(), 3u);
    const TextDraw& shrunk = watched.draws[0];
    EXPECT_LT(shrunk.fit.size, 16);
    EXPECT_GE(shrunk.fit.size, 12);
    EXPECT_FALSE(shrunk.fit.ellipsised);
    EXPECT_LE(shrunk.laidOut.cx, shrunk.rect.Width());
    const TextDraw& cut = watched.draws[1];
    EXPECT_EQ(cut.fit.size, 12);
    EXPECT_TRUE(cut.fit.ellipsised);
    EXPECT_LE(cut.laidOut.cx, cut.rect.Width());
    EXPECT_EQ(cut.owner, &owner);
    const TextDraw& whole = watched.draws[2];
    EXPECT_EQ(whole.fit.size, 16);
    EXPECT_EQ(whole.owner, nullptr);

    // The owner's tooltip holds the cut text until it is drawn whole again.
    EXPECT_EQ(TooltipWithCutTexts(&owner, L"Lower is faster"), text + L"\nLower is faster");
    EXPECT_EQ(TooltipWithCutTexts(&owner, L""), text);
    {
        ScopedTextOwner scoped(&owner);
        c.DrawText(text, CRect(0, 0, natural + 10, 40), font, Color(0xFF000000), DT_SINGLELINE);
    }
    EXPECT_EQ(TooltipWithCutTexts(&owner, L"Lower is faster"), L"Lower is faster");
    ForgetTextOwner(&owner);
}

// The toolkit's own faces have no CJK glyphs; the system's CJK fonts (fonts-noto-cjk) must be
// reached through fallback, or the texts are drawn as empty boxes.
TEST(TextFit, ChineseJapaneseAndKoreanTextsFindTheirGlyphs) {
    for (const wchar_t* face : {L"Open Sans", L"Arial"}) {
        for (const wchar_t* text : {L"\u9F20\u6807\u8BBE\u7F6E",              // 鼠标设置
                                    L"\u6ED1\u9F20\u8A2D\u5B9A",              // 滑鼠設定
                                    L"\u30DE\u30A6\u30B9\u306E\u8A2D\u5B9A",  // マウスの設定
                                    L"\uB9C8\uC6B0\uC2A4 \uC124\uC815"}) {    // 마우스 설정
            EXPECT_TRUE(FontLibrary::Instance().CoversText(text, face)) << face;
        }
    }
}

}  // namespace
}  // namespace Quorl
