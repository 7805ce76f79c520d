// The gallery's page of pictures: a skin image in each show mode, a framed picture whose frame
// follows the pointer, the busy animation, and a picture sliding between two images.
#include "quorl/controls/picture/CGifPicture.h"
#include "quorl/controls/picture/CPhotoFrame.h"
#include "quorl/controls/picture/CSliderPicture.h"
#include "quorl/controls/picture/MPicture.h"
#include "quorl/controls/text/MText.h"
#include "quorl/gallery/GalleryPage.h"

namespace Quorl::Gallery {
namespace {

// The period passed to manager.SetMTimer once every control on the page, the animated ones
// included, has been added.
constexpr UINT kAnimationMs = 10;

class PicturesPage : public GalleryPage {
public:
    // Ids count up from 20, one for each picture and then one for its caption, so picture i gets
    // 20+2i and its caption 21+2i. After the grid the counter is 32, so the four later captions
    // take 32 to 35 and never meet the fixed ids 40 to 43.
    void Build(MDialog& dialog, PaintManager& manager, CRect) override {
        UINT id = 20;
        struct Mode {
            const wchar_t* label;
            enumShowMode mode;
            const wchar_t* image;
            int frames;
        };
        // Each row gives a picture's caption, its show mode, its image and the frame count passed
        // to SetImage.
        const Mode modes[] = {
            {L"0 natural, centred", SHOW_MODE_NATURAL, L"icon/tab_home.png", 3},
            {L"1 tiled", SHOW_MODE_TILE, L"btn_checkbox.png", 8},
            {L"2 stretched", SHOW_MODE_STRETCH, L"logo/logo.png", 1},
            {L"3 nine-part, 10", SHOW_MODE_FRAME, L"img_area2.png", 1},
            {L"4 nine-part margins", SHOW_MODE_FRAME_MID, L"img_combobox.png", 4},
            {L"5 custom source", SHOW_MODE_CUSTOM, L"icon/tab_home.png", 3},
        };
        // The loop covers three columns and two rows of 180×100 cells. Example: i = 4 is column 1,
        // row 1, giving (220, 150, 400, 250), with its caption at y 252 to 272. The bound 6 must
        // stay equal to the number of rows in modes.
        for (int i = 0; i < 6; ++i) {
            const CRect r(20 + (i % 3) * 200, 20 + (i / 3) * 130, 200 + (i % 3) * 200,
                          120 + (i / 3) * 130);
            auto* p = static_cast<MPicture*>(
                manager.AddControl(new MPicture(&dialog, id++, r, TRUE, TRUE)));
            p->SetImage(modes[i].image, modes[i].frames);
            p->SetAlignment(1, 4);
            // This mode sets its four values through SetShowModeMID instead of the single 10 that
            // every other mode gets.
            if (modes[i].mode == SHOW_MODE_FRAME_MID) {
                p->SetShowModeMID(6, 6, 32, 6);
            } else {
                p->SetShowMode(modes[i].mode, 10);
            }
            // Custom mode also needs the source rectangle set here, on top of its show mode.
            if (modes[i].mode == SHOW_MODE_CUSTOM) {
                p->SetCustomRect(CRect(12, 12, 44, 44));  // the glyph of the first frame
            }
            Label(dialog, manager, id++, CRect(r.left, r.bottom + 2, r.right, r.bottom + 22),
                  modes[i].label);
        }
        // The frame follows the pointer: hover and press it.
        auto* photo = static_cast<CPhotoFrame*>(
            manager.AddControl(new CPhotoFrame(&dialog, 40, CRect(20, 290, 200, 340), TRUE, TRUE)));
        photo->SetImage(L"icon/tab_key.png", 3);
        photo->SetShowMode(SHOW_MODE_NATURAL, 0);
        photo->SetAlignment(1, 4);
        photo->SetPhotoFrame(L"img_button.png", 4);
        Label(dialog, manager, id++, CRect(20, 342, 200, 362), L"photo frame: point, press");
        // The last constructor argument is FALSE here and TRUE everywhere else. This frame gets
        // only the frame image and no picture.
        auto* disabled = static_cast<CPhotoFrame*>(manager.AddControl(
            new CPhotoFrame(&dialog, 41, CRect(220, 290, 400, 340), TRUE, FALSE)));
        disabled->SetPhotoFrame(L"img_button.png", 4);
        Label(dialog, manager, id++, CRect(220, 342, 400, 362), L"photo frame, disabled");

        // The 80-pixel box spans 420 to 500, and its caption spans 410 to 510, centred under it.
        auto* gif = static_cast<CGifPicture*>(manager.AddControl(
            new CGifPicture(&dialog, 42, CRect(420, 270, 500, 350), TRUE, TRUE)));
        gif->SetImage(L"loading/loading.gif", 1);
        gif->SetRunState(TRUE, 0);
        Label(dialog, manager, id++, CRect(410, 352, 510, 372), L"busy GIF");

        auto* slides = static_cast<CSliderPicture*>(manager.AddControl(
            new CSliderPicture(&dialog, 43, CRect(510, 290, 610, 340), TRUE, TRUE)));
        // Both images are added before SetRun starts the movement.
        slides->AddSliderImage(L"logo/logo.png");
        slides->AddSliderImage(L"img_area2.png");
        slides->SetRun(TRUE, SLIDER_MODE_LEFT);
        Label(dialog, manager, id++, CRect(510, 352, 610, 372), L"sliding");
        manager.SetMTimer(kAnimationMs);
    }

private:
    // Adds one caption with the page's text colour and alignment 1, using an id from Build's
    // running counter.
    static void Label(MDialog& dialog, PaintManager& manager, UINT id, CRect rect,
                      const wchar_t* text) {
        auto* t = static_cast<MText*>(manager.AddControl(new MText(&dialog, id, rect, text, TRUE)));
        t->SetTextColor(Color(0xFFE0E8F0));
        t->SetAlignment(1);
    }
};

// The factory builds a new PicturesPage on each call. The pair {630, 390} clears the furthest
// control edges on this page, x 610 and y 372.
const GalleryPageEntry kPictures("pictures", L"Pictures", {630, 390},
                                 [] { return std::unique_ptr<GalleryPage>(new PicturesPage()); });

}  // namespace
}  // namespace Quorl::Gallery
