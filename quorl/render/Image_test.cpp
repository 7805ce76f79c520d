/*
 * Tests for Image decoding and its sharing of decoded frames, using a PNG written by Bitmap, a
 * hand-built two-frame GIF and files in a temporary folder. They check that good data decodes to
 * the right pixels and frame delays, and that bad or missing input gives null. One test moves the
 * program folder so that a file lies in the skin folder and goes through the process-wide cache.
 */
#include "quorl/render/Image.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "quorl/render/GifFrames.h"
#include "quorl/render/Manager.h"
#include "quorl/render/RenderTestSupport.h"
#include "tests/support/TempFolder.h"

namespace Quorl {
namespace {

// Two 1 x 1 frames, black then white, shown 100 and 200 ms.
const std::uint8_t kTwoFrameGif[] = {
    'G',  'I',  'F',  '8',  '9',  'a', 1,   0, 1, 0,    0x80, 0,    0,    0,    0,
    0,    0xFF, 0xFF, 0xFF,                     // global colours
    0x21, 0xF9, 4,    0,    10,   0,   0,   0,  // 100 ms
    0x2C, 0,    0,    0,    0,    1,   0,   1, 0, 0,    2,    2,    0x44, 0x01, 0,  // pixel index 0
    0x21, 0xF9, 4,    0,    20,   0,   0,   0,                                      // 200 ms
    0x2C, 0,    0,    0,    0,    1,   0,   1, 0, 0x80, 0xFF, 0xFF, 0xFF, 0,    0,
    0,    2,    2,    0x44, 0x01, 0,   0x3B};

TEST(Image, PngRoundTripAndBadFiles) {
    TempFolder folder;
    Bitmap b(5, 3);
    b.Clear(0xFF112233);
    b.SetPixel(4, 2, 0x80FF0000);
    const std::string png = folder.Path() + "/a.png";
    ASSERT_TRUE(b.SavePng(CString::FromUtf8(png)));
    auto image = Image::FromFile(CString::FromUtf8(png));
    ASSERT_TRUE(image);
    EXPECT_EQ(image->Size(), CSize(5, 3));
    EXPECT_EQ(image->GetFrameCount(), 1);
    EXPECT_EQ(image->GetBitmap().GetPixel(0, 0), 0xFF112233u);
    // Only alpha is compared, because PixbufToBitmap multiplies the colour channels by alpha and
    // their exact values then depend on rounding.
    EXPECT_EQ(image->GetBitmap().GetPixel(4, 2) >> 24, 0x80u);

    const std::string bytes = ReadFileText(png);
    WriteFileText(folder.Path() + "/cut.png", bytes.substr(0, bytes.size() / 2));
    WriteFileText(folder.Path() + "/junk.png", "not an image at all");
    WriteFileText(folder.Path() + "/empty.png", "");
    for (const char* name : {"cut.png", "junk.png", "empty.png", "missing.png"}) {
        // The cut PNG fails when the loader is closed, the junk fails to decode, the empty file
        // gives no bytes, and the missing file cannot be opened; each ends in a null Image.
        EXPECT_FALSE(Image::FromFile(CString::FromUtf8(folder.Path() + "/" + name))) << name;
    }
    // FromFile rejects an empty path before any file access.
    EXPECT_FALSE(Image::FromFile(L""));
    // Decode's guard refuses null data whatever the size.
    EXPECT_FALSE(Image::FromMemory(nullptr, 10));
    EXPECT_FALSE(Image::FromBitmap(Bitmap()));
}

TEST(Image, GifFramesAndDelays) {
    auto gif = Image::FromMemory(kTwoFrameGif, sizeof kTwoFrameGif);
    ASSERT_TRUE(gif);
    // Each delay comes from ReadGifFrameDelays in milliseconds, not from the decoder's own timing.
    ASSERT_EQ(gif->GetFrameCount(), 2);
    EXPECT_EQ(gif->GetFrameDelay(0), 100);
    EXPECT_EQ(gif->GetFrameDelay(1), 200);
    EXPECT_EQ(gif->GetFrame(0).GetPixel(0, 0), 0xFF000000u);
    EXPECT_EQ(gif->GetFrame(1).GetPixel(0, 0), 0xFFFFFFFFu);
    EXPECT_TRUE(gif->SelectActiveFrame(1));
    // An out-of-range index returns false and leaves the active frame at 1.
    EXPECT_FALSE(gif->SelectActiveFrame(2));
    EXPECT_EQ(gif->GetActiveFrame(), 1);

    // Cut inside the second image: only the first image is complete.
    EXPECT_EQ(ReadGifFrameDelays(kTwoFrameGif, sizeof kTwoFrameGif - 6).size(), 1u);
    // With too few bytes for any complete image, no delays are read; Decode then uses a single
    // delay of 0.
    EXPECT_TRUE(ReadGifFrameDelays(kTwoFrameGif, 12).empty());
}

TEST(Image, PicturesOfOneSkinFileShareItsFramesButEachShowsItsOwn) {
    TempFolder folder;
    std::filesystem::create_directories(folder / "skins/theme1");
    // This puts skins/theme1 under the temporary folder, so FromFile takes the cached path in
    // DecodeFileOnce.
    Manager::SetProgramFolder(CString::FromUtf8(folder.Path()));
    WriteFileText(folder / "skins/theme1/busy.gif",
                  std::string(reinterpret_cast<const char*>(kTwoFrameGif), sizeof kTwoFrameGif));
    const int before = Image::FileDecodeCount();
    auto shown = Image::FromFile(Manager::GetSkinPath(L"busy.gif"));
    auto beside = Image::FromFile(Manager::GetSkinPath(L"busy.gif"));
    // The override is cleared before any ASSERT, so a failing check cannot leave it set for later
    // tests.
    Manager::SetProgramFolder(L"");
    ASSERT_TRUE(shown && beside);
    // The file was just written, so it is not settled and the second call reads it again; its size
    // and hash match the entry, so it is not decoded a second time.
    EXPECT_EQ(Image::FileDecodeCount(), before + 1);
    ASSERT_TRUE(shown->SelectActiveFrame(1));
    EXPECT_EQ(shown->GetBitmap().GetPixel(0, 0), 0xFFFFFFFFu);
    // The frames are shared, but each Image keeps its own active index.
    EXPECT_EQ(beside->GetActiveFrame(), 0);
    EXPECT_EQ(beside->GetBitmap().GetPixel(0, 0), 0xFF000000u);
}

}  // namespace
}  // namespace Quorl
