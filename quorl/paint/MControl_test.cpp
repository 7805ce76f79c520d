/*
 * Tests MControl behaviour through ProbeControl trees built from the test support, each topped by
 * a CountingParent that records every repaint request instead of painting. They check visibility
 * and hidden subtrees, mouse routing with scroll offsets and press capture, double clicks, id
 * lookup order, cursor names, key routing with notifications, timer ticks and a child removed
 * mid-walk. The last tests cover MControlFont images, fonts and title, and the control registries
 * and manager factories. StepProbe lets a handler change the tree in the middle of a walk.
 */
#include "quorl/core/MControl.h"

#include <gtest/gtest.h>

#include <functional>
#include <utility>

#include "quorl/core/ControlRegistry.h"
#include "quorl/core/MControlFont.h"
#include "quorl/paint/ControlTestSupport.h"

namespace Quorl {
namespace {

using Testing::HostWindow;
using Testing::ProbeControl;

// Counts the repaint requests that reach the top.
class CountingParent : public MObject {
public:
    // Keeps each request's rect and update flag so tests can count and inspect them.
    LONG OnControlUpdate(CRect rect, BOOL update, MControl*) override {
        requests.push_back({rect, update});
        return 0;
    }
    std::vector<std::pair<CRect, BOOL>> requests;
};

// While hidden, the box refuses mouse, button and scroll input, fails PtInRect, and Draw reaches
// neither it nor its child, so the surface pixel stays 0.
TEST(MControlTest, HiddenControlsNeitherDrawNorGetInputAndTheirChildrenAreSkipped) {
    CountingParent parent;
    ProbeControl box(&parent, 10, CRect(0, 0, 100, 100));
    auto* child = static_cast<ProbeControl*>(
        box.AddControl(new ProbeControl(&box, 11, CRect(10, 10, 50, 50))));

    box.SetVisible(TRUE);  // unchanged: nothing happens
    EXPECT_TRUE(parent.requests.empty());
    box.SetVisible(FALSE);  // hiding repaints the rect with update
    ASSERT_EQ(parent.requests.size(), 1u);
    EXPECT_EQ(parent.requests[0].first, box.GetRect());
    EXPECT_TRUE(parent.requests[0].second);

    EXPECT_FALSE(box.OnMouseMove(0, {20, 20}));
    EXPECT_FALSE(box.OnLButtonDown(0, {20, 20}));
    EXPECT_FALSE(box.OnScroll(1, 1, {20, 20}));
    EXPECT_FALSE(box.PtInRect({20, 20}));
    Bitmap surface(100, 100);
    Canvas canvas(surface);
    box.Draw(canvas, CRect(0, 0, 100, 100));
    EXPECT_TRUE(box.events.empty());
    EXPECT_TRUE(child->events.empty());
    EXPECT_EQ(box.redraws + child->redraws, 0);
    EXPECT_EQ(surface.GetPixel(20, 20), 0u);

    // After showing again, one Draw repaints both, proving the child was skipped only because its
    // parent was hidden.
    box.SetVisible(TRUE);
    box.Draw(canvas, CRect(0, 0, 100, 100));
    EXPECT_EQ(box.redraws, 1);
    EXPECT_EQ(child->redraws, 1);
}

// With the box scrolled down 100, the child with id 1 is routed as a scroll-bar child and gets the
// raw point, while content children get it shifted by the offset: (190,50) becomes (190,150).
TEST(MControlTest, ScrollBarChildrenGetUntranslatedPointsOthersContentPoints) {
    CountingParent parent;
    ProbeControl box(&parent, 10, CRect(0, 0, 200, 200));
    box.offset = CPoint(0, 100);  // scrolled down by 100
    ProbeControl* bar = static_cast<ProbeControl*>(
        box.AddControl(new ProbeControl(&box, 1, CRect(180, 0, 200, 200))));
    ProbeControl* item = static_cast<ProbeControl*>(
        box.AddControl(new ProbeControl(&box, 5, CRect(0, 100, 180, 300))));

    box.OnMouseMove(0, {190, 50});
    EXPECT_EQ(bar->Last("move"), CPoint(190, 50));
    EXPECT_EQ(item->Last("move"), CPoint(190, 150));
    EXPECT_EQ(box.Last("move"), CPoint(190, 50));  // the container itself sees its own point
    // The bar at x 180 to 200 is hit; the item's rect ends at x 180, so it is not the mouse child
    // even though it got the move.
    EXPECT_EQ(box.GetMouseChild(), bar);

    // (20,50) misses the bar and, shifted to (20,150), falls inside the item's (0,100,180,300).
    box.OnLButtonDown(0, {20, 50});
    EXPECT_EQ(item->Last("down"), CPoint(20, 150));
}

// Once the child is pressed, moves at (150,150), far outside its rect, still go to it and not to
// the box, and the release outside reaches the child too.
TEST(MControlTest, PressedChildKeepsMovesAndGetsTheReleaseOutside) {
    CountingParent parent;
    ProbeControl box(&parent, 10, CRect(0, 0, 200, 200));
    ProbeControl* child = static_cast<ProbeControl*>(
        box.AddControl(new ProbeControl(&box, 11, CRect(10, 10, 50, 50))));

    box.OnMouseMove(0, {20, 20});
    ASSERT_EQ(box.GetMouseChild(), child);
    box.OnLButtonDown(MK_LBUTTON, {20, 20});
    EXPECT_EQ(child->Count("down"), 1u);
    EXPECT_EQ(box.Count("down"), 0u);

    box.OnMouseMove(MK_LBUTTON, {150, 150});
    EXPECT_EQ(child->Last("move"), CPoint(150, 150));
    EXPECT_EQ(box.Count("move"), 1u);  // only the first move, before the press
    box.OnLButtonUp(0, {150, 150});
    EXPECT_EQ(child->Last("up"), CPoint(150, 150));
    EXPECT_EQ(box.Count("up"), 0u);

    // Released: the next move outside drops the child.
    box.OnMouseMove(0, {150, 150});
    EXPECT_EQ(box.GetMouseChild(), nullptr);
}

// Without the double-click flag a double click is counted as a down. With the flag and notify set,
// inner records the double click and its parent box gets one NOTIFY_DBLCLK note with inner's id 8
// and the point packed into lParam.
TEST(MControlTest, DoubleClickIsASecondPressUnlessTheControlTakesDoubleClicks) {
    CountingParent parent;
    ProbeControl plain(&parent, 3, CRect(0, 0, 50, 50));
    plain.OnLButtonDblClk(0, {5, 5});
    EXPECT_EQ(plain.Count("down"), 1u);
    EXPECT_EQ(plain.Count("dblclk"), 0u);

    ProbeControl box(&parent, 4, CRect(0, 0, 100, 100));
    box.SetDblClkFlag(TRUE);
    box.SetNotify(TRUE, FALSE);
    ProbeControl* owner = &box;
    // inner is made with box as parent but not added as a child; it is driven directly.
    ProbeControl inner(owner, 8, CRect(0, 0, 100, 100));
    inner.SetDblClkFlag(TRUE);
    inner.SetNotify(TRUE, FALSE);
    inner.OnLButtonDblClk(0, {7, 9});
    EXPECT_EQ(inner.Count("dblclk"), 1u);
    ASSERT_EQ(box.notes.size(), 1u);
    EXPECT_EQ(box.notes[0].id, 8u);
    EXPECT_EQ(box.notes[0].code, NOTIFY_DBLCLK);
    EXPECT_EQ(GET_X_LPARAM(box.notes[0].lParam), 7);
    EXPECT_EQ(GET_Y_LPARAM(box.notes[0].lParam), 9);

    // A child without double-clicks, reached through its parent, also gets a second press.
    ProbeControl* child = HostWindow::AddChild(&box, 12, CRect(10, 10, 40, 40));
    // The move makes the new child the mouse child, so the double click that follows is routed to
    // it.
    box.OnMouseMove(0, {20, 20});
    box.OnLButtonDblClk(0, {20, 20});
    EXPECT_EQ(child->Count("down"), 1u);
}

// root's controls are searched depth first before its areas: deep (id 7 under first) beats the
// area with id 7, and deeper beats the later sibling with id 9, yet the area's own child 42 is
// still found.
TEST(MControlTest, GetControlSearchesDepthFirstControlsBeforeAreas) {
    CountingParent parent;
    ProbeControl root(&parent, 1000, CRect(0, 0, 10, 10));
    MControl* area = root.AddArea(new ProbeControl(&root, 7, CRect()));
    MControl* first = HostWindow::AddChild(&root, 1, CRect());
    MControl* deep = HostWindow::AddChild(first, 7, CRect());  // same id as the area
    MControl* deeper = HostWindow::AddChild(deep, 9, CRect());
    HostWindow::AddChild(&root, 9, CRect());  // later sibling with the same id as deeper
    MControl* areaChild = area->AddControl(new ProbeControl(area, 42, CRect()));

    EXPECT_EQ(root.GetControl(7), deep);
    EXPECT_EQ(root.GetControl(9), deeper);
    EXPECT_EQ(root.GetControl(42), areaChild);
    EXPECT_EQ(root.GetControl(555), nullptr);
}

// Only the CURSOR_ constants themselves are accepted: a separate array, null and an unlisted name
// are all refused, and a refusal leaves the current name unchanged.
TEST(MControlTest, SetCursorExKnowsItsOwnNamesByIdentity) {
    CountingParent parent;
    ProbeControl c(&parent, 1, CRect(0, 0, 10, 10));
    const wchar_t copy[] = L"hand";
    EXPECT_FALSE(c.SetCursorEx(copy));
    EXPECT_FALSE(c.SetCursorEx(nullptr));
    EXPECT_EQ(c.GetCursorName(), nullptr);
    EXPECT_TRUE(c.SetCursorEx(CURSOR_HAND));
    EXPECT_EQ(c.GetCursorName(), CURSOR_HAND);
    EXPECT_FALSE(c.SetCursorEx(L"arrow "));
    EXPECT_EQ(c.GetCursorName(), CURSOR_HAND);
}

// The key walks the focus chain root, b, leaf and skips a. Only leaf, whose hot key is Ctrl+K,
// handles it, and its parent b gets a NOTIFY_KEY note carrying the key and the modifier.
TEST(MControlTest, KeysDescendToTheFocusedChildAndNotify) {
    CountingParent parent;
    ProbeControl root(&parent, 1, CRect(0, 0, 100, 100));
    ProbeControl* a = HostWindow::AddChild(&root, 2, CRect());
    ProbeControl* b = HostWindow::AddChild(&root, 3, CRect());
    ProbeControl* leaf = HostWindow::AddChild(b, 4, CRect());
    b->SetControlFocus(TRUE);
    leaf->SetControlFocus(TRUE);
    leaf->SetNotify(FALSE, TRUE);
    leaf->SetHotKey('K', KEYMOD_CTRL);

    EXPECT_TRUE(root.OnKeyDown('K', 1, KEYMOD_CTRL));
    EXPECT_EQ(leaf->Count("key"), 1u);
    EXPECT_EQ(a->Count("key") + root.Count("key") + b->Count("key"), 0u);
    ASSERT_EQ(b->notes.size(), 1u);
    EXPECT_EQ(b->notes[0].code, NOTIFY_KEY);
    EXPECT_EQ(b->notes[0].wParam, static_cast<UINT>('K'));
    EXPECT_EQ(b->notes[0].lParam, static_cast<LONG>(KEYMOD_CTRL));

    EXPECT_FALSE(root.OnKeyDown('K', 1, 0));  // wrong modifier: unhandled, still notified
    EXPECT_EQ(b->notes.size(), 2u);

    // Losing the focus clears it down the tree.
    b->SetControlFocus(FALSE);
    EXPECT_FALSE(leaf->IsFocused());
}

// root always ticks itself; children tick only when running and visible, so the idle child and the
// hidden running one get nothing.
TEST(MControlTest, TimerTicksReachRunningVisibleChildren) {
    CountingParent parent;
    ProbeControl root(&parent, 1, CRect());
    ProbeControl* running = HostWindow::AddChild(&root, 2, CRect());
    ProbeControl* idle = HostWindow::AddChild(&root, 3, CRect());
    ProbeControl* hidden = HostWindow::AddChild(&root, 4, CRect());
    running->SetRunTimer(TRUE);
    hidden->SetRunTimer(TRUE);
    hidden->SetVisible(FALSE);
    EXPECT_TRUE(root.OnTimer());
    EXPECT_EQ(root.timerTicks, 1);
    EXPECT_EQ(running->timerTicks, 1);
    EXPECT_EQ(idle->timerTicks, 0);
    EXPECT_EQ(hidden->timerTicks, 0);
}

// A child whose next handler first runs a step of the test, such as removing a sibling.
class StepProbe : public ProbeControl {
public:
    using ProbeControl::ProbeControl;
    // A one-shot step, run at the start of the next key or scroll handler.
    std::function<void()> step;
    BOOL OnControlKeyDown(UINT key, UINT repeat, UINT mod) override {
        RunStep();
        return ProbeControl::OnControlKeyDown(key, repeat, mod);
    }
    BOOL OnControlScroll(int bar, UINT direction, CPoint pt) override {
        RunStep();
        return ProbeControl::OnControlScroll(bar, direction, pt);
    }

private:
    void RunStep() {
        // Cleared before it runs, so a step that re-enters a handler does not run twice.
        if (auto run = std::exchange(step, nullptr)) {
            run();
        }
    }
};

// For both the key walk and the wheel walk, first's handler deletes doomed mid-walk; the walk must
// not call into doomed and must still offer the event exactly once to first and to last.
TEST(MControlTest, AChildRemovedByASiblingsHandlerIsSkippedAndTheOthersAreOfferedOnce) {
    struct Walk {
        const char* name;
        std::function<void(MControl&)> offer;
        std::function<size_t(const ProbeControl&)> offered;
    };
    const Walk walks[] = {
        {"key", [](MControl& root) { root.OnKeyDown('K', 1, 0); },
         [](const ProbeControl& c) { return c.Count("key"); }},
        {"wheel", [](MControl& root) { root.OnScroll(1, 1, CPoint(5, 5)); },
         [](const ProbeControl& c) { return c.scrolls.size(); }},
    };
    for (const Walk& walk : walks) {
        SCOPED_TRACE(walk.name);
        CountingParent parent;
        ProbeControl root(&parent, 1, CRect(0, 0, 100, 100));
        auto add = [&](UINT id) {
            return static_cast<StepProbe*>(
                root.AddControl(new StepProbe(&root, id, CRect(0, 0, 10, 10))));
        };
        StepProbe* first = add(2);
        StepProbe* doomed = add(3);
        StepProbe* last = add(4);
        bool doomedReached = false;
        doomed->step = [&] { doomedReached = true; };
        // After this runs, any call into doomed's handler would touch a deleted object;
        // doomedReached would show it.
        first->step = [&] { root.RemoveControl(doomed); };  // deletes it

        walk.offer(root);
        EXPECT_EQ(root.GetControl(3), nullptr);
        EXPECT_FALSE(doomedReached);
        EXPECT_EQ(walk.offered(*first), 1u);
        EXPECT_EQ(walk.offered(*last), 1u);
    }
}

// A minimal MControlFont with id 3 and a fixed 50x20 rect; drawing is a no-op since only images,
// fonts and title are checked.
class Label : public MControlFont {
public:
    Label(MObject* parent, const wchar_t* title)
        : MControlFont(parent, 3, CRect(0, 0, 50, 20), title, TRUE, TRUE, TRUE) {}
    void DrawControl(Canvas&, CRect) override {}
};

// SetImage fails without a manager, for a file that cannot load and for null, leaving no image
// info. SetFont and SetFontWidth rebuild the font at once, and changing the title sends a repaint
// request.
TEST(MControlFontTest, ImagesNeedAManagerAndALoadableFileFontsAreRebuiltOnChange) {
    HostWindow host;
    auto* label = new Label(&host, L"Title");
    EXPECT_FALSE(label->SetImage(L"img_missing.png", 4));  // no manager yet
    host.manager.AddControl(label);
    EXPECT_FALSE(label->SetImage(L"img_missing.png", 4));
    EXPECT_FALSE(label->SetImage(nullptr, 4));
    EXPECT_EQ(label->GetImageInfo(), nullptr);
    EXPECT_EQ(label->GetStateCount(), 4);
    EXPECT_EQ(label->GetTextColor().GetValue(), 0xFFB8D3EFu);

    label->SetFont(L"A face name that is longer than thirty-two characters", 15,
                   FontStyleBold | FontStyleStrikeout);
    const Font& font = label->GetGDIFont();
    // Face names are cut to 32 characters.
    EXPECT_EQ(font.GetFace().GetLength(), 32);
    EXPECT_EQ(font.GetSize(), 15);
    EXPECT_EQ(font.GetStyle(), FontStyleBold);  // strike-out is not a text style here
    label->SetFontWidth(18);
    EXPECT_EQ(label->GetGDIFont().GetSize(), 18);

    label->SetTitle(L"New");
    EXPECT_EQ(label->GetTitle(), L"New");
    EXPECT_FALSE(label->GetUpdate());  // the repaint request marked the cache stale
}

class ProbeArea : public ProbeControl {
public:
    // The two flags are stored directly; the factory test below shows CreateArea's last two
    // arguments 1, 0 arriving here as visible and disabled.
    ProbeArea(MObject* p, UINT id, CRect r, int visible, int enabled) : ProbeControl(p, id, r) {
        m_visible = visible;
        m_enabled = enabled;
    }
};

// Every listed window-factory name is tried: MenuItem must build through the overload taking a
// leading 2, and any listed name without a registered class must build nothing. Null, empty and
// unknown names also give null, and no failed call leaves anything in the manager's controls.
TEST(ControlFactoryTest, UnknownEmptyAndUnbuiltNamesGiveNull) {
    HostWindow host;
    for (const wchar_t* name : ControlRegistry::Window().Names()) {
        const std::wstring_view n(name);
        if (n == L"MenuItem") {
            MControl* item = host.manager.CreateControl(2, &host, name, 1, CRect(), L"Exit", 1, 1);
            ASSERT_NE(item, nullptr);
            EXPECT_TRUE(item->IsClass(L"MenuItem"));
            delete item;
        } else if (!ControlRegistry::Window().Find(name)) {
            // A listed name whose family has not registered its class yet.
            EXPECT_EQ(host.manager.CreateControl(&host, name, 1, CRect(), L"", 1, 1), nullptr)
                << std::wstring(name).size();
        }
    }
    // The registries list fixed name sets of these sizes.
    EXPECT_EQ(ControlRegistry::Window().Names().size(), 41u);
    EXPECT_EQ(ControlRegistry::Container().Names().size(), 52u);
    EXPECT_EQ(host.manager.CreateControl(&host, nullptr, 1, CRect(), L"", 1, 1), nullptr);
    EXPECT_EQ(host.manager.CreateControl(&host, L"", 1, CRect(), L"", 1, 1), nullptr);
    EXPECT_EQ(host.manager.CreateControl(&host, L"NoSuchControl", 1, CRect(), L"", 1, 1), nullptr);
    EXPECT_TRUE(host.manager.GetControls().empty());
    // Names exist only in their own factory, and unlisted names cannot be registered.
    EXPECT_TRUE(ControlRegistry::Window().IsListed(L"BatteryCtrl"));
    EXPECT_FALSE(ControlRegistry::Container().IsListed(L"BatteryCtrl"));
    EXPECT_TRUE(ControlRegistry::Container().IsListed(L"NumberEdit2"));
    EXPECT_FALSE(ControlRegistry::Window().IsListed(L"NumberEdit2"));
    EXPECT_FALSE(
        ControlRegistry::Window().Register(L"NoSuchControl", &MakeTwoFlagControl<ProbeArea>));
}

// Registration is case-sensitive, so 'carea' builds nothing. CreateArea and both CreateControl
// overloads give the control the manager.
TEST(ControlFactoryTest, KindChoosesTheListAndTheControlJoinsTheManager) {
    HostWindow host;
    ASSERT_TRUE(ControlRegistry::Window().Register(L"CArea", &MakeTwoFlagControl<ProbeArea>));
    EXPECT_EQ(host.manager.CreateControl(&host, L"carea", 1, CRect(), L"", 1, 1), nullptr);

    // The last two arguments set visible and enabled: 1, 0 gives a visible, disabled area.
    MControl* area = host.manager.CreateArea(&host, L"CArea", 5, CRect(1, 2, 3, 4), L"x", 1, 0);
    MControl* control = host.manager.CreateControl(&host, L"CArea", 6, CRect(), L"", 0, 1);
    MControl* loose = host.manager.CreateControl(2, &host, L"CArea", 7, CRect(), L"", 1, 1);
    ASSERT_TRUE(area && control && loose);
    EXPECT_EQ(area->GetManager(), &host.manager);
    EXPECT_EQ(loose->GetManager(), &host.manager);
    EXPECT_EQ(area->GetRect(), CRect(1, 2, 3, 4));
    EXPECT_TRUE(area->IsVisible());
    EXPECT_FALSE(area->IsEnabled());
    EXPECT_FALSE(control->IsVisible());
    EXPECT_EQ(host.manager.GetControls(), std::vector<MControl*>{control});
    // Only control joins GetControls, yet GetControl still finds area 5, while loose 7 stays
    // unreachable and the test must delete it.
    EXPECT_EQ(host.manager.GetControl(5), area);
    EXPECT_EQ(host.manager.GetControl(7), nullptr);
    delete loose;
}

}  // namespace
}  // namespace Quorl
