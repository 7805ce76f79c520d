/*
 * A worker thread edits the button map and the function list while the test thread moves the
 * pointer and paints. Afterwards the test checks that each control kept its count and its last
 * texts.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "quorl/controls/ControlsTestSupport.h"
#include "quorl/device/MouseCtrl.h"
#include "quorl/device/MouseKeyCtrl.h"

namespace Quorl {
namespace {

using ButtonMapThreadTest = Testing::ControlSkinTest;

// The worker renames buttons and refreshes their functions while the window paints and the
// pointer moves over the lists; the final texts are what the lists keep.
TEST_F(ButtonMapThreadTest, TheWorkerChangesItemsWhileTheWindowPaints) {
    auto* map = Add<MouseCtrl>(900u, CRect(0, 0, 250, 300), TRUE);
    auto* list = Add<MouseKeyCtrl>(910u, CRect(260, 0, 400, 300), TRUE);
    for (int i = 0; i < 8; ++i) {
        map->AddItem(L"Key", i, i % 2, {150, 20 + 30 * i}, {120, 20 + 30 * i});
        list->AddItem(L"Key", L"Click", i);
    }
    std::atomic<bool> done{false};
    std::thread worker([&] {
        for (int round = 0; round < 200; ++round) {
            const int i = round % 8;
            map->SetItemText(i, CString::Formatted(L"Key %d", round));
            list->SetItemKeyDesc(i, CString::Formatted(L"Macro %d", round));
            // Halfway through, the list is emptied and refilled, so paints and hovers may meet it
            // briefly empty.
            if (round == 100) {
                list->DeleteAllItems();
                for (int k = 0; k < 8; ++k) {
                    list->AddItem(L"Key", L"Click", k);
                }
            }
        }
        done = true;
    });
    int paints = 0;
    // Painting goes on until the worker has finished and at least five paints have run.
    while (!done || paints < 5) {
        MoveTo(300, (paints * 17) % 300);
        MoveTo(60, (paints * 23) % 300);
        Paint();
        ++paints;
    }
    worker.join();
    Paint();
    EXPECT_EQ(list->GetItemCount(), 8);
    // Round 199 (199 mod 8 = 7) renames item 7, and it is the last change after the rebuild.
    EXPECT_EQ(list->GetItemKeyDesc(7), CString(L"Macro 199"));
    EXPECT_EQ(map->GetItemCount(), 8);
    EXPECT_EQ(map->GetItemKeyValue(7), 7);
}

}  // namespace
}  // namespace Quorl
