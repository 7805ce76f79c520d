/*
 * Tests MTabCtrl in a HostWindow that needs no display. They cover selection and its
 * notifications, deletion, pages made by CreatePanel, item layout, pointer handling through
 * injected events, and painting from a skin. Each test adds its strip to the host's manager.
 * ThreeTabs reads back which pages are shown and which selections the strip reported in the host's
 * notes. Most tests loop over tables of cases, and each failure is tagged with its step, index or
 * description.
 */
#include "quorl/controls/tab/MTabCtrl.h"

#include <gtest/gtest.h>

#include <vector>

#include "quorl/controls/container/MTabLayout.h"
#include "quorl/paint/ControlTestSupport.h"
#include "quorl/render/Manager.h"
#include "quorl/window/SkinTestSupport.h"

namespace Quorl {
namespace {

using Testing::HostWindow;
using Testing::ProbeControl;

// A horizontal strip of three 100-pixel items over three window-level pages.
struct ThreeTabs {
    // The strip runs from x 10 to 400 with items 100 wide, so item i spans 10+100i to 110+100i.
    // All three pages share one rectangle below the strip, so only their visibility tells which
    // one is shown.
    ThreeTabs() {
        tabs = static_cast<MTabCtrl*>(
            host.manager.AddControl(new MTabCtrl(&host, 40, CRect(10, 10, 400, 40), TRUE, TRUE)));
        tabs->SetTabCtrlHeight(30);
        for (UINT i = 0; i < 3; ++i) {
            pages.push_back(host.Add(60 + i, CRect(10, 50, 400, 250)));
            tabs->InsertItem(i + 1, L"Tab", nullptr, pages.back(), 3, 100);
        }
    }
    // One entry per page, in insertion order, which is also item order.
    std::vector<bool> Shown() const {
        std::vector<bool> shown;
        for (ProbeControl* p : pages) {
            shown.push_back(p->IsVisible() != 0);
        }
        return shown;
    }
    // Keeps only the strip's selection notices (id 40, NOTIFY_LBUTTONDOWN), in order, and drops
    // notes from any other control.
    std::vector<UINT> Selections() const {
        std::vector<UINT> out;
        for (const auto& n : host.notes) {
            if (n.id == 40 && n.code == NOTIFY_LBUTTONDOWN) {
                out.push_back(n.wParam);
            }
        }
        return out;
    }
    HostWindow host{CRect(0, 0, 450, 300)};
    MTabCtrl* tabs = nullptr;
    std::vector<ProbeControl*> pages;
};

TEST(MTabCtrlSelectTest, SelectingShowsExactlyThePageOfTheItem) {
    struct Step {
        int index;
        int answer;
        int selected;
        std::vector<bool> shown;
        std::vector<UINT> notified;  // all selection notifications so far
    };
    // Selecting nothing is reported with wParam −1, which reads back as this UINT.
    const UINT none = static_cast<UINT>(-1);
    // The steps run in order on one strip, so each starts from the state the previous step left.
    // The first answer is −1 because nothing was selected before it.
    const std::vector<Step> steps = {
        {0, -1, 0, {true, false, false}, {0}},
        {0, 0, 0, {true, false, false}, {0}},  // already selected: nothing sent
        {2, 0, 2, {false, false, true}, {0, 2}},
        {3, -1, 2, {false, false, true}, {0, 2}},   // past the end
        {-7, -1, 2, {false, false, true}, {0, 2}},  // below −1
        {-1, 2, -1, {false, false, false}, {0, 2, none}},
        {1, -1, 1, {false, true, false}, {0, 2, none, 1}},
    };
    ThreeTabs t;
    for (size_t i = 0; i < steps.size(); ++i) {
        const Step& s = steps[i];
        EXPECT_EQ(t.tabs->SetSelectItem(s.index), s.answer) << i;
        EXPECT_EQ(t.tabs->GetSelectItem(), s.selected) << i;
        EXPECT_EQ(t.Shown(), s.shown) << i;
        EXPECT_EQ(t.Selections(), s.notified) << i;
    }
    EXPECT_EQ(t.tabs->GetItemInfo(3), nullptr);
    EXPECT_EQ(t.tabs->GetItemInfo(-1), nullptr);
    EXPECT_EQ(t.tabs->GetItemID(2), 3u);
    EXPECT_EQ(t.tabs->GetItemID(3), 0u);
    EXPECT_FALSE(t.tabs->SetItemText(3, L"x"));
}

TEST(MTabCtrlSelectTest, DeletingItemsKeepsOnePageShown) {
    struct Case {
        const char* what;
        int selected;
        std::vector<int> hidden;  // items hidden before the deletion
        int deleted;
        int selection;
        std::vector<bool> shown;  // the three pages, deleted ones included
    };
    // Deleting the selected last item moves the selection back to the nearest visible item: to 1,
    // or to 0 when 1 is hidden. Deleting an item before the selection lowers the index, so index 1
    // still shows page 2. Deleting the selected middle item lets the next item take index 1.
    const Case cases[] = {
        {"the selected last item", 2, {}, 2, 1, {false, true, false}},
        {"the selected last item, the one before hidden", 2, {1}, 2, 0, {true, false, false}},
        {"an item before the selected one", 2, {}, 0, 1, {false, false, true}},
        {"the selected middle item", 1, {}, 1, 1, {false, false, true}},
        {"an item after the selected one", 0, {}, 2, 0, {true, false, false}},
        {"an index past the end", 1, {}, 3, 1, {false, true, false}},
        {"a negative index", 1, {}, -1, 1, {false, true, false}},
    };
    for (const Case& c : cases) {
        // A fresh strip for each case, since every deletion changes the item count.
        ThreeTabs t;
        t.tabs->SetSelectItem(c.selected);
        for (int h : c.hidden) {
            t.tabs->SetItemVisible(h, FALSE);
        }
        // Hiding a tab leaves the selection.
        EXPECT_EQ(t.tabs->GetSelectItem(), c.selected) << c.what;
        // No deletion may send a note, not even one that moves the selection.
        const size_t notes = t.host.notes.size();
        t.tabs->DeleteItem(c.deleted);
        EXPECT_EQ(t.tabs->GetSelectItem(), c.selection) << c.what;
        EXPECT_EQ(t.Shown(), c.shown) << c.what;
        EXPECT_EQ(t.tabs->GetItemCount(), c.deleted >= 0 && c.deleted < 3 ? 2 : 3) << c.what;
        EXPECT_EQ(t.host.notes.size(), notes) << c.what;
    }
}

TEST(MTabCtrlSelectTest, APageTheStripCreatedGoesWithItsItem) {
    HostWindow host;
    auto* tabs = static_cast<MTabCtrl*>(
        host.manager.AddControl(new MTabCtrl(&host, 40, CRect(0, 0, 300, 200), TRUE, TRUE)));
    // Only the name "MTabLayout" builds a page; any other name, and null, gives null.
    EXPECT_EQ(tabs->CreatePanel(L"MPanel", 70, CRect()), nullptr);
    EXPECT_EQ(tabs->CreatePanel(nullptr, 70, CRect()), nullptr);
    MControl* page = tabs->CreatePanel(L"MTabLayout", 70, CRect(0, 40, 300, 200));
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->GetManager(), &host.manager);
    // A created page stays hidden until its item is selected.
    EXPECT_FALSE(page->IsVisible());
    EXPECT_TRUE(static_cast<MTabLayout*>(page)->IsInitialised());
    tabs->SetTabCtrlHeight(30);
    // Frames −1 is stored as 3 frames; the image is null, so nothing else sets the count.
    tabs->InsertItem(1, L"One", nullptr, page, -1, 80);
    EXPECT_EQ(tabs->GetItemInfo(0)->frameCount, 3);
    tabs->SetSelectItem(0);
    EXPECT_TRUE(page->IsVisible());
    // A child's notification reaches the dialog with the child's own id.
    auto* button = static_cast<ProbeControl*>(
        page->AddControl(new ProbeControl(page, 71, CRect(10, 50, 50, 70))));
    button->SendMessageW(NOTIFY_CLICKED, 4, 5);
    ASSERT_FALSE(host.notes.empty());
    EXPECT_EQ(host.notes.back().id, 71u);
    EXPECT_EQ(host.notes.back().code, NOTIFY_CLICKED);
    EXPECT_EQ(host.notes.back().wParam, 4u);
    // Hiding the strip hides its page; showing it shows the selected page again.
    tabs->SetVisible(FALSE);
    EXPECT_FALSE(page->IsVisible());
    tabs->SetVisible(TRUE);
    EXPECT_TRUE(page->IsVisible());
    // The strip owns this page, so deleting its item removes id 70 from the manager. With no items
    // left, the selection is −1.
    tabs->DeleteItem(0);
    EXPECT_EQ(host.manager.GetControl(70), nullptr);
    EXPECT_EQ(tabs->GetSelectItem(), -1);
}

// The item width is the preferred width while it fits in (width − left − right) / items, else that
// share, but never below the minimum. For example, 400 / 4 = 100, so preferred 120 gives 100,
// while minimum 110 gives 110. Padding 20 and 80 leave 300 / 3 = 100.
TEST(MTabCtrlLayoutTest, ItemSizesFollowTheAvailableWidth) {
    struct Case {
        int width, left, right, items;
        int preferred, minimum;
        int itemWidth;
    };
    const Case cases[] = {
        {400, 0, 0, 4, 80, 0, 80},      // no minimum: the preferred width
        {400, 0, 0, 4, 80, 50, 80},     // room for the preferred width
        {400, 0, 0, 4, 120, 50, 100},   // less room: what is available
        {400, 0, 0, 4, 120, 110, 110},  // below the minimum: the minimum
        {400, 20, 80, 3, 120, 50, 100}, {400, 0, 0, 1, 500, 50, 400},
    };
    for (const Case& c : cases) {
        HostWindow host;
        auto* tabs = static_cast<MTabCtrl*>(host.manager.AddControl(
            new MTabCtrl(&host, 40, CRect(10, 10, 10 + c.width, 40), TRUE, TRUE)));
        tabs->SetTabCtrlHeight(30);
        tabs->SetLeftRightPading(c.left, c.right);
        for (int i = 0; i < c.items; ++i) {
            // The width of 60 given at insertion is replaced by the SetItemWidth call below.
            tabs->InsertItem(UINT(i + 1), L"T", nullptr, nullptr, 3, 60);
        }
        tabs->SetItemWidth(c.preferred, c.minimum, TRUE);
        EXPECT_EQ(tabs->GetItemWidth(), c.itemWidth) << c.preferred << " " << c.minimum;
        const CRect last = tabs->GetItemInfo(c.items - 1)->rect;
        // Items sit edge to edge from the left padding. In the padded case the last item starts at
        // 10 + 20 + 2·100 = 230.
        EXPECT_EQ(last.left, 10 + c.left + (c.items - 1) * c.itemWidth);
        EXPECT_EQ(last.Width(), c.itemWidth);
    }
}

TEST(MTabCtrlLayoutTest, ItemRectanglesOfBothStrips) {
    struct Case {
        const char* what;
        TAB_TYPE type;
        std::vector<int> hidden;
        std::vector<CRect> rects;
    };
    // The control sits at (25, 75) and the top padding of 5 puts the first item at y 80. Items are
    // 56 square. Vertical items step 57 (80, 137, 194), horizontal items step 56 (25, 81, 137). A
    // hidden item gets an empty rectangle, and the visible items close up behind it.
    const Case cases[] = {
        {"vertical: strip height 56 places items 57 apart",
         TAB_TYPE_VERTICAL,
         {},
         {CRect(25, 80, 81, 136), CRect(25, 137, 81, 193), CRect(25, 194, 81, 250)}},
        {"vertical, the middle item hidden",
         TAB_TYPE_VERTICAL,
         {1},
         {CRect(25, 80, 81, 136), CRect(), CRect(25, 137, 81, 193)}},
        {"horizontal: no gap",
         TAB_TYPE_HORIZONTAL,
         {},
         {CRect(25, 80, 81, 136), CRect(81, 80, 137, 136), CRect(137, 80, 193, 136)}},
        {"horizontal, the first item hidden",
         TAB_TYPE_HORIZONTAL,
         {0},
         {CRect(), CRect(25, 80, 81, 136), CRect(81, 80, 137, 136)}},
    };
    for (const Case& c : cases) {
        HostWindow host;
        auto* tabs = static_cast<MTabCtrl*>(
            host.manager.AddControl(new MTabCtrl(&host, 43, CRect(25, 75, 300, 525), TRUE, TRUE)));
        tabs->SetTabType(c.type);
        tabs->SetTabCtrlWidth(56);
        tabs->SetTabCtrlHeight(56);
        tabs->SetTopBottomPading(5, 0);
        for (UINT i = 0; i < 3; ++i) {
            tabs->InsertItem(i + 1, L"", nullptr, nullptr, 3, 56);
        }
        for (int h : c.hidden) {
            tabs->SetItemVisible(h, FALSE);
        }
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(tabs->GetItemInfo(i)->rect, c.rects[i]) << c.what << " item " << i;
        }
        // A resize lays them out the same way.
        tabs->SetRect(tabs->GetRect());
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(tabs->GetItemInfo(i)->rect, c.rects[i]) << c.what << " item " << i;
        }
    }
}

TEST(MTabCtrlPointerTest, PressesSelectEnabledItemsOnly) {
    ThreeTabs t;
    t.tabs->SetSelectItem(0);
    t.tabs->SetItemEnabled(1, FALSE);
    // The move comes before the press so the strip already has the hover. Drain then handles all
    // the queued events.
    auto click = [&](CPoint pt) {
        t.host.platform->InjectMouseMove(t.host.hwnd, pt);
        t.host.platform->InjectButton(t.host.hwnd, WM_LBUTTONDOWN, pt);
        t.host.platform->InjectButton(t.host.hwnd, WM_LBUTTONUP, pt);
        t.host.Drain();
    };
    click(CPoint(250, 25));
    EXPECT_EQ(t.tabs->GetSelectItem(), 2);
    EXPECT_EQ(t.Shown(), (std::vector<bool>{false, false, true}));
    // x 150 falls in item 1 (110..210), which is disabled, so the selection stays at 2.
    click(CPoint(150, 25));  // the disabled item
    EXPECT_EQ(t.tabs->GetSelectItem(), 2);
    t.host.platform->InjectMouseMove(t.host.hwnd, {150, 25});
    t.host.Drain();
    EXPECT_EQ(t.tabs->GetHoverItem(), -1);
    // Two moves over item 0 let the strip settle its hover there; item 1 above was never hovered
    // because it is disabled.
    t.host.platform->InjectMouseMove(t.host.hwnd, {50, 25});
    t.host.platform->InjectMouseMove(t.host.hwnd, {52, 25});
    t.host.Drain();
    EXPECT_EQ(t.tabs->GetHoverItem(), 0);
    // Staying on the item makes its text the tooltip.
    EXPECT_EQ(t.host.manager.GetTooltipCtrlID(), 40);
    // The strip's band takes the pointer only over items; below it, the pages' area.
    EXPECT_TRUE(t.tabs->OnCheckMouseResponse(0, CPoint(50, 25)));
    EXPECT_FALSE(t.tabs->OnCheckMouseResponse(0, CPoint(350, 25)));
    EXPECT_TRUE(t.tabs->OnCheckMouseResponse(0, CPoint(350, 100)));
    TabItemInfo info;
    // The hit test only asks for a visible item, so it finds disabled item 1, whose id is 1 + 1 =
    // 2.
    EXPECT_TRUE(t.tabs->PtInTabButton(CPoint(150, 25), info));
    EXPECT_EQ(info.id, 2u);
    EXPECT_FALSE(t.tabs->PtInTabButton(CPoint(350, 25), info));

    // A disabled strip ignores the pointer.
    t.tabs->SetEnabled(FALSE);
    click(CPoint(50, 25));
    EXPECT_EQ(t.tabs->GetSelectItem(), 2);
    // Only two selections were ever reported: the first SetSelectItem(0) and the click on item 2.
    EXPECT_EQ(t.Selections(), (std::vector<UINT>{0, 2}));
}

constexpr ARGB kNormal = 0xFFC00000, kHover = 0xFF00C000, kSelected = 0xFF0000C0;

class TabSkin : public Testing::SkinTest {
protected:
    void SetUp() override {
        SkinTest::SetUp();
        // A 60×20 strip of three 20×20 frames. Frame f is filled with colours[f], in the order
        // normal, hover, selected.
        Bitmap icon(3 * 20, 20);
        const ARGB colours[] = {kNormal, kHover, kSelected};
        for (int f = 0; f < 3; ++f) {
            for (int y = 0; y < 20; ++y) {
                for (int x = 0; x < 20; ++x) {
                    icon.SetPixel(f * 20 + x, y, colours[f]);
                }
            }
        }
        WriteImage("icon/tab.png", icon);
        // At 2 pixels wide this image is too narrow to hold three frames.
        WriteSolid("narrow.png", 2, 20, kNormal);
    }
    // Renders everything the manager draws into a fresh 400×300 bitmap.
    static Bitmap Paint(HostWindow& host) {
        Bitmap surface(400, 300);
        Canvas canvas(surface);
        host.manager.PaintSurface(canvas, surface.Bounds());
        return surface;
    }
};

TEST_F(TabSkin, AVerticalStripShowsNormalHoverAndSelectedFrames) {
    HostWindow host(CRect(0, 0, 400, 300));
    auto* tabs = static_cast<MTabCtrl*>(
        host.manager.AddControl(new MTabCtrl(&host, 43, CRect(10, 10, 30, 200), TRUE, TRUE)));
    tabs->SetTabType(TAB_TYPE_VERTICAL);
    for (UINT i = 0; i < 4; ++i) {
        // Width 0 takes the image's frame width of 20.
        EXPECT_TRUE(tabs->InsertItem(i + 1, L"", L"icon/tab.png", nullptr, 3, 0));
    }
    // Missing and too narrow images leave an item without a picture.
    tabs->InsertItem(5, L"", L"missing.png", nullptr, 3, 20);
    tabs->InsertItem(6, L"", L"narrow.png", nullptr, 3, 20);
    EXPECT_EQ(tabs->GetItemInfo(4)->image, nullptr);
    EXPECT_EQ(tabs->GetItemInfo(5)->image, nullptr);
    tabs->SetItemEnabled(3, FALSE);
    tabs->SetSelectItem(0);
    // Items 20 high, 21 apart: 10..30, 31..51, 52..72, 73..93.
    ASSERT_EQ(tabs->GetItemInfo(1)->rect, CRect(10, 31, 30, 51));
    host.platform->InjectMouseMove(host.hwnd, {20, 40});
    host.Drain();
    ASSERT_EQ(tabs->GetHoverItem(), 1);
    Bitmap shown = Paint(host);
    // y 20 lies in item 0 (selected), y 40 in item 1 (hovered) and y 60 in item 2 (normal).
    EXPECT_EQ(shown.GetPixel(20, 20), kSelected);
    EXPECT_EQ(shown.GetPixel(20, 40), kHover);
    EXPECT_EQ(shown.GetPixel(20, 60), kNormal);
    // The disabled item is dimmed over the background.
    const ARGB dimmed = shown.GetPixel(20, 83);
    EXPECT_NE(dimmed, kNormal);
    // Bits 16–23 are the channel kNormal fills. The dimmed item must still show more of it than
    // the bare background at x 200.
    EXPECT_GT((dimmed >> 16) & 0xFF, (shown.GetPixel(200, 83) >> 16) & 0xFF);

    // Leaving drops the hover; the whole strip disabled is veiled.
    host.platform->InjectMouseMove(host.hwnd, {200, 150});
    host.Drain();
    EXPECT_EQ(Paint(host).GetPixel(20, 40), kNormal);
    tabs->SetEnabled(FALSE);
    const ARGB veiled = Paint(host).GetPixel(20, 20);
    EXPECT_NE(veiled, kSelected);
    // Some of the selected frame's low channel must still show through the veil.
    EXPECT_GT(veiled & 0xFF, 0x20u);
}

TEST_F(TabSkin, AHorizontalStripWithoutImagesMarksTheSelectedItem) {
    HostWindow host(CRect(0, 0, 400, 300));
    // A black background keeps the selection colour from matching it.
    host.manager.SetBackColor(0x000000, 0x000000);
    auto* tabs = static_cast<MTabCtrl*>(
        host.manager.AddControl(new MTabCtrl(&host, 40, CRect(10, 10, 310, 40), TRUE, TRUE)));
    tabs->SetTabCtrlHeight(30);
    for (UINT i = 0; i < 3; ++i) {
        tabs->InsertItem(i + 1, L"", nullptr, nullptr, 3, 100);
    }
    tabs->SetSelectItem(1);
    Bitmap shown = Paint(host);
    // Item 1 spans x 110..210, so x 150 lies inside it.
    EXPECT_EQ(shown.GetPixel(150, 20), Manager::GetSelectColor().GetValue());
    EXPECT_NE(shown.GetPixel(50, 20), Manager::GetSelectColor().GetValue());
    tabs->SetSelectItem(2);
    shown = Paint(host);
    EXPECT_EQ(shown.GetPixel(250, 20), Manager::GetSelectColor().GetValue());
    EXPECT_NE(shown.GetPixel(150, 20), Manager::GetSelectColor().GetValue());
}

}  // namespace
}  // namespace Quorl
