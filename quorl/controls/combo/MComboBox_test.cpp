// The combo box: items and selection, the drop-down's placement, choosing by pointer and
// keyboard, the ways it closes, its frames, and the radio group of MComboBox2.
#include <gtest/gtest.h>

#include "quorl/controls/button/MButton2.h"
#include "quorl/controls/combo/CColorCombo.h"
#include "quorl/controls/combo/CComboBoxList.h"
#include "quorl/controls/combo/ComboTestSupport.h"
#include "quorl/controls/combo/DropDownPlacement.h"
#include "quorl/controls/combo/MComboBox2.h"
#include "quorl/controls/container/CScrollVertical.h"
#include "quorl/core/ControlRegistry.h"
#include "quorl/platform/VirtualKeys.h"

namespace Quorl {
namespace {

using Testing::ComboTest;
using Testing::kComboFrames;
using Testing::kComboRect;

TEST_F(ComboTest, ItemsAndSelectionFollowTheirIndexRules) {
    MComboBox* combo = MakeCombo(0);
    EXPECT_EQ(combo->InsertItem(0, L"first", 1), 0);  // an empty list appends
    // With one item, index 2 is past the end and -2 is before the start; both return -1 and add
    // nothing, as AddItem then returning 1 shows.
    EXPECT_EQ(combo->InsertItem(2, L"past", 2), -1);
    EXPECT_EQ(combo->InsertItem(-2, L"before", 2), -1);
    EXPECT_EQ(combo->AddItem(L"third", 3), 1);
    EXPECT_EQ(combo->InsertItem(1, L"second", 2), 2);
    EXPECT_EQ(combo->GetItemText(1), CString(L"second"));
    // Out-of-range reads give an empty text and data 0 rather than failing.
    EXPECT_EQ(combo->GetItemText(3), CString());
    EXPECT_EQ(combo->GetItemData(-1), 0);

    // With nothing selected, the current data is 0.
    EXPECT_EQ(combo->GetCurData(), 0);
    EXPECT_TRUE(combo->SetCurSel(2));
    EXPECT_EQ(combo->GetTitle(), CString(L"third"));
    EXPECT_EQ(combo->GetCurData(), 3);
    // A rejected index leaves the selection where it was, at row 2.
    EXPECT_FALSE(combo->SetCurSel(3));
    EXPECT_FALSE(combo->SetCurSel(-2));
    EXPECT_EQ(combo->GetCurSel(), 2);
    // SelectData looks up the row holding the data; an unknown value changes nothing, and data 2
    // sits at row 1 after the insert above.
    EXPECT_FALSE(combo->SelectData(99));
    EXPECT_EQ(combo->GetCurSel(), 2);
    EXPECT_TRUE(combo->SelectData(2));
    EXPECT_EQ(combo->GetCurSel(), 1);
    EXPECT_EQ(combo->FindData(3), 2);
    // Renaming the chosen row renames what the box shows; another row's leaves it.
    EXPECT_TRUE(combo->SetItemText(1, L"zweite"));
    EXPECT_EQ(combo->GetTitle(), CString(L"zweite"));
    EXPECT_TRUE(combo->SetItemText(2, L"dritte"));
    EXPECT_EQ(combo->GetTitle(), CString(L"zweite"));
    // Unlike -2, the index -1 is accepted and clears the selection and the title.
    EXPECT_TRUE(combo->SetCurSel(-1));
    EXPECT_EQ(combo->GetTitle(), CString());
    // After the failed delete of index 3 and the delete of row 0, two of the three rows remain.
    EXPECT_FALSE(combo->DeleteItem(3));
    EXPECT_TRUE(combo->DeleteItem(0));
    EXPECT_EQ(combo->GetItemCount(), 2);
}

TEST(DropDownPlacement, OpensBelowAboveOrCutToTheRoomierSide) {
    const CRect work(0, 0, 1000, 800);
    struct Case {
        CRect anchor;
        int height;
        CRect expected;
    };
    // The gap is 2 and the work area is 1000 by 800. Room below: 130 + 2 = 132, and 132 + 252 =
    // 384. Above: 732 + 252 passes 800, so the list ends at 700 - 2 = 698 and starts at 446. Just
    // fits: 578 + 222 = 800. Height 700 at top 300: 468 below against 298 above, so below, cut at
    // 800. Top 500: 498 above against 268 below, so above, cut at 0. Right 1040 shifts left by 40,
    // and left -50 shifts right by 50.
    const Case cases[] = {
        {CRect(100, 100, 240, 130), 252, CRect(100, 132, 240, 384)},    // room below
        {CRect(100, 700, 240, 730), 252, CRect(100, 446, 240, 698)},    // above instead
        {CRect(100, 546, 240, 576), 222, CRect(100, 578, 240, 800)},    // just fits below
        {CRect(100, 300, 240, 330), 700, CRect(100, 332, 240, 800)},    // neither: below, cut
        {CRect(100, 500, 240, 530), 700, CRect(100, 0, 240, 498)},      // neither: above, cut
        {CRect(900, 100, 1040, 130), 102, CRect(860, 132, 1000, 234)},  // kept on screen
        {CRect(-50, 100, 90, 130), 102, CRect(0, 132, 140, 234)},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(PlaceDropDown(c.anchor, c.anchor.Width(), c.height, 2, work), c.expected)
            << c.anchor.top << " " << c.height;
    }
    // An empty work area clamps nothing: the list goes 2 pixels below the anchor at its full
    // height.
    EXPECT_EQ(PlaceDropDown(CRect(0, 0, 10, 10), 10, 50, 2, CRect()), CRect(0, 12, 10, 62));
}

TEST_F(ComboTest, TheListIsAsHighAsEightRowsAtMost) {
    struct Case {
        int items;
        int height;
        bool bar;
    };
    // The rows are 30 pixels high with 6 pixels of padding above and below: 3 rows give 90 + 12 =
    // 102, and 8 or more give 240 + 12 = 252.
    for (const Case c : {Case{3, 102, false}, Case{8, 252, false}, Case{20, 252, true}}) {
        MComboBox* combo = MakeCombo(c.items);
        Click(CPoint(60, 55));
        ASSERT_NE(combo->GetPopup(), nullptr) << c.items;
        CRect rect;
        host->platform->GetWindowRect(PopupHwnd(combo), rect);
        // The pop-up starts at 72, the box's bottom of 70 plus the 2-pixel gap seen in
        // PlaceDropDown, and at 40 and 180 it keeps the box's width.
        EXPECT_EQ(rect, CRect(40, 72, 180, 72 + c.height)) << c.items;
        CComboBoxList* list = combo->GetPopupList();
        ASSERT_NE(list, nullptr);
        // The list sits 3 pixels in from the pop-up's sides and 6 from its top and bottom, in the
        // pop-up's own coordinates.
        EXPECT_EQ(list->GetRect(), CRect(3, 6, 137, c.height - 6));
        EXPECT_EQ(list->GetItemCount(), c.items);
        // The vertical bar shows only when the items outnumber the eight visible rows.
        EXPECT_EQ(list->GetScrollVertical()->IsShown() != 0, c.bar) << c.items;
        Key(VK_ESCAPE);
        // Closing and removing each box lets the next case build its own box and its own click
        // target.
        host->manager.RemoveControl(combo);
    }
}

TEST_F(ComboTest, NearTheScreensBottomTheListOpensAbove) {
    host->platform->SetWorkArea(CRect(0, 0, 1600, 300));
    MComboBox* combo = MakeCombo(12, CRect(40, 240, 180, 270));
    // With a work area 300 high and the box at 240 to 270, only 28 pixels lie below the gap
    // against 238 above.
    Click(CPoint(60, 255));
    ASSERT_NE(combo->GetPopup(), nullptr);
    CRect rect;
    host->platform->GetWindowRect(PopupHwnd(combo), rect);
    // No room for 8 rows on either side: above, where there is more, cut to the screen.
    EXPECT_EQ(rect, CRect(40, 0, 180, 238));
    // With room above, the whole list.
    Key(VK_ESCAPE);
    // Raising the work area's top to -200 gives 438 pixels above, enough for all 252, so the list
    // spans -14 to 238.
    host->platform->SetWorkArea(CRect(0, -200, 1600, 300));
    Click(CPoint(60, 255));
    ASSERT_NE(combo->GetPopup(), nullptr);
    host->platform->GetWindowRect(PopupHwnd(combo), rect);
    EXPECT_EQ(rect, CRect(40, 238 - 252, 180, 238));
}

TEST_F(ComboTest, NothingToShowOpensNothing) {
    MComboBox* combo = MakeCombo(0);
    Click(CPoint(60, 55));
    EXPECT_EQ(combo->GetPopup(), nullptr);
    // With no items, neither a click nor a direct call opens a list.
    EXPECT_FALSE(combo->ShowDropDown());
    // A combo box outside any window has nowhere to open from.
    MComboBox loose(nullptr, 7, kComboRect, TRUE, TRUE);
    loose.AddItem(L"a");
    EXPECT_FALSE(loose.ShowDropDown());
}

TEST_F(ComboTest, ChoosingARowSelectsItNotifiesAndCloses) {
    MComboBox* combo = MakeCombo(5);
    // The second pass makes sure that choosing the already selected row still notifies and closes.
    for (int pass = 0; pass < 2; ++pass) {  // the second time the row is already selected
        Click(CPoint(60, 55));
        ASSERT_TRUE(combo->IsDropDownOpen()) << pass;
        EXPECT_EQ(combo->GetShownFrame(), MComboBox::Pressed);
        PopupClick(combo, RowPoint(3));
        EXPECT_EQ(combo->GetPopup(), nullptr) << pass;
        EXPECT_EQ(combo->GetCurSel(), 3);
        EXPECT_EQ(combo->GetTitle(), CString(L"Model 4"));
        const auto clicks = ComboNotes(NOTIFY_CLICKED);
        // Each choice adds one click note, with the row in wParam and 0 in lParam.
        ASSERT_EQ(clicks.size(), static_cast<size_t>(pass + 1));
        EXPECT_EQ(clicks.back().wParam, 3u);
        EXPECT_EQ(clicks.back().lParam, 0);
    }
    // The list showed the selection when it opened again.
    Click(CPoint(60, 55));
    // When the list reopens, its selected row is the box's current selection.
    EXPECT_EQ(combo->GetPopupList()->GetSelectedRow(), 3);
}

TEST_F(ComboTest, EscapeAPressOutsideAndAClickOnTheBoxCloseWithoutAChoice) {
    MComboBox* combo = MakeCombo(5);
    // Escape reaches the box through its own window: the pop-up never has the keyboard.
    Click(CPoint(60, 55));
    ASSERT_TRUE(combo->IsDropDownOpen());
    Key(VK_ESCAPE);
    EXPECT_EQ(combo->GetPopup(), nullptr);

    Click(CPoint(60, 55));
    ASSERT_TRUE(combo->IsDropDownOpen());
    PressOutsidePopup(combo, CPoint(300, 250));
    EXPECT_EQ(combo->GetPopup(), nullptr);

    // A click on the open box: the desktop ends the pop-up on the press, and the release
    // must not open it again.
    Click(CPoint(60, 55));
    ASSERT_TRUE(combo->IsDropDownOpen());
    // The press lands on the box itself, where the following release would otherwise toggle the
    // list open again.
    PressOutsidePopup(combo, CPoint(60, 55));
    EXPECT_EQ(combo->GetPopup(), nullptr);
    // Without the desktop's help the release closes it just the same.
    Click(CPoint(60, 55));
    ASSERT_TRUE(combo->IsDropDownOpen());
    Click(CPoint(60, 55));
    EXPECT_EQ(combo->GetPopup(), nullptr);
    // None of the ways of closing sends a click note or changes the selection, which stays at -1.
    EXPECT_TRUE(ComboNotes(NOTIFY_CLICKED).empty());
    EXPECT_EQ(combo->GetCurSel(), -1);

    // And the next click opens it again.
    Click(CPoint(60, 55));
    EXPECT_TRUE(combo->IsDropDownOpen());
}

TEST_F(ComboTest, TheKeyboardChoosesWhileTheListIsOpen) {
    MComboBox* combo = MakeCombo(12);
    Key(VK_DOWN);  // closed: the keys are not the combo box's
    EXPECT_EQ(combo->GetPopup(), nullptr);
    Click(CPoint(60, 55));
    for (int i = 0; i < 3; ++i) {
        // The hover starts before row 0, so three presses of the down key reach row 2.
        Key(VK_DOWN);
    }
    EXPECT_EQ(combo->GetPopupList()->GetHoverRow(), 2);
    Key(VK_RETURN);
    EXPECT_EQ(combo->GetPopup(), nullptr);
    EXPECT_EQ(combo->GetCurSel(), 2);
    ASSERT_EQ(ComboNotes(NOTIFY_CLICKED).size(), 1u);
    EXPECT_EQ(ComboNotes(NOTIFY_CLICKED)[0].wParam, 2u);

    // Down past the eighth row scrolls the list so that the hover row stays in view.
    Click(CPoint(60, 55));
    // Eleven presses reach row 11, past the eight visible rows, so the list must have scrolled for
    // the row to lie inside its rect.
    for (int i = 0; i < 11; ++i) {
        Key(VK_DOWN);
    }
    CComboBoxList* list = combo->GetPopupList();
    EXPECT_EQ(list->GetHoverRow(), 11);
    const CRect row = list->RowRect(11);
    EXPECT_GE(row.top, list->GetRect().top);
    EXPECT_LE(row.bottom, list->GetRect().bottom);
}

TEST_F(ComboTest, ChangingTheItemsOrTheBoxClosesTheOpenList) {
    MComboBox* combo = MakeCombo(5);
    struct Case {
        const char* what;
        std::function<void()> change;
    };
    // Each change is made while the list is open; the list must report closed at once, and the
    // pop-up must be gone after the host drains its queue.
    const Case cases[] = {
        {"add", [&] { combo->AddItem(L"more"); }},
        {"delete", [&] { combo->DeleteItem(0); }},
        {"text", [&] { combo->SetItemText(0, L"renamed"); }},
        {"clear then refill",
         [&] {
             combo->DelAllItems();
             combo->AddItem(L"a");
             combo->AddItem(L"b");
         }},
        {"disable", [&] { combo->SetEnabled(FALSE); }},
    };
    for (const Case& c : cases) {
        // Re-enabled each time because the last case disables the box.
        combo->SetEnabled(TRUE);
        Click(CPoint(60, 55));
        ASSERT_TRUE(combo->IsDropDownOpen()) << c.what;
        c.change();
        EXPECT_FALSE(combo->IsDropDownOpen()) << c.what;
        host->Drain();
        EXPECT_EQ(combo->GetPopup(), nullptr) << c.what;
    }
    // Removed while open: its pop-up goes with it.
    combo->SetEnabled(TRUE);
    Click(CPoint(60, 55));
    const HWND popup = PopupHwnd(combo);
    ASSERT_NE(popup, nullptr);
    host->manager.RemoveControl(combo);
    host->Drain();
    // The pop-up's window is destroyed with the box, not left behind.
    EXPECT_FALSE(host->platform->IsWindow(popup));
}

// A parent that removes the combo box when told of a choice, as a page rebuilding its
// controls would: the pop-up that reported the choice is still handling the click.
class RemovingParent : public MObject {
public:
    // Forwards repaint requests to the host so the box can draw while it is parented here.
    explicit RemovingParent(Testing::HostWindow& host) : m_host(host) {}
    LONG OnControlUpdate(CRect rect, BOOL update, MControl* control) override {
        return m_host.OnControlUpdate(rect, update, control);
    }
    LONG OnBaseMessage(UINT id, UINT code, UINT, LONG) override {
        if (code == NOTIFY_CLICKED && id == 100u) {
            // Removes control 100 while the pop-up is still handling the click that reported the
            // choice.
            m_host.manager.RemoveControl(m_host.manager.GetControl(100u));
            ++removed;
        }
        return 0;
    }
    int removed = 0;

private:
    Testing::HostWindow& m_host;
};

TEST_F(ComboTest, TheParentMayRemoveTheBoxWhenToldOfAChoice) {
    RemovingParent parent(*host);
    auto* combo = static_cast<MComboBox*>(
        host->manager.AddControl(new MComboBox(&parent, 100u, kComboRect, TRUE, TRUE)));
    combo->AddItem(L"a");
    combo->AddItem(L"b");
    Click(CPoint(60, 55));
    const HWND popup = PopupHwnd(combo);
    ASSERT_NE(popup, nullptr);
    PopupClick(combo, RowPoint(1));
    EXPECT_EQ(parent.removed, 1);
    host->Drain();
    // The pop-up still closes cleanly after its box was removed during the notification.
    EXPECT_FALSE(host->platform->IsWindow(popup));
}

TEST_F(ComboTest, EachStateShowsItsFrame) {
    MComboBox* combo = MakeCombo(3);
    // kComboFrames[0] to [3] are the frames seen at rest, under the pointer, pressed or open, and
    // disabled.
    const CPoint probe(44, 44);  // inside the skin's corner, away from the title
    EXPECT_EQ(PixelAt(probe.x, probe.y), kComboFrames[0]);
    MoveTo(60, 55);
    EXPECT_EQ(PixelAt(probe.x, probe.y), kComboFrames[1]);
    Press(60, 55);
    EXPECT_EQ(PixelAt(probe.x, probe.y), kComboFrames[2]);
    Release(60, 55);
    ASSERT_TRUE(combo->IsDropDownOpen());
    // An open list keeps the pressed frame after the button is released.
    EXPECT_EQ(PixelAt(probe.x, probe.y), kComboFrames[2]);  // open
    Key(VK_ESCAPE);
    MoveTo(300, 250);
    EXPECT_EQ(PixelAt(probe.x, probe.y), kComboFrames[0]);
    combo->SetEnabled(FALSE);
    EXPECT_EQ(PixelAt(probe.x, probe.y), kComboFrames[3]);
    // A disabled box opens nothing when clicked.
    Click(CPoint(60, 55));
    EXPECT_EQ(combo->GetPopup(), nullptr);
}

TEST_F(ComboTest, TheTitleIsTheChosenItemInTheFramesColour) {
    MComboBox* combo = MakeCombo(3);
    combo->SetTextColor(Color(0xFFFFFFFF));
    combo->SetTextColorEx(Color(0xFFFF0000), Color(0xFF00FF00));
    combo->SetDisabledTextColor(Color(0xFF0000FF));
    // How many pixels of the title area show the colour (anti-aliased edges aside).
    auto count = [&](ARGB colour) {
        const Bitmap& surface = Paint();
        int n = 0;
        for (int y = kComboRect.top + 3; y < kComboRect.bottom - 3; ++y) {
            for (int x = kComboRect.left + 3; x < kComboRect.right - 3; ++x) {
                n += surface.GetPixel(x, y) == colour;
            }
        }
        return n;
    };
    EXPECT_EQ(count(0xFFFFFFFF), 0);  // nothing chosen: no title
    combo->SetCurSel(1);
    EXPECT_GT(count(0xFFFFFFFF), 10);
    MoveTo(60, 55);
    // Under the pointer the title takes the first colour given to SetTextColorEx, and while
    // pressed the second.
    EXPECT_GT(count(0xFFFF0000), 10);
    Press(60, 55);
    EXPECT_GT(count(0xFF00FF00), 10);
    Release(60, 55);
    Key(VK_ESCAPE);
    MoveTo(300, 250);
    combo->SetEnabled(FALSE);
    EXPECT_GT(count(0xFF0000FF), 10);
    combo->SetEnabled(TRUE);
    combo->SetCurSel(-1);
    EXPECT_EQ(count(0xFFFFFFFF), 0);
}

TEST_F(ComboTest, ASkinShorterThanItsFramesOrMissingDrawsInsideTheBox) {
    WriteStrip("three.png", 10, 30, {0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF});
    MComboBox* combo = MakeCombo(2);
    // The strip holds three frames but four are asked for, and the missing file fails without
    // replacing the skin already set.
    EXPECT_TRUE(combo->SetImage(L"three.png", 4));
    EXPECT_FALSE(combo->SetImage(L"missing.png", 4));  // keeps the last skin
    combo->SetCurSel(1);
    const Bitmap& surface = Paint();
    // Pixel 20,20 inside the box must match 200,20 outside it, so the short skin drew nothing past
    // the box's right edge at 180.
    EXPECT_EQ(surface.GetPixel(20, 20), surface.GetPixel(200, 20));  // nothing spilled over
}

TEST_F(ComboTest, TheOpenListPaintsHoverAndSelectionOverItsBackground) {
    MComboBox* combo = MakeCombo(4);
    combo->SetCurSel(0);
    Click(CPoint(60, 55));
    const HWND popup = PopupHwnd(combo);
    PopupMove(combo, RowPoint(2));
    host->platform->UpdateWindow(popup);
    const Bitmap* surface = host->platform->GetSurface(popup);
    ASSERT_NE(surface, nullptr);
    EXPECT_EQ(surface->GetPixel(1, 60), Testing::kPopupFill);      // the frame around the list
    // Rows start 6 pixels down and are 30 high, so rows 0, 1 and 2 are sampled at y = 8, 38 and
    // 68.
    EXPECT_EQ(surface->GetPixel(8, 6 + 2), 0xFF3F556Du);           // selected row 0
    EXPECT_EQ(surface->GetPixel(8, 6 + 30 * 2 + 2), 0xFF3F556Du);  // hover row 2
    EXPECT_NE(surface->GetPixel(8, 6 + 30 + 2), 0xFF3F556Du);      // row 1 plain
}

TEST_F(ComboTest, AComboBox2ChecksItselfAndUnchecksItsGroup) {
    // Only this box has an item, so only it can open a list when clicked.
    auto* combo = Add<MComboBox2>(101u, CRect(40, 100, 180, 130), TRUE, TRUE);
    combo->AddItem(L"a");
    auto* other = Add<MComboBox2>(102u, CRect(40, 140, 180, 170), TRUE, TRUE);
    auto* button = Add<MButton2>(103u, CRect(200, 100, 300, 130), TRUE, TRUE);
    auto* stranger = Add<MButton2>(104u, CRect(200, 140, 300, 170), TRUE, TRUE);
    // The stranger is in another group, so it must keep its check throughout.
    stranger->SetGroupName(L"Other");
    other->SetCheck(TRUE);
    // SetControlCheck checks the button without resetting the group, so three members start out
    // checked together.
    button->SetControlCheck(TRUE);
    stranger->SetControlCheck(TRUE);
    Click(CPoint(60, 115));
    EXPECT_TRUE(combo->GetCheck());
    EXPECT_TRUE(combo->IsDropDownOpen());
    EXPECT_EQ(combo->GetShownFrame(), MComboBox::Pressed);
    EXPECT_FALSE(other->GetCheck());
    EXPECT_FALSE(button->GetCheck());
    EXPECT_TRUE(stranger->GetCheck());
    Key(VK_ESCAPE);
    // After escape closes the list, the check alone keeps the pressed frame.
    EXPECT_EQ(combo->GetShownFrame(), MComboBox::Pressed);  // still checked
    // Checking another member of the group through SetCheck unchecks the box.
    other->SetCheck(TRUE);
    EXPECT_FALSE(combo->GetCheck());
    // A disabled one ignores SetCheck.
    combo->SetEnabled(FALSE);
    combo->SetCheck(TRUE);
    EXPECT_FALSE(combo->GetCheck());
}

TEST_F(ComboTest, AColorComboShowsItsColourAndNotifiesPressAndClick) {
    auto* colour = Add<CColorCombo>(105u, CRect(40, 200, 180, 230), TRUE, TRUE);
    colour->SetImage(L"combo.png", 4);
    colour->SetAreaColor(Color(0xFF3080F0));
    EXPECT_EQ(PixelAt(60, 215), 0xFF3080F0u);
    // x = 170 lies in the arrow margin, where the skin's frame shows instead of the area colour.
    EXPECT_EQ(PixelAt(170, 215), kComboFrames[0]);  // the arrow margin keeps the skin
    Click(CPoint(60, 215));
    std::vector<UINT> codes;
    for (const auto& n : host->notes) {
        if (n.id == 105u) {
            codes.push_back(n.code);
        }
    }
    // One click on the colour box gives a press note followed by a click note, and no others.
    EXPECT_EQ(codes, (std::vector<UINT>{NOTIFY_LBUTTONDOWN, NOTIFY_CLICKED}));
    colour->SetIsOpen(TRUE);
    MoveTo(300, 280);
    // With the open flag set and the pointer away, the arrow margin shows the pressed frame.
    EXPECT_EQ(PixelAt(170, 215), kComboFrames[2]);
    colour->SetEnabled(FALSE);
    colour->SetIsOpen(FALSE);
    // Once disabled and closed, the area shows 0xFF808080 instead of the colour that was set.
    EXPECT_EQ(PixelAt(60, 215), 0xFF808080u);
}

TEST(ComboRegistry, TheFactoriesBuildTheComboClasses) {
    struct Case {
        ControlRegistry& registry;
        const wchar_t* name;
        const wchar_t* className;
    };
    // MComboBox answers with the name "MControl" because it does not override GetClassNameW, while
    // MComboBox2 names itself.
    const Case cases[] = {
        {ControlRegistry::Window(), L"MComboBox", L"MControl"},
        {ControlRegistry::Container(), L"MComboBox", L"MControl"},
        {ControlRegistry::Container(), L"MComboBox2", L"MComboBox2"},
        {ControlRegistry::Window(), L"CComboBoxList", L"MPanel"},
    };
    for (const Case& c : cases) {
        std::unique_ptr<MControl> made(
            c.registry.Make(c.name, nullptr, 1, CRect(0, 0, 10, 10), L"", 1, 1));
        ASSERT_NE(made, nullptr) << c.name;
        EXPECT_STREQ(made->GetClassNameW(), c.className);
    }
    // MComboBox2 is registered for containers only, so the window factory returns null for it.
    EXPECT_EQ(ControlRegistry::Window().Make(L"MComboBox2", nullptr, 1, CRect(), L"", 1, 1),
              nullptr);
}

TEST_F(ComboTest, TheOpenListIsAWindowNamedAfterTheBoxAndItsRowsAreChosenByTheirAction) {
    MComboBox* combo = MakeCombo(3);
    combo->SetTooltip(L"Mouse model");
    Click(CPoint(60, 55));
    ASSERT_TRUE(combo->IsDropDownOpen());

    const HWND popup = PopupHwnd(combo);
    const auto tree = host->platform->DescribeAccessible(popup);
    ASSERT_TRUE(tree.has_value());
    EXPECT_EQ(tree->info.role, AccessibleRole::Window);
    EXPECT_EQ(tree->info.name, L"Mouse model");
    // Children of the tree are found by control and index, where -1 means the control itself
    // rather than one of its rows.
    const AccessibleNode* list = FindAccessible(*tree, {combo->GetPopupList(), -1});
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->info.role, AccessibleRole::List);
    ASSERT_EQ(list->children.size(), 3u);
    EXPECT_EQ(list->children[1].info.name, L"Model 2");
    const auto box = host->platform->DescribeAccessible(host->hwnd);
    const AccessibleNode* boxNode = FindAccessible(*box, {combo, -1});
    ASSERT_NE(boxNode, nullptr);
    // The box reports itself as expanded while its list is open.
    EXPECT_NE(boxNode->info.states & kAccessibleExpanded, 0u);

    // Invoking row 2's action through the pop-up chooses the row like a click: it selects the row,
    // closes the list and sends one click note.
    ASSERT_TRUE(host->platform->DoAccessibleAction(popup, {combo->GetPopupList(), 2}));
    host->Drain();
    EXPECT_EQ(combo->GetCurSel(), 2);
    EXPECT_EQ(combo->GetPopup(), nullptr);
    ASSERT_EQ(ComboNotes(NOTIFY_CLICKED).size(), 1u);

    // A row of the closed box, chosen as if from its list.
    ASSERT_TRUE(host->platform->DoAccessibleAction(host->hwnd, {combo, 0}));
    host->Drain();
    EXPECT_EQ(combo->GetCurSel(), 0);
    EXPECT_EQ(ComboNotes(NOTIFY_CLICKED).size(), 2u);
    const auto after = host->platform->DescribeAccessible(host->hwnd);
    const AccessibleNode* first = FindAccessible(*after, {combo, 0});
    ASSERT_NE(first, nullptr);
    EXPECT_NE(first->info.states & kAccessibleSelected, 0u);
}

}  // namespace
}  // namespace Quorl
