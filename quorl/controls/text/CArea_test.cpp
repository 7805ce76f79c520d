/*
 * Paints CArea controls over a black block and reads back pixels to check three things: an opaque
 * fill with an optional frame, transparency that changes row by row, and that an empty or hidden
 * area leaves the block untouched. A last test checks that both control registries build a CArea.
 * Given a second flag of FALSE, the built area reports itself disabled.
 */
#include "quorl/controls/text/CArea.h"

#include <gtest/gtest.h>

#include "quorl/controls/ControlsTestSupport.h"
#include "quorl/core/ControlRegistry.h"

namespace Quorl {
namespace {

using AreaTest = Testing::ControlSkinTest;

// Shifts the wanted byte down and masks it: 16 gives red, 8 green and 0 blue. For example,
// 0xFFC86432 with shift 16 gives 0xC8, which is 200.
int Channel(ARGB c, int shift) {
    return static_cast<int>((c >> shift) & 0xFF);
}

TEST_F(AreaTest, OpaqueFillsAndFrames) {
    // Below: a black block, so what the area lets through is known.
    host->Add(1, CRect(0, 0, 400, 300), 0xFF000000);
    auto* plain = Add<CArea>(2u, CRect(10, 10, 60, 60), TRUE, TRUE);
    // Transparency of 0 at both ends makes the area opaque on every row. RGB(200, 100, 50) is
    // expected back as 0xFFC86432 (0xC8, 0x64, 0x32).
    plain->SetTransparent(0, 0, RGB(200, 100, 50));
    auto* framed = Add<CArea>(3u, CRect(100, 10, 150, 60), TRUE, TRUE);
    framed->SetTransparent(0, 0, RGB(200, 100, 50));
    framed->SetFrame(TRUE, Color(0xFFFFFFFF), 1);
    const Bitmap& s = Paint();
    struct Case {
        int x, y;
        ARGB near;
    };
    // Rect right and bottom edges are exclusive, so 59 is inside and 60 is outside. The frame is
    // one pixel wide on each edge, so the fill resumes one pixel in, at 101 and 148.
    const Case cases[] = {
        {10, 10, 0xFFC86432},  {59, 59, 0xFFC86432},  {35, 35, 0xFFC86432},   // the fill
        {100, 10, 0xFFFFFFFF}, {149, 35, 0xFFFFFFFF}, {120, 59, 0xFFFFFFFF},  // the frame
        {101, 11, 0xFFC86432}, {148, 58, 0xFFC86432},                         // inside it
        {9, 9, 0xFF000000},    {60, 35, 0xFF000000},                          // outside
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
        const ARGB p = s.GetPixel(c.x, c.y);
        for (int shift : {16, 8, 0}) {
            // The tolerance of 2 covers the blend with black: 200 × 254 / 255 is about 199.2.
            EXPECT_NEAR(Channel(p, shift), Channel(c.near, shift), 2);  // alpha 254 fill
        }
    }
}

TEST_F(AreaTest, TransparencyFadesRowByRow) {
    host->Add(1, CRect(0, 0, 400, 300), 0xFF000000);
    auto* fade = Add<CArea>(2u, CRect(10, 10, 60, 110), TRUE, TRUE);
    // From 0% transparent on the top row to 100% on the bottom row, so the white shows fully at
    // the top and the black shows through at the bottom.
    fade->SetTransparent(0, 100, RGB(255, 255, 255));
    auto* even = Add<CArea>(3u, CRect(100, 10, 150, 110), TRUE, TRUE);  // 80 / 80 by default
    const Bitmap& s = Paint();
    // Opaque at the top, gone at the bottom, in between growing darker.
    EXPECT_GT(Channel(s.GetPixel(30, 10), 16), 245);
    EXPECT_LT(Channel(s.GetPixel(30, 109), 16), 10);
    int last = 256;
    // Samples every tenth row, and each sample must be strictly darker than the one above it.
    for (int y = 10; y < 110; y += 10) {
        const int v = Channel(s.GetPixel(30, y), 16);
        EXPECT_LT(v, last);
        last = v;
    }
    // 80 % transparent on every row: 51 of 255.
    for (int y : {10, 60, 109}) {
        EXPECT_NEAR(Channel(s.GetPixel(120, y), 16), 51, 2);
    }
    EXPECT_EQ(even->GetDirection(), 1);
}

TEST_F(AreaTest, AnEmptyOrHiddenAreaDrawsNothing) {
    host->Add(1, CRect(0, 0, 400, 300), 0xFF000000);
    // Left equals right, so this rect has zero width and is empty.
    auto* empty = Add<CArea>(2u, CRect(50, 50, 50, 90), TRUE, TRUE);
    empty->SetTransparent(0, 0, RGB(255, 255, 255));
    // The first flag is FALSE, so this area is not visible.
    auto* hidden = Add<CArea>(3u, CRect(100, 50, 150, 90), FALSE, TRUE);
    hidden->SetTransparent(0, 0, RGB(255, 255, 255));
    const Bitmap& s = Paint();
    // Probes both sides of the zero-width column at x = 50, plus a point inside the hidden area's
    // rect.
    for (int x : {49, 50, 51, 120}) {
        EXPECT_EQ(s.GetPixel(x, 70), 0xFF000000);
    }
}

TEST(AreaRegistry, BothFactoriesBuildAnArea) {
    for (ControlRegistry* r : {&ControlRegistry::Window(), &ControlRegistry::Container()}) {
        std::unique_ptr<MControl> c(
            r->Make(L"CArea", nullptr, 3, CRect(0, 0, 100, 20), L"", TRUE, FALSE));
        ASSERT_NE(dynamic_cast<CArea*>(c.get()), nullptr);
        EXPECT_FALSE(c->IsEnabled());
    }
}

}  // namespace
}  // namespace Quorl
