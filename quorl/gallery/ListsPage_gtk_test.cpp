// The lists page of quorl-gallery under a real (virtual) X server, driven with XTest: a rename
// typed in Cyrillic through the keyboard map into the list's native edit, and a combo box
// opened by a click and chosen from with the keyboard. What the page prints on stdout is what
// its controls notified. With QUORL_SCREENSHOT_DIR set the screen is saved there as PNG
// (lists-popup.png, lists-editor.png, lists-above.png) for people to look at.
#include <gtest/gtest.h>

#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "quorl/core/CString.h"
#include "quorl/gallery/ListsPageLayout.h"
#include "quorl/render/Bitmap.h"

// X11 last: its macros clash with names in the headers above.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

extern char** environ;

namespace Quorl::Gallery {
namespace {

using namespace ListsLayout;
using Clock = std::chrono::steady_clock;

void Pause(int ms) {
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

// quorl-gallery --open lists, its stdout read line by line.
class GalleryProcess {
public:
    GalleryProcess() {
        const char* dir = std::getenv("TALVANE_PROGRAM_DIR");
        const std::string program = std::string(dir ? dir : ".") + "/quorl-gallery";
        int fds[2];
        if (pipe(fds) != 0) {
            return;
        }
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
        posix_spawn_file_actions_addclose(&actions, fds[0]);
        std::vector<char*> argv = {
            const_cast<char*>(program.c_str()), const_cast<char*>("--open"),
            const_cast<char*>("lists"),         const_cast<char*>("--quit-after"),
            const_cast<char*>("60000"),         nullptr};
        if (posix_spawn(&m_pid, program.c_str(), &actions, nullptr, argv.data(), environ) != 0) {
            m_pid = -1;
        }
        posix_spawn_file_actions_destroy(&actions);
        close(fds[1]);
        m_out = fds[0];
    }
    ~GalleryProcess() {
        if (m_pid > 0) {
            kill(m_pid, SIGTERM);
            waitpid(m_pid, nullptr, 0);
        }
        if (m_out >= 0) {
            close(m_out);
        }
    }
    bool Started() const { return m_pid > 0; }
    // The first line from now on that starts with the prefix, or "" after the time limit.
    std::string WaitFor(const std::string& prefix, int limitMs = 8000) {
        const auto end = Clock::now() + std::chrono::milliseconds(limitMs);
        while (true) {
            for (size_t i = m_seen; i < m_lines.size(); ++i) {
                if (m_lines[i].rfind(prefix, 0) == 0) {
                    m_seen = i + 1;
                    return m_lines[i];
                }
            }
            const auto left =
                std::chrono::duration_cast<std::chrono::milliseconds>(end - Clock::now());
            if (left.count() <= 0 || !ReadSome(static_cast<int>(left.count()))) {
                return "";
            }
        }
    }
    std::vector<std::string> Lines(const std::string& prefix) {
        while (ReadSome(50)) {
        }
        std::vector<std::string> out;
        for (const std::string& l : m_lines) {
            if (l.rfind(prefix, 0) == 0) {
                out.push_back(l);
            }
        }
        return out;
    }

private:
    bool ReadSome(int limitMs) {
        pollfd p{m_out, POLLIN, 0};
        if (poll(&p, 1, limitMs) <= 0) {
            return false;
        }
        char buf[512];
        const ssize_t n = read(m_out, buf, sizeof buf);
        if (n <= 0) {
            return false;
        }
        m_partial.append(buf, static_cast<size_t>(n));
        for (size_t nl; (nl = m_partial.find('\n')) != std::string::npos;) {
            m_lines.push_back(m_partial.substr(0, nl));
            m_partial.erase(0, nl + 1);
        }
        return true;
    }

    pid_t m_pid = -1;
    int m_out = -1;
    std::string m_partial;
    std::vector<std::string> m_lines;
    size_t m_seen = 0;
};

class ListsPageXTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { display = XOpenDisplay(nullptr); }
    static void TearDownTestSuite() {
        if (display) {
            XCloseDisplay(display);
        }
        display = nullptr;
    }
    void SetUp() override {
        ASSERT_NE(display, nullptr) << "no display (the test runs under xvfb-run)";
        ASSERT_TRUE(gallery.Started());
        const std::string shown = gallery.WaitFor("gallery shown at ");
        ASSERT_FALSE(shown.empty()) << "the gallery did not start";
        std::istringstream in(shown.substr(17));
        char comma = 0;
        in >> origin.x >> comma >> origin.y;
        // The page is on the screen once the profile list's current row is filled.
        ASSERT_TRUE(Until([&] { return Pixel(CPoint(30, 184)) == 0xFF3E556Du; }))
            << std::hex << Pixel(CPoint(30, 184));
    }
    void MoveTo(CPoint client) {
        XTestFakeMotionEvent(display, -1, origin.x + client.x - 3, origin.y + client.y,
                             CurrentTime);
        XFlush(display);
        Pause(80);
        XTestFakeMotionEvent(display, -1, origin.x + client.x, origin.y + client.y, CurrentTime);
        XFlush(display);
        Pause(120);
    }
    void Click(CPoint client, unsigned button = 1) {
        MoveTo(client);
        XTestFakeButtonEvent(display, button, True, CurrentTime);
        XFlush(display);
        Pause(50);
        XTestFakeButtonEvent(display, button, False, CurrentTime);
        XFlush(display);
        Pause(150);
    }
    void Key(KeySym sym) {
        const KeyCode code = XKeysymToKeycode(display, sym);
        XTestFakeKeyEvent(display, code, True, CurrentTime);
        XTestFakeKeyEvent(display, code, False, CurrentTime);
        XFlush(display);
        Pause(60);
    }
    // Types any text through the keyboard map. Each character's keysym is put on a spare key
    // code of its own, as a keyboard layout of that language would have it, and the whole map
    // is in place before the first key goes out: the editor reads a key through the map as it
    // is when it handles the press, so the map never changes while keys wait.
    void Type(const std::wstring& text) {
        int low = 0, high = 0;
        XDisplayKeycodes(display, &low, &high);
        int perCode = 0;
        KeySym* map =
            XGetKeyboardMapping(display, static_cast<KeyCode>(low), high - low + 1, &perCode);
        std::vector<KeyCode> spare;
        for (int kc = high; kc >= low; --kc) {
            bool empty = true;
            for (int i = 0; i < perCode; ++i) {
                empty = empty && map[(kc - low) * perCode + i] == NoSymbol;
            }
            if (empty) {
                spare.push_back(static_cast<KeyCode>(kc));
            }
        }
        XFree(map);
        std::map<wchar_t, KeyCode> codes;
        for (wchar_t ch : text) {
            if (codes.count(ch) == 0) {
                ASSERT_LT(codes.size(), spare.size()) << "too few spare key codes";
                codes[ch] = spare[codes.size()];
            }
        }
        for (auto [ch, code] : codes) {
            KeySym sym = ch < 0x100 ? static_cast<KeySym>(ch) : 0x1000000 | static_cast<KeySym>(ch);
            KeySym pair[2] = {sym, sym};
            XChangeKeyboardMapping(display, code, 2, pair, 1);
        }
        XSync(display, False);
        for (wchar_t ch : text) {
            XTestFakeKeyEvent(display, codes[ch], True, CurrentTime);
            XTestFakeKeyEvent(display, codes[ch], False, CurrentTime);
            XFlush(display);
            Pause(60);
        }
        typed_.insert(typed_.end(), codes.begin(), codes.end());
    }
    // The spare key codes go back to no symbol once the test is over (the server's map outlives
    // the test), when every key bound to them has been handled.
    void TearDown() override {
        for (auto [ch, code] : typed_) {
            KeySym none[2] = {NoSymbol, NoSymbol};
            XChangeKeyboardMapping(display, code, 2, none, 1);
        }
        if (display) {
            XSync(display, False);
        }
    }
    ARGB Pixel(CPoint client) {
        XImage* image = XGetImage(display, DefaultRootWindow(display), origin.x + client.x,
                                  origin.y + client.y, 1, 1, AllPlanes, ZPixmap);
        if (!image) {
            return 0;
        }
        const unsigned long p = XGetPixel(image, 0, 0);
        XDestroyImage(image);
        return 0xFF000000u | static_cast<ARGB>(p & 0xFFFFFF);
    }
    // The page and what lies around it, when screenshots are asked for.
    void Screenshot(const char* name) {
        const char* dir = std::getenv("QUORL_SCREENSHOT_DIR");
        if (!dir) {
            return;
        }
        Pause(300);
        const Window root = DefaultRootWindow(display);
        XWindowAttributes attributes;
        XGetWindowAttributes(display, root, &attributes);
        XImage* image = XGetImage(display, root, 0, 0, static_cast<unsigned>(attributes.width),
                                  static_cast<unsigned>(attributes.height), AllPlanes, ZPixmap);
        if (!image) {
            return;
        }
        Bitmap shot(attributes.width, attributes.height);
        for (int y = 0; y < attributes.height; ++y) {
            for (int x = 0; x < attributes.width; ++x) {
                shot.SetPixel(x, y,
                              0xFF000000u | static_cast<ARGB>(XGetPixel(image, x, y) & 0xFFFFFF));
            }
        }
        XDestroyImage(image);
        shot.SavePng(CString::FromUtf8(std::string(dir) + "/" + name));
    }
    static bool Until(const std::function<bool()>& done, int limitMs = 5000) {
        const auto end = Clock::now() + std::chrono::milliseconds(limitMs);
        while (!done()) {
            if (Clock::now() > end) {
                return false;
            }
            Pause(50);
        }
        return true;
    }

    static inline Display* display = nullptr;
    std::vector<std::pair<wchar_t, KeyCode>> typed_;
    GalleryProcess gallery;
    CPoint origin;
};

TEST_F(ListsPageXTest, ACyrillicRenameTypedIntoTheRowsEditorIsCommittedWithEnter) {
    const CPoint row = ProfileRowPoint(0);
    Click(row, 3);  // the right button opens the editor over the row
    // The editor: almost black over the row.
    ASSERT_TRUE(Until([&] { return Pixel(CPoint(row.x + 120, row.y)) == 0xFF050505u; }))
        << std::hex << Pixel(CPoint(row.x + 120, row.y));
    // Replace the whole text, as a user selecting it first would.
    XTestFakeKeyEvent(display, XKeysymToKeycode(display, XK_Control_L), True, CurrentTime);
    Key(XK_a);
    XTestFakeKeyEvent(display, XKeysymToKeycode(display, XK_Control_L), False, CurrentTime);
    XFlush(display);
    Type(L"Профиль 2");
    Screenshot("lists-editor.png");
    Key(XK_Return);
    EXPECT_EQ(gallery.WaitFor("notify 60 29 "), "notify 60 29 0 0");
    EXPECT_EQ(gallery.WaitFor("renamed "), "renamed 0 Профиль 2");
    // The editor is gone and the row shows its text again on its selected fill.
    EXPECT_TRUE(Until([&] { return Pixel(CPoint(row.x + 120, row.y)) == 0xFF3E556Du; }))
        << std::hex << Pixel(CPoint(row.x + 120, row.y));

    // Renaming again without a change reports nothing.
    Click(row, 3);
    ASSERT_TRUE(Until([&] { return Pixel(CPoint(row.x + 120, row.y)) == 0xFF050505u; }));
    Key(XK_Return);
    // Closed: a report of it would have come before the row is drawn again.
    ASSERT_TRUE(Until([&] { return Pixel(CPoint(row.x + 120, row.y)) == 0xFF3E556Du; }));
    EXPECT_EQ(gallery.Lines("notify 60 29 ").size(), 1u);
}

TEST_F(ListsPageXTest, AComboOpenedByAClickChoosesItsThirdItemFromTheKeyboard) {
    const CRect box = ModelsRect();
    Click(CPoint(box.left + 40, box.top + 15));
    // The list opens 2 pixels below the box: its hover fill follows the keys.
    const CPoint third(box.left + 60, box.bottom + 2 + 6 + 30 * 2 + 15);
    MoveTo(CPoint(box.right + 100, box.top + 15));  // the pointer away from the list
    // The highlight starts on the chosen first model: two steps down is the third.
    Key(XK_Down);
    Key(XK_Down);
    ASSERT_TRUE(Until([&] { return Pixel(CPoint(third.x - 50, third.y - 12)) == 0xFF3F556Du; }))
        << std::hex << Pixel(CPoint(third.x - 50, third.y - 12));
    Screenshot("lists-popup.png");
    Key(XK_Return);
    EXPECT_EQ(gallery.WaitFor("notify 50 2 "), "notify 50 2 2 0");
    // Closed: the page shows again where the list was.
    EXPECT_TRUE(Until([&] { return Pixel(CPoint(third.x - 50, third.y - 12)) != 0xFF3F556Du; }));

    // A click opens it again, a click on the box closes it without a choice.
    Click(CPoint(box.left + 40, box.top + 15));
    ASSERT_TRUE(Until([&] {
        return Pixel(CPoint(box.left + 10, box.bottom + 8 + 2 * 30 + 3)) == 0xFF3F556Du;
    })) << "the chosen row is shown selected";
    Click(CPoint(box.left + 40, box.top + 15));
    EXPECT_TRUE(Until(
        [&] { return Pixel(CPoint(box.left + 10, box.bottom + 8 + 2 * 30 + 3)) != 0xFF3F556Du; }));
    // A choice would have been reported before the list was drawn away.
    EXPECT_EQ(gallery.Lines("notify 50 2 ").size(), 1u);

    // Escape closes the list of the combo near the bottom, which opened above it.
    const CRect bottom = BottomRect();
    Click(CPoint(bottom.left + 40, bottom.top + 15));
    const CPoint aboveRow(bottom.left + 10, bottom.top - 2 - 6 - 30 + 3);  // its last row
    ASSERT_TRUE(Until([&] { return Pixel(aboveRow) == 0xFF3F556Du; }))
        << std::hex << Pixel(aboveRow);
    Screenshot("lists-above.png");
    Key(XK_Escape);
    EXPECT_TRUE(Until([&] { return Pixel(aboveRow) != 0xFF3F556Du; }));
    EXPECT_TRUE(gallery.Lines("notify 70 2 ").empty());
}

}  // namespace
}  // namespace Quorl::Gallery
