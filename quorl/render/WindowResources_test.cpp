/*
 * Exercises WindowResources' per-window image and font caches against a temporary program folder.
 * The fixture builds a skins/theme1 tree in that folder, points Manager at it, and resets Manager
 * afterwards. The image tests write PNGs and check several things: frame sizes derived from state
 * counts, one entry per name in each window, decodes shared across windows as counted by Image's
 * counters, and refusal of bad files and bad counts. The font tests follow registrations in the
 * process-wide FontLibrary across windows, clears and window destruction.
 */
#include "quorl/render/WindowResources.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <memory>
#include <thread>

#include "quorl/render/FontLibrary.h"
#include "quorl/render/Manager.h"
#include "tests/support/TempFolder.h"

namespace Quorl {
namespace {

// A program folder with a skin folder holding test images made here.
class SkinFolder : public ::testing::Test {
protected:
    // The icon subfolder serves the backslash-path cases. Setting the program folder makes
    // GetSkinPath resolve into this temporary tree.
    void SetUp() override {
        skins_ = m_folder / "skins/theme1";
        std::filesystem::create_directories(skins_ + "/icon");
        Manager::SetProgramFolder(CString::FromUtf8(m_folder.Path()));
    }
    // Reset so that later tests do not resolve skin paths into a folder that has been deleted.
    void TearDown() override { Manager::SetProgramFolder(L""); }

    // Writes a solid-coloured PNG under the skin folder. A failed ASSERT here ends only this
    // helper, not the calling test.
    void WritePng(const std::string& name, int w, int h) {
        Bitmap b(w, h);
        b.Clear(0xFF336699);
        ASSERT_TRUE(b.SavePng(CString::FromUtf8(skins_ + "/" + name)));
    }

    TempFolder m_folder;
    std::string skins_;
};

// Two windows plus one loose load should cost one decode between them. Frame widths come from the
// state count: 40 / 4 = 10 and 40 / 2 = 20.
TEST_F(SkinFolder, ASkinPictureIsDecodedOnceForEveryWindowAndAgainWhenItChanges) {
    WritePng("shared.png", 40, 10);
    const int before = Image::FileDecodeCount();
    WindowResources one;
    WindowResources other;
    ImgResInfo* first = one.AddImgResInfo(L"shared.png", 4);
    ImgResInfo* second = other.AddImgResInfo(L"shared.png", 2);
    // As a picture control loads its own.
    std::unique_ptr<Image> loose = Image::FromFile(Manager::GetSkinPath(L"shared.png"));
    ASSERT_TRUE(first && second && loose);
    EXPECT_EQ(Image::FileDecodeCount(), before + 1);
    // One copy of the pixels, each window with its own frames.
    EXPECT_EQ(first->GetImage()->GetBitmap().NativeSurface(),
              second->GetImage()->GetBitmap().NativeSurface());
    EXPECT_EQ(loose->GetBitmap().NativeSurface(), first->GetImage()->GetBitmap().NativeSurface());
    EXPECT_EQ(first->frameWidth, 10);
    EXPECT_EQ(second->frameWidth, 20);

    // Rewritten in place, of the same size but another colour: decoded again.
    Bitmap red(40, 10);
    red.Clear(0xFFCC0000);
    ASSERT_TRUE(red.SavePng(CString::FromUtf8(skins_ + "/shared.png")));
    WindowResources later;
    ImgResInfo* third = later.AddImgResInfo(L"shared.png", 4);
    ASSERT_TRUE(third);
    EXPECT_EQ(Image::FileDecodeCount(), before + 2);
    EXPECT_EQ(third->GetImage()->GetBitmap().GetPixel(0, 0), 0xFFCC0000u);
    EXPECT_EQ(first->GetImage()->GetBitmap().GetPixel(0, 0), 0xFF336699u);  // kept as it was
}

// A skin picture whose file has not changed for a while is taken as decoded without its file
// being opened again, however many controls ask for it; one changed just now is read each time.
TEST_F(SkinFolder, APictureUnchangedForAWhileIsNotOpenedAgain) {
    // An open is counted by FileReadCount, a decode by FileDecodeCount.
    WritePng("settled.png", 40, 10);
    const CString path = Manager::GetSkinPath(L"settled.png");
    auto reads = [&](int times) {
        const int before = Image::FileReadCount();
        for (int i = 0; i < times; ++i) {
            EXPECT_TRUE(Image::FromFile(path));
        }
        return Image::FileReadCount() - before;
    };
    const int decodes = Image::FileDecodeCount();
    EXPECT_EQ(reads(2), 2) << "written a moment ago";
    // Until the file's last change lies over two seconds back.
    struct stat st {};
    ASSERT_EQ(::stat(path.ToUtf8().c_str(), &st), 0);
    // Waits until the clock passes ctime + 3; with a ctime at second 100 the loop ends at second
    // 104, polling every 50 ms.
    while (std::time(nullptr) <= st.st_ctim.tv_sec + 3) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    EXPECT_EQ(reads(1), 1);  // its stamp taken as settled
    EXPECT_EQ(reads(3), 0);
    // One decode across all six loads: the later reads of the fresh file found its content
    // unchanged and decoded nothing.
    EXPECT_EQ(Image::FileDecodeCount(), decodes + 1);
}

// The expected face, size and select colour are Manager's values for this folder. A backslash path
// gains forward slashes, and an absolute path is returned unchanged.
TEST_F(SkinFolder, SkinPathsFollowTheProgramFolder) {
    EXPECT_EQ(Manager::GetTheme(), L"theme1/");
    EXPECT_EQ(Manager::GetSkinFolder(), CString::FromUtf8(m_folder.Path() + "/skins/theme1/"));
    EXPECT_EQ(Manager::GetSkinPath(L"icon\\tab_home.png"),
              CString::FromUtf8(m_folder.Path() + "/skins/theme1/icon/tab_home.png"));
    EXPECT_EQ(Manager::GetSkinPath(L"/abs/x.png"), L"/abs/x.png");
    EXPECT_EQ(Manager::GetFontName(), L"Arial");
    EXPECT_EQ(Manager::GetFontWidth(), 14);
    EXPECT_EQ(Manager::GetSelectColor().GetValue(), 0xFF3E556Du);
}

TEST_F(SkinFolder, OneEntryPerImageAndTheFirstStateCountWins) {
    // The frame width is found by integer division: 42 / 4 = 10.
    WritePng("img_button.png", 42, 12);  // 42 is no multiple of 4: 2 pixels are lost
    WindowResources res;
    ImgResInfo* four = res.AddImgResInfo(L"img_button.png", 4);
    ASSERT_NE(four, nullptr);
    EXPECT_EQ(four->frameWidth, 10);
    EXPECT_EQ(four->frameHeight, 12);
    EXPECT_EQ(four->stateCount, 4);
    ASSERT_NE(four->GetImage(), nullptr);
    EXPECT_EQ(four->GetImage()->Width(), 42);
    // A second request under another state count returns the same entry, still 10 wide, so the
    // first count wins.
    ImgResInfo* two = res.AddImgResInfo(L"img_button.png", 2);
    EXPECT_EQ(two, four);
    EXPECT_EQ(two->frameWidth, 10);
    EXPECT_EQ(res.GetImgResInfoCount(), 1);

    WritePng("icon/tab_home.png", 9, 9);
    ImgResInfo* icon = res.AddImgResInfo(L"icon\\tab_home.png", 1);
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(icon->frameWidth, 9);

    // Another window has a cache of its own.
    WindowResources other;
    // The other window's first request uses 2 states, giving 42 / 2 = 21, and its later request
    // for 4 returns that same entry.
    EXPECT_NE(other.AddImgResInfo(L"img_button.png", 2), four);
    EXPECT_EQ(other.AddImgResInfo(L"img_button.png", 4)->frameWidth, 21);

    res.ClearImgResInfo();
    EXPECT_EQ(res.GetImgResInfoCount(), 0);
}

// Rejected in turn: a missing file, a file that is no whole PNG, zero and negative counts, more
// states than the 3 pixel width, and a null or empty name. None of these leaves an entry, and 3
// states then give 3 / 3 = 1.
TEST_F(SkinFolder, BadImagesAndStateCountsCacheNothing) {
    WritePng("small.png", 3, 3);
    WriteFileText(skins_ + "/broken.png", "\x89PNG\r\n\x1a\n garbage");
    WindowResources res;
    EXPECT_EQ(res.AddImgResInfo(L"missing.png", 4), nullptr);
    EXPECT_EQ(res.AddImgResInfo(L"broken.png", 1), nullptr);
    EXPECT_EQ(res.AddImgResInfo(L"small.png", 0), nullptr);
    EXPECT_EQ(res.AddImgResInfo(L"small.png", -2), nullptr);
    EXPECT_EQ(res.AddImgResInfo(L"small.png", 4), nullptr);  // more states than pixels
    EXPECT_EQ(res.AddImgResInfo(nullptr, 4), nullptr);
    EXPECT_EQ(res.AddImgResInfo(L"", 4), nullptr);
    EXPECT_EQ(res.GetImgResInfoCount(), 0);
    ImgResInfo* ok = res.AddImgResInfo(L"small.png", 3);
    ASSERT_NE(ok, nullptr);
    EXPECT_EQ(ok->frameWidth, 1);
}

// Entries come from the module's resources by id and type. A lower-case type still finds the entry
// made for 102, and an id with no resource gives null.
TEST_F(SkinFolder, ResourceEntriesByModule) {
    WindowResources res;
    ImgResInfo* v = res.AddImgResInfo(102, L"PNG", 3, FALSE);
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(v->frameWidth * 3, v->GetImage()->Width());
    EXPECT_EQ(res.AddImgResInfo(102, L"png", 2, FALSE), v);
    EXPECT_NE(res.AddImgResInfo(101, L"PNG", 3, FALSE), nullptr);
    EXPECT_EQ(res.AddImgResInfo(777, L"PNG", 3, FALSE), nullptr);
    // No application module is set.
    EXPECT_EQ(res.AddImgResInfo(102, L"PNG", 3, TRUE), nullptr);
    EXPECT_EQ(res.GetImgResInfoCount(), 2);
}

// The FontLibrary singleton is shared by every test, so its file count is compared against the
// value at the start.
TEST_F(SkinFolder, FontRegistry) {
    FontLibrary& library = FontLibrary::Instance();
    const int before = library.GetRegisteredFileCount();
    {
        WindowResources window;
        EXPECT_TRUE(window.AddGDITempFont(112, L"TTF"));
        EXPECT_TRUE(window.AddGDITempFont(111, L"ttf"));
        EXPECT_FALSE(window.AddGDITempFont(109, L"OTF"));  // carried by name only
        EXPECT_FALSE(window.AddGDITempFont(5, L"TTF"));
        // Only the two font resources that succeeded register files: 112 and 111.
        EXPECT_EQ(library.GetRegisteredFileCount(), before + 2);

        // A second window shares the files; closing it leaves the first window's fonts.
        {
            WindowResources second;
            EXPECT_TRUE(second.AddGDITempFont(112, L"TTF"));
            // Registering the same resource from a second window adds no file.
            EXPECT_EQ(library.GetRegisteredFileCount(), before + 2);
        }
        EXPECT_EQ(library.GetRegisteredFileCount(), before + 2);

        EXPECT_TRUE(window.AddTempFont(L"bubble", 106u));
        FontFamily* bubble = window.FindTempFont(L"bubble");
        ASSERT_NE(bubble, nullptr);
        EXPECT_EQ(bubble->GetFamilyName().Left(9), L"Open Sans");

        EXPECT_TRUE(window.AddTempFont(
            L"mono", L"/usr/share/fonts/truetype/liberation/LiberationMono-Regular.ttf"));
        EXPECT_EQ(window.FindTempFont(L"mono")->GetFamilyName(), L"Liberation Mono");
        WriteFileText(m_folder / "junk.ttf", "not a font");
        EXPECT_FALSE(window.AddTempFont(L"junk", CString::FromUtf8(m_folder / "junk.ttf")));
        EXPECT_FALSE(window.AddTempFont(L"gone", L"/no/such/font.ttf"));
        EXPECT_EQ(window.FindTempFont(L"junk"), nullptr);

        // A name with no temporary font falls back to an installed family, and the second lookup
        // returns the same pointer.
        FontFamily* installed = window.FindTempFont(L"Open Sans Light");
        ASSERT_NE(installed, nullptr);
        EXPECT_EQ(window.FindTempFont(L"Open Sans Light"), installed);  // cached
        EXPECT_NE(window.FindTempFont(L"Arial"), nullptr);              // through its metric twin
        EXPECT_EQ(window.FindTempFont(L"No Such Face Anywhere"), nullptr);
        EXPECT_EQ(window.FindTempFont(nullptr), nullptr);

        window.ClearTempFont();
        EXPECT_EQ(window.FindTempFont(L"bubble"), nullptr);
        // Clearing drops this window's registrations, so the count returns to its starting value.
        EXPECT_EQ(library.GetRegisteredFileCount(), before);
        EXPECT_TRUE(window.AddGDITempFont(112, L"TTF"));  // registers again after a clear
    }
    // Destroying the window releases the registration made after the clear.
    EXPECT_EQ(library.GetRegisteredFileCount(), before);
}

}  // namespace
}  // namespace Quorl
