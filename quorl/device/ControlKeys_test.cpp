// The keys of each control family, through the window's real key messages.
#include <gtest/gtest.h>

#include <functional>

#include "quorl/controls/ControlsTestSupport.h"
#include "quorl/controls/combo/MComboBox.h"
#include "quorl/controls/list/DListBox.h"
#include "quorl/controls/slider/MSlider.h"
#include "quorl/controls/tab/MTabCtrl.h"
#include "quorl/device/CRecordList.h"
#include "quorl/device/DPISlider.h"
#include "quorl/device/MacroList.h"
#include "quorl/platform/VirtualKeys.h"

namespace Quorl {
namespace {

using Testing::ControlSkinTest;

class ControlKeys : public ControlSkinTest {
protected:
    // Presses the held modifiers first and the key last, then drains so the control handles the
    // key while the modifiers are still down. It releases everything in the same order and drains
    // again, so no key stays down for the next case.
    void Key(int vk, std::initializer_list<int> held = {}) {
        for (int h : held) {
            host->platform->InjectKey(host->hwnd, h, true);
        }
        host->platform->InjectKey(host->hwnd, vk, true);
        host->Drain();
        host->platform->InjectKey(host->hwnd, vk, false);
        for (int h : held) {
            host->platform->InjectKey(host->hwnd, h, false);
        }
        host->Drain();
    }
    // Passing nullptr leaves no control focused, which the "without the focus" cases rely on.
    void Focus(MControl* c) { host->manager.SetFocusControl(c); }
};

struct KeyCase {
    const char* name;
    int vk;
    std::initializer_list<int> held;
    bool focused;
    // For sliders this is the progress, for the page strip the selected item and for the combo box
    // 1 when its list is open.
    int expected;  // the control's value afterwards
};

// Every case starts the slider at 50 of 100. An arrow moves it by 1 and a page by a tenth of the
// range, 10, so page up gives 60 and page down 40.
TEST_F(ControlKeys, SlidersStepWithTheArrowsPagesAndEndsOnlyWithTheFocus) {
    auto* slider = Add<MSlider>(7u, CRect(50, 100, 250, 130), TRUE, TRUE);
    slider->SetMaxProgress(100);
    auto* dpi = Add<DPISlider>(8u, CRect(50, 150, 350, 200), TRUE, TRUE);
    const KeyCase cases[] = {
        {"right", VK_RIGHT, {}, true, 51},
        {"up", VK_UP, {}, true, 51},
        {"left", VK_LEFT, {}, true, 49},
        {"down", VK_DOWN, {}, true, 49},
        {"page up: a tenth", VK_PRIOR, {}, true, 60},
        {"page down", VK_NEXT, {}, true, 40},
        {"home", VK_HOME, {}, true, 0},
        {"end", VK_END, {}, true, 100},
        {"a letter", 'A', {}, true, 50},
        {"ctrl+right", VK_RIGHT, {VK_CONTROL}, true, 50},
        {"without the focus", VK_RIGHT, {}, false, 50},
    };
    for (const KeyCase& k : cases) {
        SCOPED_TRACE(k.name);
        slider->SetProgress(50);
        Focus(k.focused ? slider : nullptr);
        host->notes.clear();
        Key(k.vk, k.held);
        EXPECT_EQ(slider->GetProgress(), k.expected);
        // A move is committed as a release on the track would commit it.
        EXPECT_EQ(Notes(NOTIFY_CLICKED).size(), k.expected != 50 ? 1u : 0u);
        EXPECT_EQ(host->manager.GetFocusControl(), k.focused ? slider : nullptr);

        // The DPI slider starts at the middle of its own range so a step has room in either
        // direction. Only the sign of the move is compared with the plain slider's, because its
        // step sizes differ.
        const int range = dpi->GetMaxProgress() - dpi->GetMinProgress();
        dpi->SetProgress(dpi->GetMinProgress() + range / 2);
        const int before = dpi->GetProgress();
        Focus(k.focused ? dpi : nullptr);
        Key(k.vk, k.held);
        const int moved = dpi->GetProgress() - before;
        // The same keys in the DPI scale's own steps (a tenth of its range for a page).
        EXPECT_EQ(moved > 0, k.expected > 50);
        EXPECT_EQ(moved < 0, k.expected < 50);
    }
}

// The strip has four items. Item 1 is disabled and item 2 hidden, so from item 0 a step forward
// reaches 3, and a step back wraps from 0 to 3.
TEST_F(ControlKeys, ThePageStripStepsOverUnusableItemsAndCtrlPagesWorkWithoutTheFocus) {
    auto* tabs = Add<MTabCtrl>(40u, CRect(10, 10, 400, 40), TRUE, TRUE);
    tabs->SetTabCtrlHeight(30);
    for (UINT i = 0; i < 4; ++i) {
        tabs->InsertItem(i + 1, L"Tab", nullptr, nullptr, 3, 80);
    }
    tabs->SetItemEnabled(1, FALSE);
    tabs->SetItemVisible(2, FALSE);
    const KeyCase cases[] = {
        {"right skips the disabled and the hidden item", VK_RIGHT, {}, true, 3},
        {"left wraps", VK_LEFT, {}, true, 3},
        {"down as right", VK_DOWN, {}, true, 3},
        {"a letter", 'A', {}, true, 0},
        {"an arrow without the focus", VK_RIGHT, {}, false, 0},
        {"ctrl+page down without the focus", VK_NEXT, {VK_CONTROL}, false, 3},
        {"ctrl+page up wraps", VK_PRIOR, {VK_CONTROL}, false, 3},
        {"ctrl+tab", VK_TAB, {VK_CONTROL}, false, 3},
        {"ctrl+shift+tab", VK_TAB, {VK_CONTROL, VK_SHIFT}, false, 3},
    };
    for (const KeyCase& k : cases) {
        SCOPED_TRACE(k.name);
        tabs->SetSelectItem(0);
        Focus(k.focused ? tabs : nullptr);
        host->notes.clear();
        Key(k.vk, k.held);
        EXPECT_EQ(tabs->GetSelectItem(), k.expected);
        // The owner hears the change as it hears a click on the item.
        const auto notes = Notes(NOTIFY_LBUTTONDOWN);
        // Cases that leave item 0 selected must send nothing. Any change sends exactly one
        // notification, and its wParam is the new index.
        ASSERT_EQ(notes.size(), k.expected != 0 ? 1u : 0u);
        if (!notes.empty()) {
            EXPECT_EQ(notes[0].wParam, static_cast<UINT>(k.expected));
        }
    }
    // Ctrl+Tab goes forward: from the last item it wraps to the first.
    tabs->SetSelectItem(3);
    // From item 3, Ctrl+Tab wraps forward to item 0, while the cases above went backward with
    // Ctrl+Shift+Tab.
    Key(VK_TAB, {VK_CONTROL});
    EXPECT_EQ(tabs->GetSelectItem(), 0);
}

// Each case opens or leaves closed the list of three items with item 1 selected. Escape afterwards
// must close it and keep item 1 without a click notification.
TEST_F(ControlKeys, AClosedComboBoxOpensOnItsKeysAndEscapeClosesItUnchanged) {
    // A solid picture as the drop-down's background.
    WriteSolid("popup.png", 20, 20, 0xFF101820);
    auto* combo = Add<MComboBox>(100u, CRect(40, 40, 180, 70), TRUE, TRUE);
    combo->SetBackImage(L"popup.png");
    for (int i = 0; i < 3; ++i) {
        combo->AddItem(L"Item", 10 * (i + 1));
    }
    combo->SetCurSel(1);
    const KeyCase cases[] = {
        {"space", VK_SPACE, {}, true, 1},
        {"enter", VK_RETURN, {}, true, 1},
        {"alt+down", VK_DOWN, {VK_MENU}, true, 1},
        {"down alone", VK_DOWN, {}, true, 0},
        {"a letter", 'A', {}, true, 0},
        {"space without the focus", VK_SPACE, {}, false, 0},
    };
    for (const KeyCase& k : cases) {
        SCOPED_TRACE(k.name);
        Focus(k.focused ? combo : nullptr);
        host->notes.clear();
        Key(k.vk, k.held);
        EXPECT_EQ(combo->IsDropDownOpen() ? 1 : 0, k.expected);
        Key(VK_ESCAPE);
        EXPECT_FALSE(combo->IsDropDownOpen());
        EXPECT_EQ(combo->GetCurSel(), 1);
        EXPECT_TRUE(Notes(NOTIFY_CLICKED).empty());
    }
    // Open from the keyboard, the list takes the arrows and Enter.
    Focus(combo);
    // Space opens the list, two Downs move its highlight and Enter commits it. The list closes,
    // the selection is no longer item 1 and exactly one click is sent.
    Key(VK_SPACE);
    Key(VK_DOWN);
    Key(VK_DOWN);
    Key(VK_RETURN);
    EXPECT_FALSE(combo->IsDropDownOpen());
    EXPECT_NE(combo->GetCurSel(), 1);
    EXPECT_EQ(Notes(NOTIFY_CLICKED).size(), 1u);
}

// Four rows, each case starting at row 1. Enter and Space choose the current row and notify as a
// click does; the arrows, Home and End only move it.
TEST_F(ControlKeys, AListMovesItsRowWithTheArrowsAndEnterChoosesItAsAClick) {
    auto* list = Add<DListBox>(50u, CRect(20, 20, 220, 200), TRUE);
    for (int i = 0; i < 4; ++i) {
        list->AddString(L"Row");
    }
    struct Case {
        const char* name;
        int vk;
        bool focused;
        int row;     // the current row afterwards, from row 1
        bool chose;  // notified 2 as a click on the row does
    };
    const Case cases[] = {
        {"down", VK_DOWN, true, 2, false},   {"up", VK_UP, true, 0, false},
        {"home", VK_HOME, true, 0, false},   {"end", VK_END, true, 3, false},
        {"enter", VK_RETURN, true, 1, true}, {"space", VK_SPACE, true, 1, true},
        {"a letter", 'A', true, 1, false},   {"down without the focus", VK_DOWN, false, 1, false},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        list->SetCurSel(1);
        Focus(k.focused ? list : nullptr);
        host->notes.clear();
        Key(k.vk);
        EXPECT_EQ(list->GetCurSel(), k.row);
        EXPECT_EQ(Notes(NOTIFY_CLICKED).size(), k.chose ? 1u : 0u);
    }
    // The ends hold: Down on the last row stays there.
    list->SetCurSel(3);
    Focus(list);
    Key(VK_DOWN);
    EXPECT_EQ(list->GetCurSel(), 3);
}

// A scrolling list of twenty rows of 20 pixels, five in view, as the keys see it.
struct ScrollingList {
    const char* name;
    MControl* control;
    std::function<int()> current;
    std::function<void(int)> select;
    bool hasRowMenu;  // the Menu key opens the row's menu (notification 9)
};

TEST_F(ControlKeys, KeysBringTheRowTheyMoveToIntoViewAndOpenARowsMenu) {
    constexpr int kRows = 20, kRowHeight = 20;
    // The box is 100 pixels high, so five rows of 20 are in view at once.
    const CRect box(20, 20, 220, 20 + 5 * kRowHeight);
    auto* dlist = Add<DListBox>(50u, box, TRUE);
    auto* macros = Add<MacroList>(51u, box, TRUE);
    auto* steps = Add<CRecordList>(52u, box, TRUE);
    dlist->SetItemHeight(kRowHeight);
    macros->SetItemHeight(kRowHeight);
    steps->SetItemHeight(kRowHeight);
    for (int i = 0; i < kRows; ++i) {
        dlist->AddString(L"Row");
        macros->AddString(L"Macro", i + 1, 0);
        steps->AddString(L"Step", RecordItem::kKeyDown, 65, i);
    }
    const ScrollingList lists[] = {
        {"text list", dlist, [&] { return dlist->GetCurSel(); },
         [&](int r) { dlist->SetCurSel(r); }, false},
        {"macro list", macros, [&] { return macros->GetCurSel(); },
         [&](int r) { macros->SetCurSel(r); }, true},
        {"step list", steps, [&] { return steps->GetCurSel(); },
         [&](int r) { steps->SetCurSel(r); }, true},
    };
    const struct Move {
        std::initializer_list<int> keys;
        int row;  // current and in view afterwards, from row 0 at the top
    } moves[] = {
        {{VK_END}, kRows - 1},
        {{VK_END, VK_HOME}, 0},
        {{VK_DOWN, VK_DOWN, VK_DOWN, VK_DOWN, VK_DOWN, VK_DOWN}, 6},
        {{VK_END, VK_UP, VK_UP, VK_UP, VK_UP, VK_UP, VK_UP}, kRows - 7},
    };
    for (const ScrollingList& list : lists) {
        // All three lists share one box. Only the list under test is left visible, so the others
        // cannot receive the keys.
        for (MControl* other : {static_cast<MControl*>(dlist), static_cast<MControl*>(macros),
                                static_cast<MControl*>(steps)}) {
            other->SetVisible(other == list.control);
        }
        for (const Move& m : moves) {
            SCOPED_TRACE(std::string(list.name) + " to row " + std::to_string(m.row));
            list.select(0);
            Focus(list.control);
            // Home first brings the list back to row 0 and to the top, so each move starts from a
            // known scroll offset.
            Key(VK_HOME);  // from the top, scrolled to it
            for (int vk : m.keys) {
                Key(vk);
            }
            EXPECT_EQ(list.current(), m.row);
            // The row is fully in view when its top is at or below the offset and its bottom
            // within offset plus 100. For row 6 that allows offsets from 40 through 120.
            const int offset = static_cast<MPanel*>(list.control)->GetScrollOffset().y;
            EXPECT_LE(offset, m.row * kRowHeight);
            EXPECT_GE(offset + box.Height(), (m.row + 1) * kRowHeight);
        }
        // The row's menu opens on the Menu key and on Shift+F10, never on F10 alone.
        const struct {
            int vk;
            std::initializer_list<int> held;
            bool opens;
        } menuKeys[] = {{VK_APPS, {}, true}, {VK_F1 + 9, {VK_SHIFT}, true}, {VK_F1 + 9, {}, false}};
        for (const auto& k : menuKeys) {
            host->notes.clear();
            Key(k.vk, k.held);
            // The plain text list has no row menu, so none of the three keys may send notification
            // 9 there.
            EXPECT_EQ(Notes(9).size(), list.hasRowMenu && k.opens ? 1u : 0u) << list.name;
        }
    }
}

}  // namespace
}  // namespace Quorl
