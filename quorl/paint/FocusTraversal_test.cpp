#include "quorl/paint/FocusTraversal.h"

#include <gtest/gtest.h>

#include "quorl/paint/ControlTestSupport.h"
#include "quorl/platform/Messages.h"
#include "quorl/platform/VirtualKeys.h"

using namespace Quorl;
using namespace Quorl::Testing;

namespace {

class FocusWalk : public ::testing::Test {
protected:
    HostWindow host{CRect(0, 0, 400, 300)};

    ProbeControl* Stop(MControl* parent, UINT id, CRect rect) {
        ProbeControl* c = parent ? HostWindow::AddChild(parent, id, rect) : host.Add(id, rect);
        c->SetTabStop(TRUE);
        return c;
    }
    void Key(int vk, std::initializer_list<int> held = {}) {
        for (int h : held) {
            host.platform->InjectKey(host.hwnd, h, true);
        }
        host.platform->InjectKey(host.hwnd, vk, true);
        host.Drain();  // with the modifiers still held
        host.platform->InjectKey(host.hwnd, vk, false);
        for (int h : held) {
            host.platform->InjectKey(host.hwnd, h, false);
        }
        host.Drain();
    }
    // The focus after each Tab (or Shift+Tab), as control ids.
    std::vector<UINT> Walk(int steps, bool back = false) {
        std::vector<UINT> ids;
        for (int i = 0; i < steps; ++i) {
            Key(VK_TAB, back ? std::initializer_list<int>{VK_SHIFT} : std::initializer_list<int>{});
            MControl* f = host.manager.GetFocusControl();
            ids.push_back(f ? f->GetControlID() : 0);
        }
        return ids;
    }
};

TEST_F(FocusWalk, TabGoesInReadingOrderIntoAndOutOfContainersSkippingHiddenAndDisabledOnes) {
    // Created out of reading order on purpose: the walk follows the places, not the lists.
    ProbeControl* bottom = Stop(nullptr, 9, CRect(10, 250, 60, 270));
    ProbeControl* page = host.Add(1, CRect(0, 40, 400, 240));  // a container, no stop itself
    Stop(page, 13, CRect(10, 120, 60, 140));
    Stop(page, 12, CRect(200, 50, 260, 70));
    Stop(page, 11, CRect(10, 53, 60, 73));  // a few pixels lower: the same row, further left
    ProbeControl* hiddenPage = host.Add(2, CRect(0, 40, 400, 240));
    Stop(hiddenPage, 21, CRect(10, 60, 60, 80));
    hiddenPage->SetVisible(FALSE);
    ProbeControl* off = host.Add(3, CRect(300, 250, 390, 290));
    Stop(off, 31, CRect(310, 255, 380, 285));
    off->SetEnabled(FALSE);
    Stop(nullptr, 5, CRect(10, 5, 60, 25));  // the frame's control at the top
    (void)bottom;

    EXPECT_EQ(Walk(6), (std::vector<UINT>{5, 11, 12, 13, 9, 5}));
    EXPECT_EQ(Walk(3, true), (std::vector<UINT>{9, 13, 12}));

    // A page switch: the shown page's stops take the others' places.
    page->SetVisible(FALSE);
    hiddenPage->SetVisible(TRUE);
    host.manager.SetFocusControl(nullptr);
    EXPECT_EQ(Walk(3), (std::vector<UINT>{5, 21, 9}));
}

// A page drawn as boxes is read box by box: a column before the next, whatever the rows.
TEST_F(FocusWalk, APageThatNamesItsBoxesIsReadBoxByBox) {
    ProbeControl* page = host.Add(1, CRect(0, 0, 400, 300));
    HostWindow::AddChild(page, 90, CRect(0, 0, 130, 300));    // the left box
    HostWindow::AddChild(page, 91, CRect(140, 0, 400, 140));  // the top right box
    HostWindow::AddChild(page, 92, CRect(140, 150, 400, 300));
    Stop(page, 11, CRect(10, 20, 120, 200));  // a tall list
    Stop(page, 12, CRect(10, 250, 120, 270));
    Stop(page, 21, CRect(150, 10, 250, 30));  // above the list's top
    Stop(page, 22, CRect(150, 60, 250, 80));
    Stop(page, 31, CRect(150, 160, 250, 180));
    Stop(nullptr, 5, CRect(0, 280, 20, 295));  // outside the page: after it, as before

    EXPECT_EQ(Walk(6), (std::vector<UINT>{21, 11, 22, 31, 12, 5})) << "rows, without boxes";
    FocusTraversal::SetReadingAreas(page, {90, 91, 92});
    host.manager.SetFocusControl(nullptr);
    EXPECT_EQ(Walk(6), (std::vector<UINT>{11, 12, 21, 22, 31, 5}));
    EXPECT_EQ(Walk(2, true), (std::vector<UINT>{31, 22}));
    FocusTraversal::SetReadingAreas(page, {});
}

// Columns under headings have no box of their own: rectangles name them, and a control
// belongs to the column its middle lies in.
TEST_F(FocusWalk, APageThatNamesItsColumnsAsRectanglesIsReadColumnByColumn) {
    ProbeControl* page = host.Add(1, CRect(0, 0, 400, 300));
    Stop(page, 2, CRect(10, 5, 60, 20));     // the heading row, above the columns
    Stop(page, 11, CRect(10, 60, 120, 80));  // left column
    Stop(page, 12, CRect(10, 100, 120, 120));
    Stop(page, 21, CRect(150, 58, 250, 78));   // right column, first row
    Stop(page, 22, CRect(150, 20, 390, 280));  // a tall picture starting above the columns
    Stop(page, 23, CRect(150, 290, 250, 298));

    EXPECT_EQ(Walk(6), (std::vector<UINT>{2, 22, 11, 21, 12, 23})) << "rows, without columns";
    FocusTraversal::SetReadingRects(page, {CRect(0, 50, 140, 300), CRect(140, 50, 400, 300)});
    host.manager.SetFocusControl(nullptr);
    EXPECT_EQ(Walk(6), (std::vector<UINT>{2, 11, 12, 22, 21, 23}));
    FocusTraversal::SetReadingRects(page, {});
    host.manager.SetFocusControl(nullptr);
    EXPECT_EQ(Walk(2), (std::vector<UINT>{2, 22}));
    // A container going away takes its columns along: one made later at its address has none.
    FocusTraversal::SetReadingRects(page, {CRect(0, 50, 140, 300), CRect(140, 50, 400, 300)});
    host.manager.ForgetControl(page, false);
    host.manager.SetFocusControl(nullptr);
    EXPECT_EQ(Walk(2), (std::vector<UINT>{2, 22}));
}

TEST(FocusPassing, AFocusedControlThatIsHiddenOrDisabledPassesTheFocusOn) {
    struct Case {
        const char* name;
        void (*make_unusable)(MControl*, MControl*);
    };
    const Case cases[] = {
        {"hidden", [](MControl* c, MControl*) { c->SetVisible(FALSE); }},
        {"disabled", [](MControl* c, MControl*) { c->SetEnabled(FALSE); }},
        {"its container hidden", [](MControl*, MControl* box) { box->SetVisible(FALSE); }},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        HostWindow window(CRect(0, 0, 400, 300));
        ProbeControl* box = window.Add(1, CRect(0, 0, 400, 100));
        ProbeControl* first = HostWindow::AddChild(box, 11, CRect(10, 10, 50, 30));
        ProbeControl* next = window.Add(2, CRect(10, 150, 50, 170));
        first->SetTabStop(TRUE);
        next->SetTabStop(TRUE);
        window.manager.SetFocusControl(first);
        k.make_unusable(first, box);
        window.manager.OnWindowMessage(WM_PAINT, 0, 0);
        EXPECT_EQ(window.manager.GetFocusControl(), next);
        EXPECT_TRUE(next->IsFocused());
        EXPECT_FALSE(first->IsFocused());
    }
}

TEST_F(FocusWalk, AControlFocusedByAClickKeepsItThoughItIsNoTabStop) {
    ProbeControl* plain = host.Add(1, CRect(10, 10, 60, 40));
    Stop(nullptr, 2, CRect(10, 100, 60, 140));
    host.platform->InjectMouseMove(host.hwnd, {20, 20});
    host.platform->InjectButton(host.hwnd, WM_LBUTTONDOWN, {20, 20}, MK_LBUTTON);
    host.platform->InjectButton(host.hwnd, WM_LBUTTONUP, {20, 20});
    host.Drain();
    ASSERT_EQ(host.manager.GetFocusControl(), plain);
    host.manager.OnWindowMessage(WM_PAINT, 0, 0);
    EXPECT_EQ(host.manager.GetFocusControl(), plain);
    EXPECT_EQ(Walk(1), (std::vector<UINT>{2}));  // and Tab goes on from there
}

TEST_F(FocusWalk, KeysGoToTheFocusedControlFirstAndUntakenOnesLeaveTheFocusWhereItIs) {
    ProbeControl* hovered = host.Add(1, CRect(10, 10, 60, 40));
    ProbeControl* focused = Stop(nullptr, 2, CRect(10, 100, 60, 140));
    host.platform->InjectMouseMove(host.hwnd, {20, 20});
    host.Drain();
    host.manager.SetFocusControl(focused);
    focused->handleKeys = 1;
    Key(VK_SPACE);
    EXPECT_EQ(focused->Count("key"), 1u);
    EXPECT_EQ(hovered->Count("key"), 0u);
    // Not taken: the pointer's control gets it as before, and the focus stays.
    focused->handleKeys = 0;
    Key(VK_LEFT);
    EXPECT_GE(hovered->Count("key"), 1u);
    EXPECT_EQ(host.manager.GetFocusControl(), focused);
}

// A window that reads its queue late still sees the modifiers as they were at each key:
// the keys below are all pressed and released before the window handles any of them.
TEST_F(FocusWalk, ModifiersAreThoseHeldAtTheKeyNotWhenTheWindowGetsToIt) {
    ProbeControl* first = Stop(nullptr, 1, CRect(10, 10, 60, 30));
    ProbeControl* second = Stop(nullptr, 2, CRect(10, 50, 60, 70));
    Stop(nullptr, 3, CRect(10, 90, 60, 110));
    host.manager.SetFocusControl(second);
    const auto press = [&](std::initializer_list<int> keys) {
        for (int vk : keys) {
            host.platform->InjectKey(host.hwnd, vk, true);
        }
        for (auto it = std::rbegin(keys); it != std::rend(keys); ++it) {
            host.platform->InjectKey(host.hwnd, *it, false);
        }
    };
    press({VK_SHIFT, VK_TAB});
    host.Drain();
    EXPECT_EQ(host.manager.GetFocusControl(), first) << "Shift+Tab goes back";

    first->handleKeys = 1;
    first->events.clear();
    press({VK_CONTROL, 'A'});
    press({'B'});
    host.Drain();
    std::vector<std::pair<int, int>> keys;  // key, modifier
    for (const auto& e : first->events) {
        if (std::string_view(e.what) == "key") {
            keys.emplace_back(e.pt.x, e.pt.y);
        }
    }
    EXPECT_EQ(keys, (std::vector<std::pair<int, int>>{
                        {VK_CONTROL, KEYMOD_CTRL}, {'A', KEYMOD_CTRL}, {'B', 0}}));
}

TEST_F(FocusWalk, TheMarkShowsAroundTheControlFocusedByKeysAndGoesOnAPress) {
    Stop(nullptr, 1, CRect(20, 20, 60, 40));
    Bitmap surface(400, 300);
    Canvas canvas(surface);
    // The skin's chosen-border colour, two pixels outside the control.
    auto markAt = [&](int x, int y) {
        host.manager.PaintSurface(canvas, surface.Bounds());
        return (surface.GetPixel(x, y) & 0xFFFFFF) == 0x88A9BCu;
    };
    EXPECT_FALSE(markAt(18, 30));
    Key(VK_TAB);
    EXPECT_TRUE(host.manager.IsFocusMarkShown());
    EXPECT_TRUE(markAt(18, 30));
    EXPECT_TRUE(markAt(40, 18));
    EXPECT_FALSE(markAt(30, 30));  // the control itself is untouched
    host.platform->InjectMouseMove(host.hwnd, {30, 30});
    host.platform->InjectButton(host.hwnd, WM_LBUTTONDOWN, {30, 30}, MK_LBUTTON);
    host.platform->InjectButton(host.hwnd, WM_LBUTTONUP, {30, 30});
    host.Drain();
    EXPECT_FALSE(markAt(18, 30));
}

}  // namespace
