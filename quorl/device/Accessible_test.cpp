// The controls as assistive technology reads them: each family's role, name, states and value
// in the headless back end's record of the window's tree, and default actions asked for
// through it.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "quorl/controls/ControlsTestSupport.h"
#include "quorl/controls/button/CCheckButton.h"
#include "quorl/controls/button/CColorButton.h"
#include "quorl/controls/button/CRadioButton.h"
#include "quorl/controls/button/CSwitchButton.h"
#include "quorl/controls/button/MButton.h"
#include "quorl/controls/button/MButton3.h"
#include "quorl/controls/combo/CColorCombo.h"
#include "quorl/controls/combo/MComboBox.h"
#include "quorl/controls/container/MPanel.h"
#include "quorl/controls/edit/MEdit.h"
#include "quorl/controls/edit/MRichEdit.h"
#include "quorl/controls/edit/MSpinButton.h"
#include "quorl/controls/edit/NumberEdit.h"
#include "quorl/controls/list/MListBox.h"
#include "quorl/controls/slider/MLevelCtrl.h"
#include "quorl/controls/slider/MProgress.h"
#include "quorl/controls/slider/MSlider.h"
#include "quorl/controls/tab/MTabCtrl.h"
#include "quorl/controls/text/MText.h"
#include "quorl/core/Utf8.h"
#include "quorl/device/BatteryCtrl.h"
#include "quorl/device/CColorSelect.h"
#include "quorl/device/CRecordList.h"
#include "quorl/device/CirclePalette.h"
#include "quorl/device/ColorButtonEx.h"
#include "quorl/device/DPISlider.h"
#include "quorl/device/MPalette.h"
#include "quorl/device/MouseCtrl.h"
#include "quorl/device/PaletteBar.h"
#include "quorl/paint/AccessibleTree.h"

namespace Quorl {
namespace {

// Fixture helpers that read the headless platform's record of the host window's accessible tree.
// Every read first drains the host's queue, so requests made earlier in a test have landed before
// the snapshot is taken.
class AccessibleTest : public Testing::ControlSkinTest {
protected:
    // Draining before describing matters: setters and default actions only take effect when the
    // queue is served. A missing tree fails the test, but an empty node is still returned so the
    // caller's checks go on against empty values instead of crashing.
    AccessibleNode Tree() {
        host->Drain();
        auto tree = host->platform->DescribeAccessible(host->hwnd);
        EXPECT_TRUE(tree.has_value());
        return tree.value_or(AccessibleNode{});
    }
    // The key is {control, item}: item -1 names the control's own node, and 0 or more names one of
    // its item children, such as a tab or a list row. The node is returned by copy because the
    // tree it points into is local and gone on return.
    AccessibleNode NodeOf(const void* control, int item = -1) {
        const AccessibleNode tree = Tree();
        const AccessibleNode* node = FindAccessible(tree, {control, item});
        EXPECT_NE(node, nullptr) << "no node for the control";
        return node ? *node : AccessibleNode{};
    }
    // Unlike NodeOf, a missing node is not a failure here; this is how tests assert that a control
    // is left out of the tree.
    bool InTree(const void* control) {
        const AccessibleNode tree = Tree();
        return FindAccessible(tree, {control, -1}) != nullptr;
    }
};

// The states a visible, placed, enabled control that takes focus reports; the cases below add
// checkable, checked, expandable or editable bits on top of it.
constexpr std::uint32_t kOperable = kAccessibleEnabled | kAccessibleShowing | kAccessibleFocusable;

// Each case builds one control, reads its node and compares it with the case. The control is then
// removed, so the cases, which all share the same rect, never stand in the tree together.
TEST_F(AccessibleTest, EachFamilyGivesItsRoleNameStatesAndValue) {
    struct Case {
        const char* what;
        std::function<MControl*()> make;
        AccessibleRole role;
        std::wstring name;
        std::uint32_t states;  // all of these and no other bit of kChecked..kEditable
        std::optional<AccessibleValue> value;
    };
    const CRect r(10, 10, 110, 40);
    // The checkable families report kOperable plus kAccessibleCheckable, and the ones set on add
    // kAccessibleChecked.
    const std::uint32_t kToggle = kOperable | kAccessibleCheckable;
    const Case cases[] = {
        {"push button", [&] { return Add<MButton>(1u, r, L"Apply", TRUE, TRUE); },
         AccessibleRole::PushButton, L"Apply", kOperable, std::nullopt},
        {"check box, checked",
         [&] {
             auto* c = Add<CCheckButton>(2u, r, L"Enhance", TRUE, TRUE);
             c->SetCheck(TRUE);
             return c;
         },
         AccessibleRole::CheckBox, L"Enhance", kToggle | kAccessibleChecked, std::nullopt},
        {"radio button, clear", [&] { return Add<CRadioButton>(3u, r, L"500 Hz", TRUE, TRUE); },
         AccessibleRole::RadioButton, L"500 Hz", kToggle, std::nullopt},
        {"switch, on",
         [&] {
             // The switch's constructor takes no text, so its name comes from SetTitle.
             auto* c = Add<CSwitchButton>(4u, r, TRUE, TRUE);
             c->SetTitle(L"Lights");
             c->SetCheck(TRUE);
             return c;
         },
         AccessibleRole::Switch, L"Lights", kToggle | kAccessibleChecked, std::nullopt},
        {"modifier toggle",
         [&] {
             // The modifier toggle is given its name by SetTitle, and it is expected to read as a
             // toggle button that is not checked.
             auto* c = Add<MButton3>(5u, r, TRUE, TRUE);
             c->SetTitle(L"Ctrl");
             return c;
         },
         AccessibleRole::ToggleButton, L"Ctrl", kToggle, std::nullopt},
        {"grouped colour button is a radio",
         [&] {
             // A group name turns this colour button's reading from a button into a radio button
             // that carries its own checked state.
             auto* c = Add<ColorButtonEx>(6u, r, L"1000 Hz", TRUE, TRUE);
             c->SetGroupName(L"REPORTRATE");
             c->SetCheck(TRUE);
             return c;
         },
         AccessibleRole::RadioButton, L"1000 Hz", kToggle | kAccessibleChecked, std::nullopt},
        {"a level that shows its value is read by it",
         [&] {
             // In this group with its edit shown, the name is expected to be the value set, 1600,
             // not the constructor's text "400". The button reads as editable and not checked.
             auto* c = Add<ColorButtonEx>(14u, r, L"400", TRUE, TRUE);
             c->SetGroupName(L"MOUSE_DPICTRL");
             c->SetShowEdit(TRUE);
             c->SetValue(1600);
             return c;
         },
         AccessibleRole::RadioButton, L"1600", kToggle | kAccessibleEditable, std::nullopt},
        {"combo box named by its tooltip",
         [&] {
             // The combo has no title, so the tooltip is expected to be its name. Its selection
             // shows in neither name nor value.
             auto* c = Add<MComboBox>(7u, r, TRUE, TRUE);
             c->AddItem(L"1");
             c->AddItem(L"2");
             c->SetCurSel(1);
             c->SetTooltip(L"Levels in use");
             return c;
         },
         AccessibleRole::ComboBox, L"Levels in use", kOperable | kAccessibleExpandable,
         std::nullopt},
        {"slider with its range",
         [&] {
             // The value is read as current 7 within the range 1 to 20, in the order of the
             // AccessibleValue braces.
             auto* c = Add<MSlider>(8u, r, TRUE, TRUE);
             c->SetMinProgress(1);
             c->SetMaxProgress(20);
             c->SetProgress(7);
             c->SetTitle(L"Speed");
             return c;
         },
         AccessibleRole::Slider, L"Speed", kOperable, AccessibleValue{7, 1, 20}},
        {"DPI scale counts steps",
         [&] {
             // Left unset, the DPI scale is expected to read as step 1 of 1 to 120.
             auto* c = Add<DPISlider>(9u, r, TRUE, TRUE);
             c->SetTooltip(L"DPI");
             return c;
         },
         AccessibleRole::Slider, L"DPI", kOperable, AccessibleValue{1, 1, 120}},
        {"text is a label", [&] { return Add<MText>(10u, r, L"Report rate", TRUE); },
         AccessibleRole::Label, L"Report rate", kAccessibleEnabled | kAccessibleShowing,
         std::nullopt},
        {"edit named by its hint", [&] { return Add<MEdit>(11u, r, L"Profile name", TRUE, TRUE); },
         AccessibleRole::TextEntry, L"Profile name", kOperable | kAccessibleEditable, std::nullopt},
        {"disabled button keeps its name, loses enabled and focusable",
         [&] { return Add<MButton>(12u, r, L"Reset", TRUE, FALSE); }, AccessibleRole::PushButton,
         L"Reset", kAccessibleShowing, std::nullopt},
        {"battery gauge shows its level",
         [&] {
             // Level 60 is expected back as the value 60 out of 0 to 100. The gauge is an image
             // that does not take focus.
             auto* c = Add<BatteryCtrl>(13u, r, TRUE, TRUE);
             c->SetBatteryInfo(60, 0);
             c->SetTooltip(L"Battery");
             return c;
         },
         AccessibleRole::Image, L"Battery", kAccessibleEnabled | kAccessibleShowing,
         AccessibleValue{60, 0, 100}},
        {"progress bar with its share done",
         [&] {
             // With no range set, the progress bar is expected to read as 40 out of 0 to 100.
             auto* c = Add<MProgress>(15u, r, TRUE, TRUE);
             c->SetProgress(40);
             c->SetTitle(L"Updating");
             return c;
         },
         AccessibleRole::ProgressBar, L"Updating", kAccessibleEnabled | kAccessibleShowing,
         AccessibleValue{40, 0, 100}},
        {"level bars are a slider of their range",
         [&] {
             // Level 3 is expected to read within 0 to 15, as a slider that takes focus.
             auto* c = Add<MLevelCtrl>(16u, r, TRUE, TRUE);
             c->SetLevelValue(3);
             c->SetTooltip(L"Sensitivity");
             return c;
         },
         AccessibleRole::Slider, L"Sensitivity", kOperable, AccessibleValue{3, 0, 15}},
        {"spin field with its value and range",
         [&] {
             // With no range set, the spin field is expected to read as 5 within 1 to 100.
             auto* c = Add<MSpinButton>(17u, r, TRUE, TRUE);
             c->SetCurValue(5);
             c->SetTooltip(L"Repeats");
             return c;
         },
         AccessibleRole::SpinButton, L"Repeats", kOperable | kAccessibleEditable,
         AccessibleValue{5, 1, 100}},
        {"rich edit named by its tooltip, its text not its name",
         [&] {
             // The constructor's string is the rich edit's text; the tooltip, not that text,
             // becomes its name.
             auto* c = Add<MRichEdit>(18u, r, L"line one", TRUE, TRUE);
             c->SetTooltip(L"Notes");
             return c;
         },
         AccessibleRole::TextEntry, L"Notes", kOperable | kAccessibleEditable, std::nullopt},
        {"read-only rich edit is not editable",
         [&] {
             // Read-only removes only the editable bit; the field still takes focus, so the
             // expected states are plain kOperable.
             auto* c = Add<MRichEdit>(19u, r, L"", TRUE, TRUE);
             c->SetReadOnly(TRUE);
             c->SetTooltip(L"Log");
             return c;
         },
         AccessibleRole::TextEntry, L"Log", kOperable, std::nullopt},
        {"colour combo face is a button that expands while its palette is open",
         [&] {
             // With its palette open, the colour combo face reports both expandable and expanded.
             auto* c = Add<CColorCombo>(20u, r, TRUE, TRUE);
             c->SetTooltip(L"Colour");
             c->SetIsOpen(TRUE);
             return c;
         },
         AccessibleRole::PushButton, L"Colour",
         kOperable | kAccessibleExpandable | kAccessibleExpanded, std::nullopt},
        {"HSL picker read along its hue",
         [&] {
             // The picker gets a larger rect of its own; untouched, it is expected to read as 180
             // within 0 to 360.
             auto* c = Add<MPalette>(21u, CRect(10, 10, 310, 200), TRUE);
             c->SetTooltip(L"Palette");
             return c;
         },
         AccessibleRole::Slider, L"Palette", kOperable, AccessibleValue{180, 0, 360}},
        {"colour ring read around its hues, from red",
         [&] {
             // The ring's range ends at 359, and untouched it is expected to read 0.
             auto* c = Add<CirclePalette>(22u, r, TRUE, TRUE);
             c->SetTooltip(L"Ring");
             return c;
         },
         AccessibleRole::Slider, L"Ring", kOperable, AccessibleValue{0, 0, 359}},
        {"preset swatches are a named group",
         [&] {
             // The swatch group is a named panel that is not itself focusable.
             auto* c = Add<CColorSelect>(23u, r, TRUE);
             c->SetTooltip(L"Presets");
             return c;
         },
         AccessibleRole::Panel, L"Presets", kAccessibleEnabled | kAccessibleShowing, std::nullopt},
    };
    // Only these bits are compared. kAccessibleSelected and any other bit stay outside the mask,
    // so they can vary without failing a case.
    constexpr std::uint32_t kAll = kAccessibleEnabled | kAccessibleShowing | kAccessibleFocusable |
                                   kAccessibleFocused | kAccessibleCheckable | kAccessibleChecked |
                                   kAccessibleExpandable | kAccessibleExpanded |
                                   kAccessibleEditable;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The control is made only now, inside the loop, so each case starts from a host without
        // the earlier cases' controls.
        MControl* control = c.make();
        const AccessibleNode node = NodeOf(control);
        EXPECT_EQ(AccessibleRoleName(node.info.role), std::wstring(AccessibleRoleName(c.role)));
        EXPECT_EQ(node.info.name, c.name);
        EXPECT_EQ(node.info.states & kAll, c.states);
        EXPECT_EQ(node.info.value, c.value);
        // The node's rect must match the control's own rect exactly.
        EXPECT_EQ(node.info.rect, control->GetRect());
        host->manager.RemoveControl(control);
    }
}

// Three controls show the name order: a title wins over a label, a label wins over a tooltip, and
// a tooltip that is not the name becomes the description.
TEST_F(AccessibleTest, ANameComesFromTheTitleElseTheLabelElseTheTooltip) {
    // The label is found by its id, 20u, through SetLabelledBy; it has no link to the combo
    // otherwise.
    Add<MText>(20u, CRect(0, 0, 90, 20), L"Polling rate", TRUE);
    auto* labelled = Add<MComboBox>(21u, CRect(100, 0, 200, 20), TRUE, TRUE);
    // The combo has no title, so the label's text is expected as its name, and its tooltip moves
    // to the description.
    labelled->SetLabelledBy(20u);
    labelled->SetTooltip(L"Choose how often the mouse reports");
    auto* titled = Add<MButton>(22u, CRect(0, 30, 90, 50), L"Apply", TRUE, TRUE);
    titled->SetTooltip(L"Send the levels");
    // An empty title lets the tooltip become the name, which leaves the description empty.
    auto* tipped = Add<MButton>(23u, CRect(100, 30, 200, 50), L"", TRUE, TRUE);
    tipped->SetTooltip(L"Help");

    // One snapshot serves all three lookups, since the node pointers stay valid only while this
    // tree lives.
    const AccessibleNode tree = Tree();
    struct Expect {
        const MControl* control;
        std::wstring name, description;
    };
    for (const Expect& e :
         {Expect{labelled, L"Polling rate", L"Choose how often the mouse reports"},
          Expect{titled, L"Apply", L"Send the levels"}, Expect{tipped, L"Help", L""}}) {
        const AccessibleNode* node = FindAccessible(tree, {e.control, -1});
        ASSERT_NE(node, nullptr);
        EXPECT_EQ(node->info.name, e.name);
        EXPECT_EQ(node->info.description, e.description);
    }
    // The label's text changes with the language: the name follows at the next look.
    static_cast<MText*>(host->manager.GetControl(20u))->SetTitle(L"Частота опроса");
    EXPECT_EQ(NodeOf(labelled).info.name, L"Частота опроса");
}

TEST_F(AccessibleTest, HiddenControlsAreLeftOutAndADisabledPanelDisablesItsChildren) {
    auto* panel = Add<MPanel>(30u, CRect(0, 0, 300, 200), TRUE);
    // The button is added through the panel, not Add, so the panel is its parent and passes its
    // enabled and visible state down to it.
    auto* inside = static_cast<MButton*>(
        panel->AddControl(new MButton(panel, 31u, CRect(10, 10, 60, 30), L"Inside", TRUE, TRUE)));
    auto* hidden = Add<MButton>(32u, CRect(0, 210, 50, 230), L"Hidden", FALSE, TRUE);
    // An empty rect keeps the control in the tree but without showing or focusable.
    auto* unplaced = Add<MButton>(33u, CRect(), L"Unplaced", TRUE, TRUE);

    EXPECT_FALSE(InTree(hidden));
    EXPECT_EQ(NodeOf(unplaced).info.states & (kAccessibleShowing | kAccessibleFocusable), 0u)
        << "there, but not seen before it has a place";
    // Only the panel is absent; its child is still expected with all of kOperable.
    EXPECT_FALSE(InTree(panel)) << "a plain container stands aside for its children";
    EXPECT_EQ(NodeOf(inside).info.states & kOperable, kOperable);

    // Only the panel is disabled. The child's own enabled flag is untouched, yet it loses enabled
    // and focusable.
    panel->SetEnabled(FALSE);
    EXPECT_EQ(NodeOf(inside).info.states & (kAccessibleEnabled | kAccessibleFocusable), 0u);
    // Hiding the parent drops the child from the tree altogether.
    panel->SetVisible(FALSE);
    EXPECT_FALSE(InTree(inside));
}

TEST_F(AccessibleTest, TheFocusedControlIsMarkedAndItsMoveReported) {
    auto* a = Add<MButton>(40u, CRect(0, 0, 50, 20), L"A", TRUE, TRUE);
    auto* b = Add<MButton>(41u, CRect(60, 0, 110, 20), L"B", TRUE, TRUE);
    // Focus is moved twice, so the platform's log of focus moves should end with a and then b, in
    // that order.
    host->manager.SetFocusControl(a);
    host->manager.SetFocusControl(b);

    EXPECT_EQ(NodeOf(a).info.states & kAccessibleFocused, 0u);
    EXPECT_NE(NodeOf(b).info.states & kAccessibleFocused, 0u);
    // Only the last two entries are checked, since the log may hold earlier moves from setting up.
    const auto& moves = host->platform->GetAccessibleFocus();
    ASSERT_GE(moves.size(), 2u);
    EXPECT_EQ(moves[moves.size() - 2], (AccessibleKey{a, -1}));
    EXPECT_EQ(moves.back(), (AccessibleKey{b, -1}));
}

TEST_F(AccessibleTest, ItemsOfStripsListsCombosAndTheButtonMapAreNodesOfTheirOwn) {
    auto* tabs = Add<MTabCtrl>(50u, CRect(0, 0, 300, 40), TRUE, TRUE);
    tabs->SetTabCtrlHeight(30);
    // The tabs are inserted with ids 1 and 2, but their nodes are keyed by position, 0 and 1.
    tabs->InsertItem(1, L"Home", nullptr, nullptr, 3, 100);
    tabs->InsertItem(2, L"DPI", nullptr, nullptr, 3, 100);
    // Position 1, "DPI", is selected, so it alone of the two tabs should carry
    // kAccessibleSelected.
    tabs->SetSelectItem(1);
    auto* list = Add<MListBox>(51u, CRect(0, 50, 200, 150), TRUE);
    list->AddString(L"Macro 1");
    list->AddString(L"Macro 2");
    list->SetCurSel(0);
    auto* map = Add<MouseCtrl>(52u, CRect(0, 160, 400, 300), TRUE);
    map->AddItem(L"Left button", 1, 1, {300, 200}, {40, 200});
    Paint();  // the map places its labels when drawn

    const AccessibleNode tree = Tree();
    struct Expect {
        const void* control;
        int item;
        AccessibleRole role;
        std::wstring name;
        bool selected;
    };
    for (const Expect& e : {Expect{tabs, 0, AccessibleRole::PageTab, L"Home", false},
                            Expect{tabs, 1, AccessibleRole::PageTab, L"DPI", true},
                            Expect{list, 0, AccessibleRole::ListItem, L"Macro 1", true},
                            Expect{list, 1, AccessibleRole::ListItem, L"Macro 2", false},
                            Expect{map, 0, AccessibleRole::PushButton, L"Left button", false}}) {
        // SCOPED_TRACE takes a narrow string, so the wide item name is converted to UTF-8 for the
        // trace.
        SCOPED_TRACE(WideToUtf8(e.name));
        const AccessibleNode* node = FindAccessible(tree, {e.control, e.item});
        ASSERT_NE(node, nullptr);
        EXPECT_EQ(node->info.role, e.role);
        EXPECT_EQ(node->info.name, e.name);
        EXPECT_EQ((node->info.states & kAccessibleSelected) != 0, e.selected);
        EXPECT_NE(node->info.states & kAccessibleFocusable, 0u) << "a person operates it";
        // A non-empty rect depends on layout: the tab strip's height is set and the map has been
        // painted.
        EXPECT_FALSE(node->info.rect.IsRectEmpty());
    }
}

TEST_F(AccessibleTest, ADefaultActionActsAsAClickOnceTheWindowServesItsQueue) {
    auto* slow = Add<CRadioButton>(60u, CRect(0, 0, 90, 30), L"125 Hz", TRUE, TRUE);
    auto* fast = Add<CRadioButton>(61u, CRect(100, 0, 190, 30), L"1000 Hz", TRUE, TRUE);
    slow->SetCheck(TRUE);
    auto* tabs = Add<MTabCtrl>(62u, CRect(0, 40, 300, 80), TRUE, TRUE);
    tabs->SetTabCtrlHeight(30);
    tabs->InsertItem(1, L"Home", nullptr, nullptr, 3, 100);
    tabs->InsertItem(2, L"DPI", nullptr, nullptr, 3, 100);
    tabs->SetSelectItem(0);
    Paint();

    // The request is accepted at once, but the click itself is only queued; it runs when the host
    // drains.
    ASSERT_TRUE(host->platform->DoAccessibleAction(host->hwnd, {fast, -1}));
    EXPECT_FALSE(fast->GetCheck()) << "nothing happens inside the caller's request";
    host->Drain();
    EXPECT_TRUE(fast->GetCheck());
    // Neither radio was given a group name, yet checking fast is expected to clear slow, as a
    // click would.
    EXPECT_FALSE(slow->GetCheck()) << "the group's other radio clears as on a click";
    EXPECT_FALSE(Notes(NOTIFY_CLICKED).empty());

    // Item 1 of the tab strip is its second tab, so the action is expected to select it.
    ASSERT_TRUE(host->platform->DoAccessibleAction(host->hwnd, {tabs, 1}));
    host->Drain();
    EXPECT_EQ(tabs->GetSelectItem(), 1);

    // A control gone before its turn: the action is dropped.
    ASSERT_TRUE(host->platform->DoAccessibleAction(host->hwnd, {slow, -1}));
    // The removal lands between the request and the drain, so the queued click must find its
    // control gone and do nothing.
    host->manager.RemoveControl(slow);
    host->Drain();
    // The pointer now only serves as a key; a fresh request for a control that is no longer there
    // is refused at once.
    EXPECT_FALSE(host->platform->DoAccessibleAction(host->hwnd, {slow, -1}));
}

// What assistive technology changes arrives as a person's drag, typing or click would: the
// control's own notifications in order, the state after, and nothing at all when refused.
TEST_F(AccessibleTest, SettersActAsAPersonWouldAndRefuseWhatAPersonCannot) {
    using Ask = std::function<bool(AccessibleSource&, const MControl*)>;
    // These factories bind the argument now and apply it later, so a case can hold its request
    // before its control exists.
    auto value = [](double v) {
        return [v](AccessibleSource& s, const MControl* c) {
            return s.SetAccessibleValue({c, -1}, v);
        };
    };
    auto text = [](std::wstring t) {
        return [t](AccessibleSource& s, const MControl* c) {
            return s.SetAccessibleText({c, -1}, t);
        };
    };
    // The item index picks a child of the control; on chooses the item and off lets it go.
    auto select = [](int item, bool on) {
        return [item, on](AccessibleSource& s, const MControl* c) {
            return s.SelectAccessible({c, item}, on);
        };
    };
    // The range 1 to 20 and the start of 7 are what the clamping, rounding and no-change cases
    // expect.
    auto slider = [&](UINT id, BOOL enabled) {
        auto* c = Add<MSlider>(id, CRect(10, 10, 210, 40), TRUE, enabled);
        c->SetMinProgress(1);
        c->SetMaxProgress(20);
        c->SetProgress(7);
        return c;
    };
    // The field shows the given text and takes numbers from 0 to 20, so 25 is clamped to 20.
    auto field = [&](UINT id, const wchar_t* shown) {
        auto* c = Add<NumberEdit>(id, CRect(10, 10, 130, 40), TRUE);
        c->SetRange(0, 20);
        c->SetTitle(shown);
        return c;
    };
    auto edit = [&](UINT id, const wchar_t* shown) {
        auto* c = Add<MEdit>(id, CRect(10, 10, 210, 40), L"Name", TRUE, TRUE);
        c->SetTitle(shown);
        return c;
    };
    auto combo = [&](UINT id) {
        auto* c = Add<MComboBox>(id, CRect(10, 10, 210, 40), TRUE, TRUE);
        for (const wchar_t* rate : {L"125 Hz", L"500 Hz", L"1000 Hz"}) {
            c->AddItem(rate);
        }
        c->SetCurSel(0);
        return c;
    };
    // Built the same way as in the first test: this level reads as its value and takes digits in
    // place.
    auto level = [&](UINT id) {
        auto* c = Add<ColorButtonEx>(id, CRect(10, 10, 110, 40), L"", TRUE, TRUE);
        c->SetGroupName(L"MOUSE_DPICTRL");
        c->SetShowEdit(TRUE);
        c->SetValue(1600);
        return c;
    };
    auto ring = [&](UINT id, BOOL enabled) {
        return Add<CirclePalette>(id, CRect(10, 10, 250, 250), TRUE, enabled);
    };
    // Thirty rows, most of them below the list's bottom until it scrolls.
    auto textList = [&](UINT id) {
        auto* c = Add<MListBox>(id, CRect(10, 10, 210, 110), TRUE);
        for (int i = 0; i < 30; ++i) {
            c->AddString((L"Macro " + std::to_wstring(i)).c_str());
        }
        return c;
    };
    // Thirty steps alternate key down and key up by the parity of i.
    auto steps = [&](UINT id) {
        auto* c = Add<CRecordList>(id, CRect(10, 10, 310, 110), TRUE);
        for (int i = 0; i < 30; ++i) {
            c->AddString(L"A", i % 2 ? RecordItem::kKeyUp : RecordItem::kKeyDown, 65, i / 2 + 1);
        }
        return c;
    };
    struct Case {
        const char* what;
        std::function<MControl*(UINT)> make;
        Ask ask;
        bool accepted;
        std::vector<UINT> codes;  // the control's notifications, in order
        std::optional<double> value;
        std::optional<std::wstring> text;
        int selected = -1;  // the item chosen after, where the control has items
    };
    // These are the expected notification orders: a drag gives position then click, a text change
    // gives changed then end, and a value left unchanged gives only the end.
    const std::vector<UINT> moved{NOTIFY_POSITION, NOTIFY_CLICKED};
    const std::vector<UINT> typed{NOTIFY_EDITCHANGED, NOTIFY_EDITEND};
    const std::vector<UINT> left{NOTIFY_EDITEND};
    // Worked clamps and roundings: 12.4 becomes 12, 99 becomes 20, -3 becomes 1, and 7, already
    // the value, moves nothing. The DPI scale at 500 gives 120, the level bars at 40 give 15, the
    // spin field at 0 gives 1, and the ring at 400 gives 359. Each refusal must leave the value as
    // it was and raise no notification.
    const Case cases[] = {
        {"slider to the nearest value", [&](UINT id) { return slider(id, TRUE); }, value(12.4),
         true, moved, 12.0},
        {"slider clamped to its maximum", [&](UINT id) { return slider(id, TRUE); }, value(99),
         true, moved, 20.0},
        {"slider clamped to its minimum", [&](UINT id) { return slider(id, TRUE); }, value(-3),
         true, moved, 1.0},
        {"slider at its value already moves nothing",
         [&](UINT id) { return slider(id, TRUE); },
         value(7),
         true,
         {},
         7.0},
        {"disabled slider refuses",
         [&](UINT id) { return slider(id, FALSE); },
         value(12),
         false,
         {},
         7.0},
        {"DPI scale in steps, clamped",
         [&](UINT id) { return Add<DPISlider>(id, CRect(10, 10, 390, 60), TRUE, TRUE); },
         value(500), true, moved, 120.0},
        {"hue strip, as a release on it",
         [&](UINT id) { return Add<PaletteBar>(id, CRect(10, 10, 370, 40), TRUE); },
         value(90),
         true,
         {NOTIFY_CLICKED},
         90.0},
        {"number field's value clamped as typing is", [&](UINT id) { return field(id, L"8"); },
         value(25), true, typed, 20.0, L"20"},
        {"number field's text", [&](UINT id) { return field(id, L"8"); }, text(L"7"), true, typed,
         7.0, L"7"},
        {"number field left at its value only ends the typing",
         [&](UINT id) { return field(id, L"8"); }, text(L"8"), true, left, 8.0, L"8"},
        {"number field refuses what is no number",
         [&](UINT id) { return field(id, L"8"); },
         text(L"7a"),
         false,
         {},
         8.0,
         L"8"},
        {"text field", [&](UINT id) { return edit(id, L"Macro 1"); }, text(L"Сдвиг"), true, typed,
         std::nullopt, L"Сдвиг"},
        {"text field cut at its limit",
         [&](UINT id) {
             auto* c = edit(id, L"");
             // With a limit of 4, the 7-letter "Profile" is cut to "Prof" and still accepted.
             c->SetLimitText(4);
             return c;
         },
         text(L"Profile"), true, typed, std::nullopt, L"Prof"},
        {"read-only text field refuses",
         [&](UINT id) {
             auto* c = edit(id, L"fixed");
             c->SetReadOnly(TRUE);
             return c;
         },
         text(L"other"),
         false,
         {},
         std::nullopt,
         L"fixed"},
        {"digits-only text field refuses letters",
         [&](UINT id) {
             auto* c = edit(id, L"12");
             c->SetNumberOnly(TRUE);
             return c;
         },
         text(L"1x"),
         false,
         {},
         std::nullopt,
         L"12"},
        {"text inserted into what the field holds", [&](UINT id) { return edit(id, L"Macro"); },
         [](AccessibleSource& s, const MControl* c) {
             // Position 5 is the end of "Macro", so " 2" is appended, giving "Macro 2".
             return s.InsertAccessibleText({c, -1}, 5, L" 2");
         },
         true, typed, std::nullopt, L"Macro 2"},
        {"text deleted from what the field holds", [&](UINT id) { return edit(id, L"Macro 12"); },
         [](AccessibleSource& s, const MControl* c) {
             // The deletion's end is exclusive: it removes positions 5 and 6, " 1", from "Macro
             // 12", leaving "Macro2".
             return s.DeleteAccessibleText({c, -1}, 5, 7);
         },
         true, typed, std::nullopt, L"Macro2"},
        {"combo item chosen as a click on its row",
         [&](UINT id) { return combo(id); },
         select(2, true),
         true,
         {NOTIFY_CLICKED},
         std::nullopt,
         L"1000 Hz",
         2},
        {"a single choice cannot be let go",
         [&](UINT id) { return combo(id); },
         select(0, false),
         false,
         {},
         std::nullopt,
         L"125 Hz",
         0},
        {"no such item",
         [&](UINT id) { return combo(id); },
         select(3, true),
         false,
         {},
         std::nullopt,
         L"125 Hz",
         0},
        {"a list row out of sight comes into view and is chosen",
         [&](UINT id) { return textList(id); },
         select(27, true),
         true,
         {NOTIFY_LBUTTONDOWN, NOTIFY_CLICKED},
         std::nullopt,
         std::nullopt,
         27},
        {"a step out of sight comes into view and is chosen, as pressed and released",
         [&](UINT id) { return steps(id); },
         select(28, true),
         true,
         {1, NOTIFY_CLICKED},
         std::nullopt,
         std::nullopt,
         28},
        {"level bars, as a release on the bar",
         [&](UINT id) { return Add<MLevelCtrl>(id, CRect(10, 10, 310, 40), TRUE, TRUE); },
         value(40),
         true,
         {NOTIFY_CLICKED},
         15.0},
        {"spin field clamped, as typed",
         [&](UINT id) { return Add<MSpinButton>(id, CRect(10, 10, 110, 40), TRUE, TRUE); },
         value(0),
         true,
         {NOTIFY_SPIN},
         1.0,
         L"1"},
        {"spin field's text within its length",
         [&](UINT id) { return Add<MSpinButton>(id, CRect(10, 10, 110, 40), TRUE, TRUE); },
         text(L"42"),
         true,
         {NOTIFY_SPIN},
         42.0,
         L"42"},
        {"spin field refuses more digits than it takes",
         [&](UINT id) { return Add<MSpinButton>(id, CRect(10, 10, 110, 40), TRUE, TRUE); },
         text(L"1000"),
         false,
         {},
         0.0,
         L"0"},
        {"HSL picker's hue, as a press",
         [&](UINT id) { return Add<MPalette>(id, CRect(10, 10, 310, 200), TRUE); },
         value(30),
         true,
         {NOTIFY_COLOR},
         30.0},
        {"colour ring, as a press on the ring at that angle",
         [&](UINT id) { return ring(id, TRUE); },
         value(120),
         true,
         {NOTIFY_COLOR},
         120.0},
        {"colour ring clamped to its last degree",
         [&](UINT id) { return ring(id, TRUE); },
         value(400),
         true,
         {NOTIFY_COLOR},
         359.0},
        {"disabled colour ring refuses",
         [&](UINT id) { return ring(id, FALSE); },
         value(120),
         false,
         {},
         0.0},
        {"rich edit's text, as typed and left",
         [&](UINT id) { return Add<MRichEdit>(id, CRect(10, 10, 310, 90), L"", TRUE, TRUE); },
         text(L"a\nb"), true, typed, std::nullopt, L"a\nb"},
        {"a DPI level's number, as typed in place and left", [&](UINT id) { return level(id); },
         text(L"2400"), true, left, std::nullopt, L"2400"},
        {"a DPI level takes no more digits than its edit window",
         [&](UINT id) { return level(id); },
         text(L"240000"),
         false,
         {},
         std::nullopt,
         L"1600"},
        {"a label has no value to set",
         [&](UINT id) { return Add<MText>(id, CRect(10, 10, 210, 40), L"Speed", TRUE); },
         value(3),
         false,
         {}},
    };
    // The pre-increment gives the first control id 101, and the note filter below compares against
    // the same value of id.
    UINT id = 100;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MControl* control = c.make(++id);
        // Draining and clearing here keep the notes caused by building the control out of the
        // comparison.
        host->Drain();
        host->notes.clear();
        AccessibleSource* source = host->platform->AccessibleSourceOf(host->hwnd);
        ASSERT_NE(source, nullptr);
        EXPECT_EQ(c.ask(*source, control), c.accepted);
        // A setter must only queue its work; any notification before the drain fails the case.
        EXPECT_TRUE(host->notes.empty()) << "nothing happens inside the caller's request";
        host->Drain();
        std::vector<UINT> codes;
        // The notes are filtered by id, so only this control's own notifications are compared, in
        // order.
        for (const auto& note : host->notes) {
            if (note.id == id) {
                codes.push_back(note.code);
            }
        }
        EXPECT_EQ(codes, c.codes);
        const AccessibleNode node = NodeOf(control);
        // The value is checked only where a case names one. The text is always compared, so cases
        // without text expect the node to report none.
        if (c.value) {
            ASSERT_TRUE(node.info.value.has_value());
            EXPECT_EQ(node.info.value->current, *c.value);
        }
        EXPECT_EQ(node.info.text, c.text) << WideToUtf8(node.info.text.value_or(L"(none)"));
        // A selected value of -1 means no child may be selected; otherwise exactly the child at
        // that index must be.
        for (size_t i = 0; i < node.children.size(); ++i) {
            EXPECT_EQ((node.children[i].info.states & kAccessibleSelected) != 0,
                      static_cast<int>(i) == c.selected)
                << "item " << i;
        }
        host->manager.RemoveControl(control);
    }
}

// A setter is accepted while its control is enabled, then dropped because the control is disabled
// before the queue is served. A control inside a disabled panel is refused up front.
TEST_F(AccessibleTest, ASetterWaitingWhileTheControlIsDisabledIsDropped) {
    auto* speed = Add<MSlider>(70u, CRect(10, 10, 210, 40), TRUE, TRUE);
    speed->SetMaxProgress(20);
    auto* panel = Add<MPanel>(71u, CRect(0, 50, 300, 200), TRUE);
    auto* name = static_cast<MEdit*>(
        panel->AddControl(new MEdit(panel, 72u, CRect(10, 60, 200, 90), L"Name", TRUE, TRUE)));
    AccessibleSource* source = host->platform->AccessibleSourceOf(host->hwnd);
    ASSERT_NE(source, nullptr);

    // Accepted now, the move to 9 is only queued; disabling the slider before the drain must
    // cancel it.
    ASSERT_TRUE(source->SetAccessibleValue({speed, -1}, 9));
    speed->SetEnabled(FALSE);
    panel->SetEnabled(FALSE);
    // The edit's own enabled flag is still set; its disabled parent panel is what is expected to
    // refuse the request.
    EXPECT_FALSE(source->SetAccessibleText({name, -1}, L"x")) << "its panel is disabled";
    host->Drain();
    // The progress was never set, so it must still be 0 and not the queued 9.
    EXPECT_EQ(speed->GetProgress(), 0);
    EXPECT_TRUE(Notes(NOTIFY_POSITION).empty());
    EXPECT_EQ(name->GetTitle(), L"");
}

}  // namespace
}  // namespace Quorl
