#include "quorl/window/MenuWnd.h"

#include <gtest/gtest.h>

#include "quorl/core/Utf8.h"
#include "quorl/paint/ControlTestSupport.h"
#include "quorl/platform/TestProc.h"
#include "quorl/platform/VirtualKeys.h"
#include "quorl/render/Canvas.h"
#include "quorl/window/SkinTestSupport.h"

namespace Quorl {
namespace {

constexpr ARGB kMenuBack = 0xFF102030, kEdge = 0xFFC00000, kMiddle = 0xFF00C000,
               kItemBack = 0xFF808000, kSeparator = 0xFFC000C0;

class MenuSkin : public Testing::SkinTest {
protected:
    void SetUp() override {
        SkinTest::SetUp();
        WriteSolid("menu_bk.png", 40, 40, kMenuBack);
        WriteSolid("item_bk.png", 10, 10, kItemBack);
        WriteSolid("sep.png", 4, 1, kSeparator);
        // 3-pixel margins at both ends, a different middle.
        Bitmap hover(12, 25);
        hover.Clear(kEdge);
        for (int y = 0; y < 25; ++y) {
            for (int x = 3; x < 9; ++x) {
                hover.SetPixel(x, y, kMiddle);
            }
        }
        WriteImage("hover.png", hover);
    }
    static Bitmap Paint(MenuWnd& menu) {
        const CSize size = menu.GetClientRect().Size();
        Bitmap surface(size.cx, size.cy);
        Canvas canvas(surface);
        menu.GetPaintManager().PaintSurface(canvas, surface.Bounds());
        return surface;
    }
};

TEST_F(MenuSkin, ItemsDrawTheMenusImagesOverItsBackgroundImage) {
    constexpr UINT kNotify = WM_USER + 5;
    Testing::TestProc ownerProc;
    HWND owner = platform->CreateWindow(WindowDesc{}, &ownerProc);
    MenuWnd menu;
    ASSERT_NE(menu.Create(owner, CPoint(50, 60), kNotify, L"menu_bk.png", 0, 4, BACK_MODE_FRAME),
              nullptr);
    EXPECT_FALSE(menu.GetPaintManager().IsLayered());
    menu.AddMenu(L"A", 1, CString(), 0, 0);
    menu.AddSeparator(2, L"sep.png");
    menu.AddMenu(L"B", 3, CString(), 0, 0);
    ASSERT_TRUE(menu.SetHoverImage(L"hover.png", 3));
    ASSERT_TRUE(menu.SetItemBkImage(L"item_bk.png"));
    EXPECT_FALSE(menu.SetHoverImage(L"missing.png", 3));
    EXPECT_FALSE(menu.SetItemBkImage(L"missing.png"));
    // Items at y 6..31 and 35..60, the separator at 32, on a menu 300 wide.
    menu.ShowWindow(SW_SHOW);
    platform->InjectMouseMove(menu.GetSafeHwnd(), {150, 18});
    Drain();

    const Bitmap s = Paint(menu);
    const struct {
        int x, y;
        ARGB colour;
    } probes[] = {
        // The menu's own background around the items.
        {1, 2, kMenuBack},
        // Hovered: the hover image, its 3-pixel margins unscaled at both ends.
        {3, 8, kEdge},
        {12, 8, kMiddle},
        {150, 18, kMiddle},
        {288, 8, kMiddle},
        {296, 8, kEdge},
        // Not hovered: the item background only.
        {150, 47, kItemBack},
        {150, 32, kSeparator},
    };
    for (const auto& p : probes) {
        EXPECT_EQ(s.GetPixel(p.x, p.y), p.colour) << "at " << p.x << ", " << p.y;
    }

    // Leaving the item takes the hover image away again.
    platform->InjectMouseMove(menu.GetSafeHwnd(), {150, 47});
    Drain();
    const Bitmap after = Paint(menu);
    EXPECT_EQ(after.GetPixel(150, 18), kItemBack);
    EXPECT_EQ(after.GetPixel(150, 47), kMiddle);

    // Without its image the menu keeps its light colours, so the dark titles stay readable.
    MenuWnd unskinned;
    unskinned.Create(owner, CPoint(0, 0), kNotify, L"missing.png", 0, 4, BACK_MODE_FRAME);
    EXPECT_EQ(Paint(unskinned).GetPixel(5, 5) & 0x00FFFFFF, 0xFFFFFFu);

    MenuWnd layered;
    layered.Create(owner, CPoint(0, 0), kNotify, L"menu_bk.png", 1, 4, BACK_MODE_FRAME);
    EXPECT_TRUE(layered.GetPaintManager().IsLayered());
    platform->DestroyWindow(owner);
}

TEST_F(MenuSkin, AMenuIsAMenuWindowOfItemsNamedByTheirTitles) {
    Testing::TestProc ownerProc;
    HWND owner = platform->CreateWindow(WindowDesc{}, &ownerProc);
    MenuWnd menu;
    ASSERT_NE(
        menu.Create(owner, CPoint(50, 60), WM_USER + 5, L"menu_bk.png", 0, 4, BACK_MODE_FRAME),
        nullptr);
    menu.AddMenu(L"Copy", 1, CString(), 0, 0);
    menu.AddMenu(L"Delete", 2, CString(), 0, 0);
    menu.SetAccessibleName(L"Macro actions");
    menu.ShowWindow(SW_SHOW);
    Drain();

    const auto tree = platform->DescribeAccessible(menu.GetSafeHwnd());
    ASSERT_TRUE(tree.has_value());
    EXPECT_EQ(tree->info.role, AccessibleRole::Menu);
    EXPECT_EQ(tree->info.name, L"Macro actions");
    std::vector<std::wstring> items;
    for (const AccessibleNode& node : tree->children) {
        if (node.info.role == AccessibleRole::MenuItem) {
            items.push_back(node.info.name);
        }
    }
    EXPECT_EQ(items, (std::vector<std::wstring>{L"Copy", L"Delete"}));
    menu.DestroyWindow();
    platform->DestroyWindow(owner);
}

// The owner window of a menu: a paint manager with a focused control, which hears the
// menu's notification.
class MenuOwner : public Testing::HostWindow {
public:
    static constexpr UINT kNotify = WM_USER + 9;
    MenuOwner() : HostWindow(CRect(0, 0, 400, 300)) {
        focused = Add(7, CRect(10, 10, 60, 30));
        focused->SetTabStop(TRUE);
        Add(8, CRect(10, 50, 60, 70))->SetTabStop(TRUE);
        manager.SetFocusControl(focused);
    }
    LRESULT HandleMessage(HWND h, UINT msg, WPARAM wParam, LPARAM lParam) override {
        if (msg == kNotify) {
            chosen.push_back(static_cast<UINT>(lParam));
            return 0;
        }
        return HostWindow::HandleMessage(h, msg, wParam, lParam);
    }
    void Keys(std::initializer_list<int> keys) {
        for (int vk : keys) {
            platform->InjectKey(hwnd, vk, true);
            platform->InjectKey(hwnd, vk, false);
        }
        Drain();
    }
    Testing::ProbeControl* focused = nullptr;
    std::vector<UINT> chosen;
};

// Assistive technology reads the current item as focused and selected, and no other.
void ExpectOnlyCurrent(HeadlessPlatform& platform, HWND menu, const MenuItem* current) {
    const auto tree = platform.DescribeAccessible(menu);
    ASSERT_TRUE(tree.has_value());
    constexpr std::uint32_t kCurrent = kAccessibleFocused | kAccessibleSelected;
    for (const AccessibleNode& node : tree->children) {
        EXPECT_EQ(node.info.states & kCurrent, node.key.control == current ? kCurrent : 0u)
            << WideToUtf8(node.info.name);
    }
}

// Items 1, a separator, 3, 4 (disabled) and 5: the keys walk over 1, 3 and 5.
TEST(MenuKeys, TheOwnersKeysMoveOverTheChoosableItemsAndChooseOrCloseTheMenu) {
    constexpr UINT kNone = 0;
    const struct Case {
        std::initializer_list<int> moves;
        UINT current;  // drawn as under the pointer
        int end;       // the key that ends the case
        UINT chosen;   // kNone: nothing posted
    } cases[] = {
        {{VK_DOWN}, 1, VK_RETURN, 1},
        {{VK_DOWN, VK_DOWN}, 3, VK_RETURN, 3},                    // over the separator
        {{VK_DOWN, VK_DOWN, VK_DOWN}, 5, VK_SPACE, 5},            // over the disabled item
        {{VK_DOWN, VK_DOWN, VK_DOWN, VK_DOWN}, 1, VK_RETURN, 1},  // wraps to the top
        {{VK_UP}, 5, VK_RETURN, 5},                               // from none, the last
        {{VK_DOWN, VK_UP}, 5, VK_RETURN, 5},                      // wraps to the bottom
        {{VK_END, VK_HOME}, 1, VK_SPACE, 1},
        {{VK_HOME, VK_END}, 5, VK_RETURN, 5},
        {{VK_DOWN, VK_DOWN}, 3, VK_ESCAPE, kNone},  // closed without a choice
    };
    for (const Case& c : cases) {
        MenuOwner owner;
        auto* menu = new MenuWnd();
        ASSERT_NE(menu->Create(owner.hwnd, CPoint(50, 60), MenuOwner::kNotify, 200), nullptr);
        menu->AddMenu(L"One", 1, CString(), 0, 0);
        menu->AddSeparator(2, CString());
        menu->AddMenu(L"Three", 3, CString(), 0, 0);
        menu->AddMenu(L"Four", 4, CString(), 0, 0);
        menu->SetItemEnable(4, FALSE);
        menu->AddMenu(L"Five", 5, CString(), 0, 0);
        menu->ShowWindow(SW_SHOW);
        const HWND menuHwnd = menu->GetSafeHwnd();

        owner.Keys(c.moves);
        MenuItem* current = menu->GetCurrentItem();
        ASSERT_NE(current, nullptr);
        EXPECT_EQ(current->GetControlID(), c.current);
        EXPECT_EQ(current->GetState(), MenuItem::Hover);
        // Assistive technology hears of the item the keys made current and reads it as
        // focused and selected, and no other.
        const std::vector<AccessibleKey>& heard = owner.platform->GetAccessibleFocus();
        ASSERT_FALSE(heard.empty());
        EXPECT_EQ(heard.back(), (AccessibleKey{current, -1}));
        ExpectOnlyCurrent(*owner.platform, menuHwnd, current);
        owner.Keys({VK_TAB, c.end});

        EXPECT_EQ(owner.chosen,
                  c.chosen == kNone ? std::vector<UINT>{} : std::vector<UINT>{c.chosen});
        EXPECT_FALSE(owner.platform->IsWindow(menuHwnd));
        // The owner's controls saw none of the menu's keys, and the focus (Tab included)
        // stayed on the control that opened it.
        EXPECT_EQ(owner.focused->Count("key"), 0u);
        EXPECT_EQ(owner.manager.GetFocusControl(), owner.focused);
        // With the menu gone the keys are the owner's again.
        owner.Keys({VK_TAB});
        EXPECT_NE(owner.manager.GetFocusControl(), owner.focused);
        delete menu;
    }
}

// The pointer makes the item it enters current as the keys do: assistive technology hears
// each item once as it is entered, not on every move within it, and reads only that item as
// focused and selected, even after the keys made another current.
TEST(MenuKeys, TheItemUnderThePointerIsAnnouncedOnceAsItIsEntered) {
    MenuOwner owner;
    MenuWnd menu;
    ASSERT_NE(menu.Create(owner.hwnd, CPoint(50, 60), MenuOwner::kNotify, 200), nullptr);
    menu.AddMenu(L"One", 1, CString(), 0, 0);
    menu.AddSeparator(2, CString());
    menu.AddMenu(L"Three", 3, CString(), 0, 0);
    menu.ShowWindow(SW_SHOW);
    const HWND menuHwnd = menu.GetSafeHwnd();
    auto* one = dynamic_cast<MenuItem*>(menu.GetPaintManager().GetControl(1));
    auto* three = dynamic_cast<MenuItem*>(menu.GetPaintManager().GetControl(3));
    ASSERT_TRUE(one && three);
    const auto moveTo = [&](CPoint pt) {
        owner.platform->InjectMouseMove(menuHwnd, pt);
        owner.Drain();
    };
    const auto heardSince = [&](size_t start) {
        const std::vector<AccessibleKey>& heard = owner.platform->GetAccessibleFocus();
        return std::vector<AccessibleKey>(heard.begin() + static_cast<std::ptrdiff_t>(start),
                                          heard.end());
    };
    const CRect r1 = one->GetRect(), r3 = three->GetRect();

    owner.Keys({VK_END});  // the keys make Three current first
    ASSERT_EQ(menu.GetCurrentItem(), three);
    size_t start = owner.platform->GetAccessibleFocus().size();
    moveTo({r1.left + 5, r1.CenterPoint().y});
    moveTo({r1.left + 30, r1.CenterPoint().y});
    moveTo({r1.left + 60, r1.top + 1});
    EXPECT_EQ(heardSince(start), (std::vector<AccessibleKey>{{one, -1}}));
    EXPECT_EQ(menu.GetCurrentItem(), one);
    EXPECT_EQ(three->GetState(), MenuItem::Normal);
    ExpectOnlyCurrent(*owner.platform, menuHwnd, one);

    // On to the next item, over the separator, and back: each entry heard once.
    start = owner.platform->GetAccessibleFocus().size();
    moveTo({r3.left + 5, r3.CenterPoint().y});
    moveTo({r3.left + 9, r3.CenterPoint().y});
    moveTo({r1.left + 5, r1.CenterPoint().y});
    EXPECT_EQ(heardSince(start), (std::vector<AccessibleKey>{{three, -1}, {one, -1}}));
    menu.DestroyWindow();
}

// Enter with no current item chooses nothing and leaves the menu open; the owner's focused
// control does not get it either.
TEST(MenuKeys, EnterWithoutACurrentItemKeepsTheMenuOpen) {
    MenuOwner owner;
    MenuWnd menu;
    ASSERT_NE(menu.Create(owner.hwnd, CPoint(50, 60), MenuOwner::kNotify, 200), nullptr);
    menu.AddMenu(L"One", 1, CString(), 0, 0);
    menu.ShowWindow(SW_SHOW);
    owner.Keys({VK_RETURN});
    EXPECT_TRUE(owner.chosen.empty());
    EXPECT_TRUE(menu.IsWindow());
    EXPECT_EQ(owner.focused->Count("key"), 0u);
    menu.DestroyWindow();
}

}  // namespace
}  // namespace Quorl
