// The general list: its notifications, and the look-ups and swaps both lists share.
#include <gtest/gtest.h>

#include "quorl/controls/ControlsTestSupport.h"
#include "quorl/controls/list/MListBox.h"
#include "quorl/core/ControlRegistry.h"
#include "quorl/platform/HeadlessEdit.h"

namespace Quorl {
namespace {

// Five rows in which "Green" and data 20 appear twice, so the look-ups show that the first match,
// row 1, wins over row 3.
class MListTest : public Testing::ControlSkinTest {
protected:
    MListBox* MakeList() {
        auto* list = Add<MListBox>(40u, CRect(20, 20, 220, 200), TRUE);
        const wchar_t* rows[] = {L"Red", L"Green", L"Blue", L"Green", L"Красный"};
        LONG data[] = {10, 20, 30, 20, 50};
        for (int i = 0; i < 5; ++i) {
            list->AddString(rows[i], data[i], 0);
        }
        return list;
    }
    // Flattens the host's recorded notifications to (code, wParam) pairs, so a whole sequence
    // compares in one expectation.
    std::vector<std::pair<UINT, UINT>> Codes() const {  // code, wParam
        std::vector<std::pair<UINT, UINT>> out;
        for (const auto& n : host->notes) {
            out.emplace_back(n.code, n.wParam);
        }
        return out;
    }
};

TEST_F(MListTest, FindStringFindItemDataAndSwapItem) {
    MListBox* list = MakeList();
    struct Find {
        const wchar_t* text;
        int row;
    };
    // Matching is exact and case-sensitive, so "green" misses. The empty and null texts both
    // search for "" and find no row, since no row is empty.
    for (const Find f : {Find{L"Green", 1}, Find{L"Blue", 2}, Find{L"Красный", 4},
                         Find{L"green", -1}, Find{L"", -1}, Find{nullptr, -1}}) {
        EXPECT_EQ(list->FindString(f.text), f.row) << (f.text ? CString(f.text).ToUtf8() : "null");
    }
    struct FindData {
        LONG data;
        int row;
    };
    for (const FindData f : {FindData{10, 0}, FindData{20, 1}, FindData{50, 4}, FindData{0, -1}}) {
        EXPECT_EQ(list->FindItemData(f.data), f.row) << f.data;
    }
    struct Swap {
        int a, b;
        BOOL result;
    };
    // Swapping 0 with 4 exchanges whole items, and a row swapped with itself succeeds. Any row
    // outside 0…4 fails.
    for (const Swap s : {Swap{0, 4, 1}, Swap{2, 2, 1}, Swap{-1, 0, 0}, Swap{0, 5, 0}}) {
        EXPECT_EQ(list->SwapItem(s.a, s.b), s.result) << s.a << "," << s.b;
    }
    // Row 0 now holds the former row 4, with its text and data together, and the look-ups follow
    // the moved items.
    EXPECT_EQ(list->GetItemText(0), CString(L"Красный"));
    EXPECT_EQ(list->GetItemData(0), 50);
    EXPECT_EQ(list->GetItemText(4), CString(L"Red"));
    EXPECT_EQ(list->FindString(L"Red"), 4);
    EXPECT_EQ(list->FindItemData(10), 4);
}

TEST_F(MListTest, PressReleaseRightReleaseAndEditNotify) {
    MListBox* list = MakeList();
    list->EnableShowEdit(TRUE);
    // The middle of row 2: top 20 plus two rows of 30 plus half a row gives a y of 95.
    const CPoint third(60, 20 + 2 * 30 + 15);
    Press(third.x, third.y);
    Release(third.x, third.y);
    MoveTo(third.x, third.y);
    host->platform->InjectButton(host->hwnd, WM_RBUTTONDOWN, POINT{third.x, third.y}, MK_RBUTTON);
    host->platform->InjectButton(host->hwnd, WM_RBUTTONUP, POINT{third.x, third.y});
    host->Drain();
    using P = std::pair<UINT, UINT>;
    // The right press opens the editor (EDITBEGIN with wParam 0). The right release then reports
    // the current row, 2, which the presses selected.
    EXPECT_EQ(Codes(), (std::vector<P>{P{NOTIFY_LBUTTONDOWN, 2}, P{NOTIFY_CLICKED, 2},
                                       P{NOTIFY_EDITBEGIN, 0}, P{NOTIFY_RBUTTONUP, 2}}));
    ASSERT_EQ(list->GetEditRow(), 2);
    auto* edit = dynamic_cast<HeadlessEdit*>(list->GetEditWindow()->GetNativeEdit());
    ASSERT_NE(edit, nullptr);
    // A changed text committed with Enter produces one EDITEND with the row in lParam, and the row
    // keeps the new text.
    edit->Type(L"!");
    edit->PressEnter();
    ASSERT_EQ(Notes(NOTIFY_EDITEND).size(), 1u);
    EXPECT_EQ(Notes(NOTIFY_EDITEND)[0].lParam, 2);
    EXPECT_EQ(list->GetItemText(2), CString(L"Blue!"));
}

TEST(ListRegistry, BothFactoriesBuildTheLists) {
    // Each of the two registries must build both list kinds by name, visible as asked.
    for (ControlRegistry* registry : {&ControlRegistry::Window(), &ControlRegistry::Container()}) {
        for (const wchar_t* name : {L"MListBox", L"DListBox"}) {
            std::unique_ptr<MControl> made(
                registry->Make(name, nullptr, 1, CRect(0, 0, 100, 100), L"", 1, 0));
            ASSERT_NE(made, nullptr);
            EXPECT_TRUE(made->IsVisible());
        }
    }
}

}  // namespace
}  // namespace Quorl
