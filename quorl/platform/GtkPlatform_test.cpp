/*
 * Exercises the GTK back end against a live X display, with no window manager running. Each
 * fixture test first creates a visible 200 by 120 window. It then drives that window with XTest
 * key, motion and button events and checks the results in three ways: the messages the TestProc
 * recorded, the pixels read back from the screen, and the shape rectangles the X server holds.
 * Delivery is asynchronous, so most checks wait with RunUntil until a condition holds. File
 * choosers are driven by helper objects that act on the dialogs from GLib timeouts while
 * ChooseFile blocks. The last test checks the keyval to virtual key table without any window.
 */
#include "quorl/platform/GtkPlatform.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>
#include <thread>

#include <unistd.h>

#include "quorl/core/Utf8.h"
#include "quorl/platform/GtkKeyMap.h"
#include "quorl/platform/MessageLoop.h"
#include "quorl/platform/PlatformTestFixture.h"
#include "quorl/platform/TestProc.h"
#include "quorl/platform/VirtualKeys.h"
#include "quorl/render/Bitmap.h"
#include "quorl/render/Canvas.h"

// Last: X11 defines macros (None, CursorShape) that clash with our names.
#include <X11/extensions/XTest.h>
#include <X11/extensions/shape.h>
#include <X11/keysym.h>
#include <gdk/gdk.h>
#include <gdk/gdkkeysyms.h>
#include <gdk/gdkx.h>
#include <gtk/gtk.h>

#include "quorl/platform/FileChooserPerson_test.h"

namespace Quorl {
namespace {

using Testing::TestProc;

// Gives each test a shown top-level window whose messages go to proc, plus the X display from
// GtkFixture for faking input.
class GtkPlatformTest : public Testing::GtkFixture {
protected:
    // The rect spans 200 by 120, which is the client size the paint test expects from
    // GetClientRect. The Cyrillic title checks that non-ASCII text survives the round trip through
    // GTK.
    void SetUp() override {
        GtkFixture::SetUp();
        platform = &Platform::Current();
        WindowDesc desc;
        desc.title = L"Проба";
        desc.rect = CRect(60, 40, 260, 160);
        desc.visible = true;
        hwnd = platform->CreateWindow(desc, &proc);
        ASSERT_NE(hwnd, nullptr);
    }
    void TearDown() override { platform->DestroyWindow(hwnd); }

    // The GdkWindow behind the window's widget, the drawable the paint test reads pixels from.
    GdkWindow* Gdk() {
        return gtk_widget_get_window(static_cast<GtkWidget*>(GetGtkWindowWidget(hwnd)));
    }

    // The keysym is turned into a keycode of the server's current keyboard mapping. XFlush sends
    // the fake event at once, because XTest requests otherwise wait in Xlib's buffer.
    void Key(KeySym sym, bool down) {
        XTestFakeKeyEvent(display, XKeysymToKeycode(display, sym), down, CurrentTime);
        XFlush(display);
    }

    void Focus() {
        // Without a window manager, the focus follows the pointer: put it over the window.
        CRect rect;
        platform->GetWindowRect(hwnd, rect);
        // Screen -1 means the current screen. The point 100,100 lies inside the 200 by 120 window.
        XTestFakeMotionEvent(display, -1, rect.left + 100, rect.top + 100, CurrentTime);
        platform->SetForegroundWindow(hwnd);
        ASSERT_TRUE(RunUntil([&] { return platform->GetActiveWindow() == hwnd; }));
    }

    Platform* platform = nullptr;
    TestProc proc;
    HWND hwnd = nullptr;
};

TEST_F(GtkPlatformTest, WindowIsPaintedAndReadBackFromTheScreen) {
    int paints = 0;
    // The first fill covers the whole client area and the second is a small green rectangle inside
    // it; both report the message as handled.
    proc.react = [&](HWND, UINT m, WPARAM, LPARAM l, LRESULT&) {
        if (m == WM_PAINT) {
            auto* context = reinterpret_cast<PaintContext*>(l);
            context->canvas->FillRect(CRect(0, 0, 200, 120), Color(0xFF, 0xC0, 0x20, 0x20));
            context->canvas->FillRect(CRect(20, 30, 60, 50), Color(0xFF, 0x10, 0xE0, 0x30));
            ++paints;
            return true;
        }
        return false;
    };
    ASSERT_TRUE(RunUntil([&] { return paints > 0; }));
    EXPECT_EQ(platform->GetWindowText(hwnd), L"Проба");
    CRect client;
    platform->GetClientRect(hwnd, client);
    EXPECT_TRUE(client.EqualRect(CRect(0, 0, 200, 120)));

    GdkPixbuf* shot = nullptr;
    // Packs the first three channels into 0xRRGGBB and ignores any alpha channel. Rows are stepped
    // by the rowstride because pixbuf rows may be padded.
    auto pixelAt = [&](int x, int y) {
        const guchar* p = gdk_pixbuf_get_pixels(shot) + y * gdk_pixbuf_get_rowstride(shot) +
                          x * gdk_pixbuf_get_n_channels(shot);
        return (p[0] << 16) | (p[1] << 8) | p[2];
    };
    // The paint may reach the screen only after a few iterations, so a new shot is taken each
    // time. The previous shot is released first, so only the last one is still held afterwards.
    bool matched = RunUntil([&] {
        if (shot) {
            g_object_unref(shot);
        }
        shot = gdk_pixbuf_get_from_window(Gdk(), 0, 0, 200, 120);
        // The point (5,5) is only in the red fill, and (30,40) lies inside the green rectangle,
        // which spans 20..60 by 30..50.
        return shot && pixelAt(5, 5) == 0xC02020 && pixelAt(30, 40) == 0x10E030;
    });
    ASSERT_NE(shot, nullptr);
    EXPECT_TRUE(matched) << std::hex << pixelAt(5, 5) << " " << pixelAt(30, 40);
    g_object_unref(shot);

    // An invalidation repaints only what it names.
    paints = 0;
    // A 20 by 10 strip away from the green rectangle, so that a full repaint would show up as a
    // larger update rect.
    CRect part(100, 10, 120, 20);
    std::vector<CRect> updates;
    proc.react = [&](HWND, UINT m, WPARAM, LPARAM l, LRESULT&) {
        if (m == WM_PAINT) {
            updates.push_back(reinterpret_cast<PaintContext*>(l)->update);
            ++paints;
            return true;
        }
        return false;
    };
    platform->InvalidateRect(hwnd, &part, FALSE);
    ASSERT_TRUE(RunUntil([&] { return paints > 0; }));
    EXPECT_TRUE(updates[0].EqualRect(part));
}

TEST_F(GtkPlatformTest, KeyPressesArriveAsVirtualKeysAndAltF4IsSeenHeld) {
    Focus();
    proc.received.clear();
    Key(XK_a, true);
    Key(XK_a, false);
    Key(XK_Return, true);
    Key(XK_Return, false);
    // Two key-ups mean both the a and Return presses have been fully delivered.
    ASSERT_TRUE(RunUntil([&] { return proc.Only(WM_KEYUP).size() >= 2; }));
    auto downs = proc.Only(WM_KEYDOWN);
    ASSERT_EQ(downs.size(), 2u);
    // The virtual key for the letter is upper case 'A', while WM_CHAR carries the typed lower case
    // 'a'; Return gives VK_RETURN as the key and '\r' as the character.
    EXPECT_EQ(downs[0].wParam, static_cast<WPARAM>('A'));
    EXPECT_EQ(downs[1].wParam, static_cast<WPARAM>(VK_RETURN));
    auto chars = proc.Only(WM_CHAR);
    ASSERT_EQ(chars.size(), 2u);
    EXPECT_EQ(chars[0].wParam, static_cast<WPARAM>('a'));
    EXPECT_EQ(chars[1].wParam, static_cast<WPARAM>('\r'));

    // With Alt held, F4 is a system key, and both read as held while they are.
    proc.received.clear();
    Key(XK_Alt_L, true);
    Key(XK_F4, true);
    // Both Alt and F4 arrive as WM_SYSKEYDOWN, so the second of them is the F4.
    ASSERT_TRUE(RunUntil([&] { return proc.Only(WM_SYSKEYDOWN).size() >= 2; }));
    EXPECT_TRUE(platform->IsKeyHeld(VK_MENU));
    EXPECT_TRUE(platform->IsKeyHeld(VK_F4));
    EXPECT_EQ(proc.Only(WM_SYSKEYDOWN)[1].wParam, static_cast<WPARAM>(VK_F4));
    Key(XK_F4, false);
    Key(XK_Alt_L, false);
    // XSync waits until the server has handled both releases. No loop runs before IsKeyHeld is
    // asked, so the check sees the state at that point.
    XSync(display, False);
    EXPECT_FALSE(platform->IsKeyHeld(VK_F4));
    EXPECT_FALSE(platform->IsKeyHeld(VK_MENU));
}

TEST_F(GtkPlatformTest, MousePressAndWheelArriveAtClientAndScreenPoints) {
    Focus();
    proc.received.clear();
    CRect rect;
    platform->GetWindowRect(hwnd, rect);
    // The pointer goes 30,25 from the window rect's origin, and the client point is expected to be
    // the same 30,25, so the test expects no frame between the two origins.
    XTestFakeMotionEvent(display, -1, rect.left + 30, rect.top + 25, CurrentTime);
    XTestFakeButtonEvent(display, 1, True, CurrentTime);
    XTestFakeButtonEvent(display, 1, False, CurrentTime);
    XTestFakeButtonEvent(display, 4, True, CurrentTime);  // the wheel, one notch away
    XTestFakeButtonEvent(display, 4, False, CurrentTime);
    XFlush(display);
    ASSERT_TRUE(RunUntil([&] { return !proc.Only(WM_MOUSEWHEEL).empty(); }));
    auto down = proc.Only(WM_LBUTTONDOWN);
    ASSERT_EQ(down.size(), 1u);
    EXPECT_EQ(GET_X_LPARAM(down[0].lParam), 30);
    EXPECT_EQ(GET_Y_LPARAM(down[0].lParam), 25);
    EXPECT_TRUE(down[0].wParam & MK_LBUTTON);
    EXPECT_EQ(proc.Only(WM_LBUTTONUP).size(), 1u);
    auto wheel = proc.Only(WM_MOUSEWHEEL)[0];
    // One notch on button 4 reads as +120, and unlike the button press the wheel message carries
    // screen coordinates.
    EXPECT_EQ(GET_WHEEL_DELTA_WPARAM(wheel.wParam), 120);
    EXPECT_EQ(GET_X_LPARAM(wheel.lParam), rect.left + 30);
    EXPECT_EQ(GET_Y_LPARAM(wheel.lParam), rect.top + 25);
}

TEST_F(GtkPlatformTest, PostFromAnotherThreadWakesTheGtkLoopAndTimersTickInIt) {
    const auto uiThread = std::this_thread::get_id();
    constexpr UINT kFromWorker = WM_USER + 5;
    constexpr UINT_PTR kTimer = 3;
    // A 5 second timer that fails the test and quits the loop if the worker's posts never wake it.
    constexpr UINT_PTR kSafety = 4;
    std::vector<WPARAM> seen;
    bool onUiThread = true;
    int ticks = 0;
    proc.react = [&](HWND h, UINT m, WPARAM w, LPARAM, LRESULT&) {
        if (m == kFromWorker) {
            // This stays true only if every one of the 100 messages was handled on the thread that
            // runs the loop.
            onUiThread = onUiThread && std::this_thread::get_id() == uiThread;
            seen.push_back(w);
            // The timer starts only after the last post, value 99, so the ticks do not mix with
            // the posted messages.
            if (w == 99) {
                platform->SetTimer(h, kTimer, 15);
            }
            return true;
        }
        // The third tick stops the timer and quits with 5, which RunMessageLoop returns as its
        // result.
        if (m == WM_TIMER && w == kTimer && ++ticks == 3) {
            platform->KillTimer(h, kTimer);
            platform->PostQuitMessage(5);
            return true;
        }
        if (m == WM_TIMER && w == kSafety) {
            ADD_FAILURE() << "the loop was not woken";
            platform->PostQuitMessage(-1);
            return true;
        }
        return false;
    };
    platform->SetTimer(hwnd, kSafety, 5000);
    std::thread worker([&] {
        // Late enough that the loop is asleep in GLib by then.
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        for (WPARAM i = 0; i < 100; ++i) {
            platform->PostMessage(hwnd, kFromWorker, i, 0);
        }
    });
    EXPECT_EQ(RunMessageLoop(), 5);
    worker.join();
    // All 100 posts arrive, in the order the worker sent them.
    ASSERT_EQ(seen.size(), 100u);
    for (WPARAM i = 0; i < 100; ++i) {
        EXPECT_EQ(seen[i], i);
    }
    EXPECT_TRUE(onUiThread);
    EXPECT_EQ(ticks, 3);
}

TEST_F(GtkPlatformTest, PopupEndsOnAPressInItsOwnerAndLayeredWindowsAreShapedByAlpha) {
    Focus();
    TestProc popupProc;
    WindowDesc desc;
    desc.kind = WindowKind::Popup;
    desc.owner = hwnd;
    desc.rect = CRect(400, 300, 440, 330);
    desc.layered = true;
    HWND popup = platform->CreateWindow(desc, &popupProc);
    // The popup is shown without being activated, yet its first WM_NCACTIVATE is expected to be
    // TRUE: it draws as active while the owner keeps the keyboard.
    platform->ShowWindow(popup, SW_SHOWNOACTIVATE);
    ASSERT_TRUE(RunUntil([&] { return !popupProc.Only(WM_NCACTIVATE).empty(); }));
    EXPECT_EQ(popupProc.Only(WM_NCACTIVATE)[0].wParam, static_cast<WPARAM>(TRUE));

    // Under Xvfb nothing composites: the alpha cuts the outline, the rest is opaque.
    EXPECT_FALSE(platform->IsCompositing());
    // A 60 by 40 picture whose left 30 columns are opaque and whose right half is cleared to 0,
    // which is fully transparent.
    Bitmap picture(60, 40);
    picture.Clear(0);
    for (int y = 0; y < 40; ++y) {
        for (int x = 0; x < 30; ++x) {
            picture.SetPixel(x, y, 0xFF2040C0);
        }
    }
    POINT at{500, 320};
    // The point moves the popup and the picture sets its size, so the rect becomes 500,320 to
    // 560,360.
    ASSERT_TRUE(platform->UpdateLayeredWindow(popup, picture, &at));
    CRect rect;
    platform->GetWindowRect(popup, rect);
    EXPECT_TRUE(rect.EqualRect(CRect(500, 320, 560, 360)));
    GdkWindow* gdkPopup = gtk_widget_get_window(static_cast<GtkWidget*>(GetGtkWindowWidget(popup)));
    // The bounding shape the X server holds for the window.
    auto shapeCovers = [&](int x, int y) {
        int count = 0;
        int ordering = 0;
        XRectangle* rects = XShapeGetRectangles(display, GDK_WINDOW_XID(gdkPopup), ShapeBounding,
                                                &count, &ordering);
        bool inside = false;
        for (int i = 0; i < count; ++i) {
            inside = inside || (x >= rects[i].x && x < rects[i].x + rects[i].width &&
                                y >= rects[i].y && y < rects[i].y + rects[i].height);
        }
        XFree(rects);
        return inside;
    };
    // (10,10) lies in the opaque half and (45,10) in the transparent half, so only the first may
    // be inside the bounding shape.
    EXPECT_TRUE(RunUntil([&] { return shapeCovers(10, 10) && !shapeCovers(45, 10); }));

    CRect owner;
    platform->GetWindowRect(hwnd, owner);
    // A press at 50,50 inside the owner ends the popup, which shows as a second WM_NCACTIVATE
    // carrying FALSE.
    XTestFakeMotionEvent(display, -1, owner.left + 50, owner.top + 50, CurrentTime);
    XTestFakeButtonEvent(display, 1, True, CurrentTime);
    XTestFakeButtonEvent(display, 1, False, CurrentTime);
    XFlush(display);
    ASSERT_TRUE(RunUntil([&] { return popupProc.Only(WM_NCACTIVATE).size() == 2; }));
    EXPECT_EQ(popupProc.Only(WM_NCACTIVATE)[1].wParam, static_cast<WPARAM>(FALSE));
    platform->DestroyWindow(popup);
}

// Counts each listener callback so that tests can wait for them and check how many arrived.
struct EditEvents : NativeEditListener {
    int changed = 0, enter = 0, escape = 0, killFocus = 0;
    void OnEditChanged() override { ++changed; }
    void OnEditEnter() override { ++enter; }
    void OnEditEscape() override { ++escape; }
    void OnEditKillFocus() override { ++killFocus; }
};

TEST_F(GtkPlatformTest, EditOverlayTakesTypedTextWithinItsRules) {
    Focus();
    EditEvents events;
    auto edit = platform->CreateNativeEdit(hwnd, {}, &events);
    ASSERT_NE(edit, nullptr);
    edit->SetRect(CRect(10, 10, 150, 34));
    edit->SetFont(L"Liberation Sans", 14, false, false);
    edit->SetColours(0x050505, 0x272522);
    // With a limit of 4 and digits only, typing 1 a 2 3 4 5 drops the 'a' and the '5' that comes
    // past the limit, which leaves "1234".
    edit->SetLimit(4);
    edit->SetDigitsOnly(true);
    edit->Show(true);
    edit->Focus();
    ASSERT_TRUE(RunUntil([&] { return edit->HasFocus(); }));
    for (KeySym sym : {XK_1, XK_a, XK_2, XK_3, XK_4, XK_5}) {
        Key(sym, true);
        Key(sym, false);
    }
    ASSERT_TRUE(RunUntil([&] { return edit->GetText().size() >= 4; })) << edit->GetText().size();
    EXPECT_EQ(edit->GetText(), L"1234");  // no letter, nothing past the limit
    EXPECT_GT(events.changed, 0);
    // Keys typed into the edit must not also reach the host window as WM_KEYDOWN.
    EXPECT_TRUE(proc.Only(WM_KEYDOWN).empty()) << "keys typed into the edit stay there";

    Key(XK_Return, true);
    Key(XK_Return, false);
    Key(XK_Escape, true);
    Key(XK_Escape, false);
    ASSERT_TRUE(RunUntil([&] { return events.enter == 1 && events.escape == 1; }));

    edit->SetDigitsOnly(false);
    // The 11-character text that follows is kept whole, so a limit of 0 leaves the length
    // unbounded.
    edit->SetLimit(0);
    edit->SetText(L"Привет, мир");
    EXPECT_EQ(edit->GetText(), L"Привет, мир");

    // Giving the keyboard back to the window ends the edit.
    // (The X server without a window manager may have moved the focus about before.)
    ASSERT_TRUE(RunUntil([&] { return edit->HasFocus(); }));
    int lossesBefore = events.killFocus;
    // Moving the focus to the host is expected to raise exactly one kill-focus.
    platform->SetFocus(hwnd);
    ASSERT_TRUE(RunUntil([&] { return events.killFocus > lossesBefore; }));
    EXPECT_EQ(events.killFocus, lossesBefore + 1);
    EXPECT_FALSE(edit->HasFocus());
    edit->Show(false);
    EXPECT_FALSE(edit->IsVisible());
}

// Taking the focus keeps the caret where its owner put it: at the end of the text, typing adds
// to the text rather than replacing it.
TEST_F(GtkPlatformTest, AnEditTakingTheFocusKeepsItsCaretAtTheEnd) {
    Focus();
    EditEvents events;
    auto edit = platform->CreateNativeEdit(hwnd, {}, &events);
    ASSERT_NE(edit, nullptr);
    edit->SetRect(CRect(10, 10, 150, 34));
    edit->SetText(L"Profile 3");
    edit->Show(true);
    // 9 is the length of "Profile 3". After the edit takes the focus, an empty selection at 9 is
    // expected, so the x is added to the text rather than replacing it.
    edit->SetSelection(9, -1);
    edit->Focus();
    ASSERT_TRUE(RunUntil([&] { return edit->HasFocus(); }));
    int start = -1, end = -1;
    edit->GetSelection(start, end);
    EXPECT_EQ(start, 9);
    EXPECT_EQ(end, 9);
    Key(XK_x, true);
    Key(XK_x, false);
    ASSERT_TRUE(RunUntil([&] { return edit->GetText() != L"Profile 3"; }));
    EXPECT_EQ(edit->GetText(), L"Profile 3x");
    edit->Show(false);
}

TEST_F(GtkPlatformTest, EditOutlivingItsHostStaysInert) {
    EditEvents events;
    // The newline in the text is kept as it was given, not stripped.
    auto edit = platform->CreateNativeEdit(hwnd, {true, EditAlign::Center}, &events);
    ASSERT_NE(edit, nullptr);
    edit->SetText(L"line one\nline two");
    EXPECT_EQ(edit->GetText(), L"line one\nline two");
    // Once the host is gone, SetText is ignored and GetText returns an empty string.
    platform->DestroyWindow(hwnd);
    edit->SetText(L"gone");
    EXPECT_EQ(edit->GetText(), L"");
    edit.reset();
    // Creating an edit on the now-destroyed handle yields null.
    EXPECT_EQ(platform->CreateNativeEdit(hwnd, {}, nullptr), nullptr);
}

TEST_F(GtkPlatformTest, FileChooserReturnsTheTypedPathOrNothingWhenCancelled) {
    Focus();
    // The process id keeps the folder apart from other runs of the test at the same time.
    const std::string folder = "/tmp/quorl_chooser_" + std::to_string(getpid());
    ASSERT_EQ(g_mkdir_with_parents(folder.c_str(), 0700), 0);
    FileDialogDesc save;
    save.save = true;
    save.title = L"Экспорт";
    save.filterName = L"Macros (*.xml)";
    save.pattern = L"*.xml";
    save.suggestedName = L"macro.xml";
    {
        // The person types the path and presses Return in the dialog. The scope ends it before the
        // next chooser opens.
        Testing::FileChooserPerson person(display, folder + "/picked.xml", XK_Return);
        EXPECT_EQ(platform->ChooseFile(hwnd, save), Utf8ToWide(folder + "/picked.xml"));
        EXPECT_TRUE(person.SawDialog());
        EXPECT_EQ(person.Title(), "Экспорт");
        EXPECT_EQ(person.Filter(), "Macros (*.xml)");
    }
    {
        FileDialogDesc open = save;
        open.save = false;
        // Escape cancels the chooser, which ChooseFile reports as an empty string.
        Testing::FileChooserPerson person(display, "", XK_Escape);
        EXPECT_EQ(platform->ChooseFile(hwnd, open), L"");
        EXPECT_TRUE(person.SawDialog());
    }
    rmdir(folder.c_str());
}

// Answers the question a save dialog asks before replacing a file with Escape (its default is
// not to replace), then cancels the chooser that comes back, as a person who changed their mind.
class ReplaceQuestionPerson {
public:
    // A 100 ms GLib timeout runs Step on the main context, so it keeps acting while ChooseFile
    // waits in its dialog.
    explicit ReplaceQuestionPerson(Display* display) : display_(display) {
        source_ = g_timeout_add(100, &ReplaceQuestionPerson::Step, this);
    }
    // Removing the source stops Step from being called with this object once it has been
    // destroyed.
    ~ReplaceQuestionPerson() {
        if (source_) {
            g_source_remove(source_);
        }
    }
    const std::string& Question() const { return question_; }
    bool CancelledTheChooser() const { return cancelledChooser_; }

private:
    // Escape on the window once it has the keyboard.
    bool Escape(GtkWidget* window) {
        // A window without the keyboard is given the X input focus, and false is returned so that
        // the next step tries again.
        if (!gtk_window_has_toplevel_focus(GTK_WINDOW(window))) {
            XSetInputFocus(display_, GDK_WINDOW_XID(gtk_widget_get_window(window)), RevertToParent,
                           CurrentTime);
            XFlush(display_);
            return false;
        }
        XTestFakeKeyEvent(display_, XKeysymToKeycode(display_, XK_Escape), True, CurrentTime);
        XTestFakeKeyEvent(display_, XKeysymToKeycode(display_, XK_Escape), False, CurrentTime);
        XFlush(display_);
        return true;
    }
    // Escape again on every step while a window is still there: on a loaded display a key can
    // reach a window before it takes keys, and a person would press again.
    static gboolean Step(gpointer data) {
        auto* self = static_cast<ReplaceQuestionPerson*>(data);
        // On every step, the dialog that MappedDialog finds for true is read once for its text and
        // then answered with Escape.
        if (GtkWidget* question = Testing::MappedDialog(true)) {
            if (self->question_.empty()) {
                gchar* text = nullptr;
                g_object_get(question, "text", &text, nullptr);
                // A missing text still leaves question_ non-empty, so the later steps move on to
                // the chooser.
                self->question_ = text ? text : "?";
                g_free(text);
            }
            self->Escape(question);
            return G_SOURCE_CONTINUE;
        }
        // Until the question has been seen, the chooser is left alone so that the other person's
        // Return can bring the question up.
        if (self->question_.empty()) {
            return G_SOURCE_CONTINUE;  // not asked yet
        }
        if (GtkWidget* chooser = Testing::MappedDialog(false)) {
            // Once a cancel has been sent, the flag stays true on later steps.
            self->cancelledChooser_ = self->Escape(chooser) || self->cancelledChooser_;
        }
        return G_SOURCE_CONTINUE;
    }

    Display* display_;
    guint source_ = 0;
    std::string question_;
    bool cancelledChooser_ = false;
};

// A name typed without the extension gets it in the dialog, so the desktop's question about
// replacing a file is asked about the file that would be written.
TEST_F(GtkPlatformTest, ASaveDialogAddsTheExtensionAndAsksBeforeReplacing) {
    Focus();
    const std::string folder = "/tmp/quorl_replace_" + std::to_string(getpid());
    ASSERT_EQ(g_mkdir_with_parents(folder.c_str(), 0700), 0);
    FileDialogDesc save;
    save.save = true;
    save.title = L"Export";
    save.filterName = L"Profile (*.xml)";
    save.pattern = L"*.xml";
    {
        // A new name: the extension is added, nothing is asked.
        Testing::FileChooserPerson person(display, folder + "/fresh", XK_Return);
        // The typed name "fresh" comes back as "fresh.xml".
        EXPECT_EQ(platform->ChooseFile(hwnd, save), Utf8ToWide(folder + "/fresh.xml"));
    }
    // An existing kept.xml makes the dialog ask before replacing it.
    g_file_set_contents((folder + "/kept.xml").c_str(), "old", -1, nullptr);
    {
        Testing::FileChooserPerson person(display, folder + "/kept", XK_Return);
        ReplaceQuestionPerson answer(display);
        // The question is declined and the chooser then cancelled, so nothing is chosen.
        EXPECT_EQ(platform->ChooseFile(hwnd, save), L"");
        EXPECT_NE(answer.Question().find("kept.xml"), std::string::npos) << answer.Question();
        EXPECT_TRUE(answer.CancelledTheChooser());
    }
    gchar* contents = nullptr;
    // The file still holds "old", so declining the question left it untouched.
    ASSERT_TRUE(g_file_get_contents((folder + "/kept.xml").c_str(), &contents, nullptr, nullptr));
    EXPECT_STREQ(contents, "old");
    g_free(contents);
    unlink((folder + "/kept.xml").c_str());
    unlink((folder + "/fresh.xml").c_str());
    rmdir(folder.c_str());
}

TEST_F(GtkPlatformTest, TheCaretBlinksAtHalfTheDesktopsCycleOrNotAtAll) {
    GtkSettings* settings = gtk_settings_get_default();
    gboolean blink = TRUE;
    int cycle = 0;
    // The desktop's settings are saved first, because the default GtkSettings object is shared by
    // the other tests in the process.
    g_object_get(settings, "gtk-cursor-blink", &blink, "gtk-cursor-blink-time", &cycle, nullptr);
    g_object_set(settings, "gtk-cursor-blink", TRUE, "gtk-cursor-blink-time", 800, nullptr);
    // An 800 ms blink cycle gives 400 ms per caret toggle, and turning blinking off gives 0.
    EXPECT_EQ(platform->GetCaretBlinkTime(), 400u);
    g_object_set(settings, "gtk-cursor-blink", FALSE, nullptr);
    EXPECT_EQ(platform->GetCaretBlinkTime(), 0u);
    g_object_set(settings, "gtk-cursor-blink", blink, "gtk-cursor-blink-time", cycle, nullptr);
}

TEST(GtkKeyMapTest, KeyValuesMapToVirtualKeys) {
    // Letters of either case map to the upper-case key, and keypad Delete to VK_DELETE.
    // ISO_Level3_Shift maps to the right Alt, and ISO_Left_Tab, which is Shift+Tab, maps to
    // VK_TAB. A keyval with no virtual key, such as Cyrillic a, gives 0.
    const std::pair<unsigned, int> cases[] = {
        {GDK_KEY_a, 'A'},
        {GDK_KEY_Z, 'Z'},
        {GDK_KEY_7, '7'},
        {GDK_KEY_F4, VK_F4},
        {GDK_KEY_F24, VK_F24},
        {GDK_KEY_KP_3, VK_NUMPAD0 + 3},
        {GDK_KEY_Return, VK_RETURN},
        {GDK_KEY_Escape, VK_ESCAPE},
        {GDK_KEY_Shift_R, VK_RSHIFT},
        {GDK_KEY_Control_L, VK_LCONTROL},
        {GDK_KEY_Alt_L, VK_LMENU},
        {GDK_KEY_ISO_Level3_Shift, VK_RMENU},
        {GDK_KEY_Super_L, VK_LWIN},
        {GDK_KEY_Page_Down, VK_NEXT},
        {GDK_KEY_KP_Delete, VK_DELETE},
        {GDK_KEY_minus, VK_OEM_MINUS},
        {GDK_KEY_bracketleft, VK_OEM_4},
        {GDK_KEY_grave, VK_OEM_3},
        {GDK_KEY_AudioPlay, VK_MEDIA_PLAY_PAUSE},
        {GDK_KEY_ISO_Left_Tab, VK_TAB},
        {GDK_KEY_Cyrillic_a, 0},
    };
    for (const auto& [keyval, vk] : cases) {
        EXPECT_EQ(KeyvalToVirtualKey(keyval), vk) << std::hex << keyval;
    }
}

}  // namespace
}  // namespace Quorl
