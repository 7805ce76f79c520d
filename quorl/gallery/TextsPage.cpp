// The gallery's page of texts and colour blocks: the nine alignments, multi-line text, English
// and Russian lines cut with an ellipsis, three font sizes, and colour blocks opaque, framed
// and fading.
#include "quorl/controls/text/CArea.h"
#include "quorl/controls/text/MText.h"
#include "quorl/gallery/GalleryPage.h"

namespace Quorl::Gallery {
namespace {

class TextsPage : public GalleryPage {
public:
    void Build(MDialog& dialog, PaintManager& manager, CRect) override {
        // Every call below takes its own id from this counter: 20 to 37 in the grid, 38 and 39 for
        // the multi-line block, 40 to 43 for the long lines, 44 to 46 for the sizes, and 47 to 56
        // for the colour blocks.
        UINT id = 20;
        // Paired by position with hn and vn: horizontal 0, 1, 2 for left, centre, right, and
        // vertical 0, 4, 8 for top, middle, bottom.
        const UINT hs[] = {0, 1, 2};
        const UINT vs[] = {0, 4, 8};
        const wchar_t* hn[] = {L"left", L"centre", L"right"};
        const wchar_t* vn[] = {L"top", L"middle", L"bottom"};
        // Each row picks the vertical value and each column the horizontal one. Example: row 2,
        // column 1 gives the 120×40 cell (150, 120, 270, 160), with the text "bottom centre" and
        // SetAlignment(1, 8).
        for (int row = 0; row < 3; ++row) {
            for (int col = 0; col < 3; ++col) {
                const CRect r(20 + col * 130, 20 + row * 50, 140 + col * 130, 60 + row * 50);
                // The block gets the same rect as its text and is added first. Start and end are
                // 0, as in the "opaque" row below.
                Block(dialog, manager, id++, r, 0, 0, RGB(30, 45, 62), FALSE);
                const std::wstring text = std::wstring(vn[row]) + L" " + hn[col];
                MText* t = Text(dialog, manager, id++, r, text.c_str());
                t->SetAlignment(hs[col], vs[row]);
            }
        }
        const CRect multi(420, 20, 620, 160);
        Block(dialog, manager, id++, multi, 0, 0, RGB(30, 45, 62), FALSE);
        MText* m = Text(dialog, manager, id++, multi,
                        L"Multi-line text wraps at words and is centred as a block in its "
                        L"control. Многострочный текст переносится по словам.");
        m->EnableMultiLine(TRUE);

        const wchar_t* longTexts[] = {
            L"An English line far too long for the width it was given here",
            L"Русская строка, которая слишком длинна для своего места",
        };
        // Two rows, 30 pixels tall and 36 apart: y 180–210 and 216–246, each only 280 pixels wide.
        for (int i = 0; i < 2; ++i) {
            const CRect r(20, 180 + i * 36, 300, 210 + i * 36);
            Block(dialog, manager, id++, r, 0, 0, RGB(30, 45, 62), FALSE);
            Text(dialog, manager, id++, r, longTexts[i]);
        }
        const int sizes[] = {12, 16, 22};
        // Boxes of 100×70 at x 320, 420 and 520. Each one's size goes to SetFontWidth, and the
        // text is placed with SetAlignment(1, 4).
        for (int i = 0; i < 3; ++i) {
            const CRect r(320 + i * 100, 180, 420 + i * 100, 250);
            const std::wstring text = L"Size " + std::to_wstring(sizes[i]);
            MText* t = Text(dialog, manager, id++, r, text.c_str());
            t->SetFontWidth(sizes[i]);
            t->SetAlignment(1, 4);
        }

        // Start and end go unchanged to CArea::SetTransparent, and `frame` decides whether Block
        // adds the frame.
        struct Area {
            const wchar_t* label;
            int start, end;
            COLORREF colour;
            BOOL frame;
        };
        const Area areas[] = {
            {L"opaque", 0, 0, RGB(62, 123, 182), FALSE},
            {L"framed", 0, 0, RGB(62, 123, 182), TRUE},
            {L"0 → 100 %", 0, 100, RGB(220, 120, 40), FALSE},
            {L"80 % (default)", 80, 80, RGB(255, 255, 255), FALSE},
            {L"100 → 20 %", 100, 20, RGB(60, 200, 120), FALSE},
        };
        // Five blocks of 110×80, 120 pixels apart, each with a caption 4 pixels below it. Example:
        // i = 4 gives (500, 280, 610, 360), with its caption at y 364–384.
        for (int i = 0; i < 5; ++i) {
            const CRect r(20 + i * 120, 280, 130 + i * 120, 360);
            CArea* a = Block(dialog, manager, id++, r, areas[i].start, areas[i].end,
                             areas[i].colour, areas[i].frame);
            if (areas[i].frame) {
                a->SetFrame(TRUE, Color(0xFFF0F0F0), 1);
            }
            MText* t = Text(dialog, manager, id++,
                            CRect(r.left, r.bottom + 4, r.right, r.bottom + 24), areas[i].label);
            t->SetAlignment(1);
        }
    }

private:
    // Returns the text so that callers can add alignment, multi-line or a font width.
    static MText* Text(MDialog& dialog, PaintManager& manager, UINT id, CRect rect,
                       const wchar_t* text) {
        auto* t = static_cast<MText*>(manager.AddControl(new MText(&dialog, id, rect, text, TRUE)));
        t->SetTextColor(Color(0xFFE0E8F0));
        return t;
    }
    // Transparency is always set; a frame is added only when `frame` is TRUE, with a fixed colour
    // and width.
    static CArea* Block(MDialog& dialog, PaintManager& manager, UINT id, CRect rect, int start,
                        int end, COLORREF colour, BOOL frame) {
        auto* a = static_cast<CArea*>(manager.AddControl(new CArea(&dialog, id, rect, TRUE, TRUE)));
        a->SetTransparent(start, end, colour);
        if (frame) {
            a->SetFrame(TRUE, Color(0xFFF0F0F0), 1);
        }
        return a;
    }
};

// The factory builds a new TextsPage on each call.
const GalleryPageEntry kTexts("texts", L"Texts", {650, 410},
                              [] { return std::unique_ptr<GalleryPage>(new TextsPage()); });

}  // namespace
}  // namespace Quorl::Gallery
