/*
 * Checks LoadIconPicture and IconPictureSizes against files made by MakeIconFile. The tests cover
 * which entry is chosen and how it is scaled, which malformed data is refused, and how the sides
 * are listed.
 */
#include "quorl/render/IconFile.h"

#include <gtest/gtest.h>

#include <vector>

#include "quorl/render/IconFileTestSupport.h"

namespace Quorl {
namespace {

TEST(IconFile, TakesTheNearestEntryNotBelowTheSizeElseTheLargestAndScalesIt) {
    const auto ico = MakeIconFile({{48, 0xFF0000FF}, {16, 0xFFFF0000}, {24, 0xFF00FF00}});
    struct Case {
        int pixels;
        ARGB colour;
    };
    // Each size expects the colour of one entry: 16 takes the 16 entry, 20 the 24 entry, 32 the 48
    // entry, and 64, above every side, the 48 entry scaled up.
    const Case cases[] = {{16, 0xFFFF0000}, {20, 0xFF00FF00}, {32, 0xFF0000FF}, {64, 0xFF0000FF}};
    for (const Case& c : cases) {
        auto picture = LoadIconPicture(ico.data(), ico.size(), c.pixels);
        ASSERT_TRUE(picture) << c.pixels;
        EXPECT_EQ(picture->Size(), CSize(c.pixels, c.pixels));
        EXPECT_EQ(picture->GetPixel(c.pixels / 2, c.pixels / 2), c.colour) << c.pixels;
    }
}

TEST(IconFile, RefusesDataThatIsNoIconOrPointsOutsideItself) {
    const auto good = MakeIconFile({{16, 0xFFFF0000}});
    auto truncated = good;
    truncated.resize(good.size() - 10);  // the entry runs past the end
    auto manyEntries = good;
    // Byte 4 is the entry count, so 200 entries would need a directory longer than the file.
    manyEntries[4] = 200;  // a directory longer than the file
    auto cursor = good;
    cursor[2] = 2;  // a cursor file
    auto farOffset = good;
    // Bytes 18 to 21 hold the only entry's data offset, set here to its largest value.
    farOffset[18] = 0xFF;
    farOffset[19] = 0xFF;
    farOffset[20] = 0xFF;
    farOffset[21] = 0xFF;
    for (const auto* bad : {&truncated, &manyEntries, &cursor, &farOffset}) {
        EXPECT_FALSE(LoadIconPicture(bad->data(), bad->size(), 16));
    }
    EXPECT_FALSE(LoadIconPicture(good.data(), 3, 16));
    EXPECT_FALSE(LoadIconPicture(good.data(), good.size(), 0));
    EXPECT_TRUE(LoadIconPicture(good.data(), good.size(), 16));
    for (const auto* bad : {&truncated, &manyEntries, &cursor, &farOffset}) {
        EXPECT_TRUE(IconPictureSizes(bad->data(), bad->size()).empty());
    }
}

TEST(IconFile, ListsEachSideOnceSmallestFirst) {
    const auto ico =
        MakeIconFile({{48, 0xFF0000FF}, {16, 0xFFFF0000}, {256, 0xFF00FF00}, {16, 0xFF00FF00}});
    // The two 16 entries appear once, and 256 is read back from its stored 0.
    EXPECT_EQ(IconPictureSizes(ico.data(), ico.size()), (std::vector<int>{16, 48, 256}));
}

}  // namespace
}  // namespace Quorl
