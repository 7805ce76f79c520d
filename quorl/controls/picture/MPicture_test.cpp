/*
 * Paints MPicture and CPhotoFrame controls over a black background control and checks single
 * screen pixels. It covers each show mode, the change reports of SetShowMode, the refusal of bad
 * images and the pointer-driven frames of CPhotoFrame. The test images have sharp colour regions,
 * so one pixel tells which part of the source landed there. A last test builds every picture class
 * by name through both control registries.
 */
#include "quorl/controls/picture/MPicture.h"

#include <gtest/gtest.h>

#include "quorl/controls/ControlsTestSupport.h"
#include "quorl/controls/picture/CPhotoFrame.h"
#include "quorl/core/ControlRegistry.h"

namespace Quorl {
namespace {

constexpr ARGB kBack = 0xFF000000;
constexpr ARGB kRed = 0xFFFF0000;
constexpr ARGB kGreen = 0xFF00FF00;
constexpr ARGB kBlue = 0xFF0000FF;
constexpr ARGB kWhite = 0xFFFFFFFF;

// "nine.png": 12 x 12, a red 3-pixel border around a blue centre; "quad.png": 20 x 10, left
// half green and right half white (two frames of 10 x 10, or one of 20 x 10).
class PictureTest : public Testing::ControlSkinTest {
protected:
    void SetUp() override {
        ControlSkinTest::SetUp();
        Bitmap nine(12, 12);
        nine.Clear(kRed);
        for (int y = 3; y < 9; ++y) {
            for (int x = 3; x < 9; ++x) {
                nine.SetPixel(x, y, kBlue);
            }
        }
        WriteImage("nine.png", nine);
        // Two 10 x 10 frames side by side, so loading with 2 frames or with 1 changes what the
        // first frame covers.
        WriteStrip("quad.png", 10, 10, {kGreen, kWhite});
        // A black control over the whole 400 x 300 area gives every probe a known background.
        host->Add(1, CRect(0, 0, 400, 300), kBack);
    }
    MPicture* Picture(CRect rect, const wchar_t* file, int frames) {
        auto* p = Add<MPicture>(5u, rect, TRUE, TRUE);
        // Each helper call also expects its load to succeed.
        EXPECT_TRUE(p->SetImage(file, frames));
        return p;
    }
};

TEST_F(PictureTest, EachShowModeFillsTheControlAsItShould) {
    struct Probe {
        int x, y;
        ARGB colour;
    };
    struct Case {
        const char* what;
        int mode;
        const wchar_t* file;
        int frames;
        std::vector<Probe> probes;  // relative to the control at (100, 100, 160, 140)
    };
    // In the natural case the 10 x 10 frame centred in 60 x 40 covers x 25 to 34 and y 15 to 24,
    // hence the background probes at 24, 35 and y 14. In the nine-part case corners of 3 keep the
    // red border three pixels thick, so (3, 3) and (56, 36) are already blue.
    const Case cases[] = {
        {"natural, centred",
         0,
         L"quad.png",
         2,
         {{25, 15, kGreen}, {34, 24, kGreen}, {24, 15, kBack}, {35, 15, kBack}, {30, 14, kBack}}},
        {"tiled, last column cut",
         1,
         L"quad.png",
         2,
         {{0, 0, kGreen}, {55, 35, kGreen}, {59, 39, kGreen}}},
        {"stretched, first frame only",
         2,
         L"quad.png",
         2,
         {{0, 0, kGreen}, {59, 39, kGreen}, {45, 20, kGreen}}},
        {"nine-part corner 3",
         3,
         L"nine.png",
         1,
         {{1, 1, kRed},
          {58, 38, kRed},
          {30, 1, kRed},
          {1, 20, kRed},
          {3, 3, kBlue},
          {56, 36, kBlue},
          {30, 20, kBlue}}},
        {"custom source: the white half", 5, L"quad.png", 1, {{0, 0, kWhite}, {59, 39, kWhite}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MPicture* p = Picture(CRect(100, 100, 160, 140), c.file, c.frames);
        // These are set in every case, but only the alignment matters for mode 0, the custom
        // rectangle for mode 5 and the corner for mode 3.
        p->SetAlignment(1, 4);
        p->SetCustomRect(CRect(10, 0, 20, 10));
        p->SetShowMode(static_cast<enumShowMode>(c.mode), 3);
        const Bitmap& s = Paint();
        for (const Probe& pr : c.probes) {
            EXPECT_EQ(s.GetPixel(100 + pr.x, 100 + pr.y), pr.colour) << pr.x << "," << pr.y;
        }
        // The pixels just above-left and at the exclusive bottom-right corner stay background in
        // every mode.
        EXPECT_EQ(s.GetPixel(99, 99), kBack);
        EXPECT_EQ(s.GetPixel(160, 140), kBack);
        // Removing the picture and invalidating returns the screen to plain background before the
        // next case.
        host->manager.RemoveControl(p);
        host->manager.Invalidate();
    }
}

TEST_F(PictureTest, MarginModeKeepsEachMarginUnscaled) {
    MPicture* p = Picture(CRect(100, 100, 200, 150), L"nine.png", 1);
    // Margins of 3 on the 100 x 50 control keep a three-pixel red border: columns 100 to 102 and
    // 197 to 199 are red, the rest blue.
    EXPECT_TRUE(p->SetShowModeMID(3, 3, 3, 3));
    EXPECT_EQ(p->GetShowMode(), SHOW_MODE_FRAME_MID);
    const Bitmap& s = Paint();
    EXPECT_EQ(s.GetPixel(102, 125), kRed);
    EXPECT_EQ(s.GetPixel(103, 125), kBlue);
    EXPECT_EQ(s.GetPixel(196, 146), kBlue);
    EXPECT_EQ(s.GetPixel(197, 146), kRed);
}

TEST_F(PictureTest, SetShowModeAnswersWhetherSomethingChanged) {
    MPicture* p = Picture(CRect(0, 0, 50, 50), L"nine.png", 1);
    // The control starts in SHOW_MODE_NATURAL, so this asks for no change.
    EXPECT_FALSE(p->SetShowMode(SHOW_MODE_NATURAL, 9));  // unchanged: the corner only counts for 3
    EXPECT_TRUE(p->SetShowMode(SHOW_MODE_FRAME, 10));
    EXPECT_FALSE(p->SetShowMode(SHOW_MODE_FRAME, 10));
    EXPECT_TRUE(p->SetShowMode(SHOW_MODE_FRAME, 4));
    // Out-of-range modes are refused, leaving mode 3 with corner 4.
    EXPECT_FALSE(p->SetShowMode(static_cast<enumShowMode>(9), 4));
    EXPECT_FALSE(p->SetShowMode(static_cast<enumShowMode>(-1), 4));
    EXPECT_EQ(p->GetShowMode(), SHOW_MODE_FRAME);
    EXPECT_EQ(p->GetCorner(), 4);
}

TEST_F(PictureTest, BadImagesFailAndKeepThePreviousPicture) {
    WriteStrip("thin.png", 1, 10, {kGreen, kGreen});  // 2 pixels for 3 frames below
    MPicture* p = Picture(CRect(100, 100, 160, 140), L"nine.png", 1);
    p->SetShowMode(SHOW_MODE_STRETCH, 0);
    {
        std::ofstream(skins + "/broken.png") << "not a picture";
        std::ofstream(skins + "/empty.png");
    }
    EXPECT_FALSE(p->SetImage(L"missing.png", 1));
    EXPECT_FALSE(p->SetImage(L"broken.png", 1));
    EXPECT_FALSE(p->SetImage(L"empty.png", 1));
    // 2 / 3 rounds to 0 pixels per frame, so the load is refused.
    EXPECT_FALSE(p->SetImage(L"thin.png", 3));
    EXPECT_FALSE(p->SetImage(L"nine.png", 0));
    EXPECT_FALSE(p->SetImage(L"", 1));
    EXPECT_FALSE(p->SetImage(static_cast<const wchar_t*>(nullptr), 1));
    // A resource that does not load fails the same way.
    EXPECT_FALSE(p->SetImage(4242u, L"PNG", 1));
    // The stretched nine.png is still drawn: its 3-pixel border scales to 15 pixels across 60, so
    // (101, 101) is red and the centre blue.
    EXPECT_EQ(PixelAt(101, 101), kRed);
    EXPECT_EQ(PixelAt(130, 120), kBlue);
    // A picture without any image draws nothing.
    Add<MPicture>(6u, CRect(200, 200, 260, 240), TRUE, TRUE);
    EXPECT_EQ(PixelAt(230, 220), kBack);
    // A custom source outside the picture draws nothing either.
    p->SetCustomRect(CRect(50, 50, 80, 80));
    p->SetShowMode(SHOW_MODE_CUSTOM, 0);
    // (50, 50, 80, 80) misses the 12 x 12 picture, so the background drawn beneath shows through.
    EXPECT_EQ(PixelAt(130, 120), kBack);
}

TEST_F(PictureTest, APhotoFramesFrameFollowsThePointerAndAPressNotifies) {
    WriteStrip("frame.png", 10, 10, {kRed, kGreen, kBlue, kWhite});
    auto* photo = Add<CPhotoFrame>(8u, CRect(100, 100, 160, 140), TRUE, TRUE);
    ASSERT_TRUE(photo->SetPhotoFrame(L"frame.png", 4));
    // 40 / 41 rounds to 0 pixels per frame, so the load is refused and the earlier strip stays.
    EXPECT_FALSE(photo->SetPhotoFrame(L"frame.png", 41));
    EXPECT_FALSE(photo->SetPhotoFrame(L"missing.png", 4));
    // Normal uses segment 0, red; Hover, Pressed and Disabled follow as green, blue and white.
    EXPECT_EQ(PixelAt(130, 120), kRed);
    MoveTo(130, 120);
    EXPECT_EQ(PixelAt(130, 120), kGreen);
    Press(130, 120);
    EXPECT_EQ(PixelAt(130, 120), kBlue);
    ASSERT_EQ(Notes(NOTIFY_LBUTTONDOWN).size(), 1u);
    EXPECT_EQ(Notes(NOTIFY_LBUTTONDOWN)[0].id, 8u);
    Release(130, 120);
    // After a release over the control the state is Hover; moving away returns it to Normal, red.
    MoveTo(300, 250);
    EXPECT_EQ(PixelAt(130, 120), kRed);
    photo->SetEnabled(FALSE);
    EXPECT_EQ(PixelAt(130, 120), kWhite);
    host->notes.clear();
    // A disabled control takes no press and sends no notification.
    Press(130, 120);
    EXPECT_TRUE(Notes(NOTIFY_LBUTTONDOWN).empty());
}

TEST(PictureRegistry, BothFactoriesBuildEveryPictureClass) {
    for (ControlRegistry* r : {&ControlRegistry::Window(), &ControlRegistry::Container()}) {
        for (const wchar_t* name :
             {L"MPicture", L"CPhotoFrame", L"CSliderPicture", L"CGifPicture"}) {
            std::unique_ptr<MControl> c(
                r->Make(name, nullptr, 3, CRect(0, 0, 100, 20), L"", TRUE, TRUE));
            // Passes when the made control is an MPicture or at least an MControlFont; a null
            // result fails.
            EXPECT_NE(dynamic_cast<MPicture*>(c.get()) || dynamic_cast<MControlFont*>(c.get()),
                      false);
        }
    }
}

}  // namespace
}  // namespace Quorl
