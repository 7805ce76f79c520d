/*
 * Checks that a worker thread can close the wait window. The worker polls IsShown every
 * millisecond and then calls DoOK. Show on the test thread must return IDOK, and the window must
 * be gone once the worker is joined.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "app/dialogs/WaitDlg.h"
#include "quorl/platform/PlatformTestFixture.h"

using namespace Quorl;

namespace {

using WaitDlgTest = Testing::HeadlessFixture;

TEST_F(WaitDlgTest, ClosedByTheWorkerThroughDoOK) {
    MDialog owner;
    owner.Create(nullptr, L"Owner", WS_VISIBLE, 0, CRect(100, 50, 900, 650));
    WaitDlg wait;
    std::thread worker([&] {
        while (!wait.IsShown()) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        wait.DoOK();
    });
    EXPECT_EQ(wait.Show(owner.GetSafeHwnd()), IDOK);
    worker.join();
    EXPECT_FALSE(wait.IsWindow());
}

}  // namespace
