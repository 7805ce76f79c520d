// The edits page of quorl-gallery under a real (virtual) X server, typed into through XTest:
// each field's text is read back from what the gallery prints when its editing ends. The
// clipboard is filled by this process with GTK, which serves it while the test waits.
#include <gtest/gtest.h>
#include <gtk/gtk.h>

#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "quorl/gallery/EditsPageLayout.h"

// X11 last: its macros clash with names in the headers above.
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

#include <X11/keysym.h>
#include "tests/support/XWindowAt.h"

extern char** environ;

namespace Quorl::Gallery {
namespace {

using namespace EditsLayout;
using Clock = std::chrono::steady_clock;

// Lets this process's GTK answer clipboard requests for a while.
void Pump(int ms) {
    const auto end = Clock::now() + std::chrono::milliseconds(ms);
    while (Clock::now() < end) {
        while (gtk_events_pending()) {
            gtk_main_iteration_do(FALSE);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

// Lets this process's GTK run until the condition holds; false if it never did.
bool PumpUntil(const std::function<bool()>& done) {
    const auto end = Clock::now() + std::chrono::seconds(10);
    while (!done()) {
        if (Clock::now() > end) {
            return false;
        }
        Pump(20);
    }
    return true;
}

// quorl-gallery --open edits, its stdout read line by line.
class EditsGallery {
public:
    EditsGallery() {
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
            const_cast<char*>("edits"),         const_cast<char*>("--quit-after"),
            const_cast<char*>("40000"),         nullptr};
        if (posix_spawn(&m_pid, program.c_str(), &actions, nullptr, argv.data(), environ) != 0) {
            m_pid = -1;
        }
        posix_spawn_file_actions_destroy(&actions);
        close(fds[1]);
        m_out = fds[0];
    }
    ~EditsGallery() {
        if (m_pid > 0) {
            kill(m_pid, SIGTERM);
            waitpid(m_pid, nullptr, 0);
        }
        if (m_out >= 0) {
            close(m_out);
        }
    }
    bool Started() const { return m_pid > 0; }
    // The next line starting with the prefix, or "" after the time limit; GTK runs meanwhile.
    std::string WaitFor(const std::string& prefix, int limitMs = 8000) {
        const auto end = Clock::now() + std::chrono::milliseconds(limitMs);
        while (true) {
            for (size_t i = m_seen; i < m_lines.size(); ++i) {
                if (m_lines[i].rfind(prefix, 0) == 0) {
                    m_seen = i + 1;
                    return m_lines[i];
                }
            }
            if (Clock::now() > end) {
                return "";
            }
            ReadSome(20);
            Pump(10);
        }
    }

private:
    void ReadSome(int limitMs) {
        pollfd p{m_out, POLLIN, 0};
        if (poll(&p, 1, limitMs) <= 0) {
            return;
        }
        char buf[512];
        const ssize_t n = read(m_out, buf, sizeof buf);
        if (n <= 0) {
            return;
        }
        m_partial.append(buf, static_cast<size_t>(n));
        for (size_t nl; (nl = m_partial.find('\n')) != std::string::npos;) {
            m_lines.push_back(m_partial.substr(0, nl));
            m_partial.erase(0, nl + 1);
        }
    }

    pid_t m_pid = -1;
    int m_out = -1;
    std::string m_partial;
    std::vector<std::string> m_lines;
    size_t m_seen = 0;
};

class EditsPageXTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        gtk_init(nullptr, nullptr);
        display = XOpenDisplay(nullptr);
    }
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
        // Mapped: a window of the gallery covers its client area's corner.
        auto covered = [&] { return WindowCoversPoint(display, origin.x + 10, origin.y + 10); };
        ASSERT_TRUE(PumpUntil(covered)) << "the gallery's window was never mapped";
    }
    // The first click of a test: a window only just mapped may drop it, so a person clicks
    // again until the field reports that it opened (a click it takes is reported well within
    // the wait, so none is made twice). The line that came, or "".
    std::string OpenField(CPoint client, const std::string& opened) {
        for (int i = 0; i < 5; ++i) {
            ClickAt(client);
            const std::string line = gallery.WaitFor(opened, 3000);
            if (!line.empty()) {
                return line;
            }
        }
        return "";
    }
    void ClickAt(CPoint client) {
        const int x = origin.x + client.x, y = origin.y + client.y;
        XTestFakeMotionEvent(display, -1, x, y, CurrentTime);
        XFlush(display);
        Pump(150);
        XTestFakeButtonEvent(display, 1, True, CurrentTime);
        XFlush(display);
        Pump(50);
        XTestFakeButtonEvent(display, 1, False, CurrentTime);
        XFlush(display);
        Pump(300);
    }
    void Key(KeySym sym, KeySym modifier = NoSymbol) {
        const KeyCode mod = modifier == NoSymbol ? 0 : XKeysymToKeycode(display, modifier);
        const KeyCode code = XKeysymToKeycode(display, sym);
        ASSERT_NE(code, 0) << sym;
        if (mod) {
            XTestFakeKeyEvent(display, mod, True, CurrentTime);
        }
        XTestFakeKeyEvent(display, code, True, CurrentTime);
        XTestFakeKeyEvent(display, code, False, CurrentTime);
        if (mod) {
            XTestFakeKeyEvent(display, mod, False, CurrentTime);
        }
        XFlush(display);
        Pump(60);
    }
    // Characters the keyboard map lacks (Cyrillic on a US map) go through a spare key code,
    // bound to the character's keysym for each press, as a layout switch would. The binding
    // changes only once `arrived` saw the field take the character before: the field reads the
    // key through the map as it is when it handles the press, not as it was when it was sent.
    void TypeText(const std::u32string& text, const std::function<bool()>& arrived) {
        int low = 0, high = 0;
        XDisplayKeycodes(display, &low, &high);
        int perCode = 0;
        KeySym* map =
            XGetKeyboardMapping(display, static_cast<KeyCode>(low), high - low + 1, &perCode);
        KeyCode spare = 0;
        for (int kc = high; kc >= low && !spare; --kc) {
            bool empty = true;
            for (int i = 0; i < perCode; ++i) {
                empty = empty && map[(kc - low) * perCode + i] == NoSymbol;
            }
            if (empty) {
                spare = static_cast<KeyCode>(kc);
            }
        }
        XFree(map);
        ASSERT_NE(spare, 0) << "no spare key code";
        for (char32_t ch : text) {
            KeySym sym = ch < 0x100 ? static_cast<KeySym>(ch) : 0x01000000 | ch;
            KeySym pair[2] = {sym, sym};
            XChangeKeyboardMapping(display, spare, 2, pair, 1);
            XSync(display, False);
            Pump(80);
            XTestFakeKeyEvent(display, spare, True, CurrentTime);
            XTestFakeKeyEvent(display, spare, False, CurrentTime);
            XFlush(display);
            ASSERT_TRUE(arrived()) << "character " << static_cast<unsigned>(ch) << " not taken";
        }
        KeySym none[2] = {NoSymbol, NoSymbol};
        XChangeKeyboardMapping(display, spare, 2, none, 1);
        XSync(display, False);
    }
    static std::string Id(UINT id) { return std::to_string(id); }
    // The server knows this process as the clipboard's owner, so a paste asks it.
    static bool ClipboardOwned() {
        return XGetSelectionOwner(display, XInternAtom(display, "CLIPBOARD", False)) != None;
    }

    static inline Display* display = nullptr;
    EditsGallery gallery;
    CPoint origin;
};

TEST_F(EditsPageXTest, ANumberTypedPastTheRangeIsClampedWhenTabLeavesTheField) {
    ASSERT_EQ(OpenField(kNumber.CenterPoint(), "notify " + Id(kNumberId) + " 30"),
              "notify " + Id(kNumberId) + " 30 0 0");
    // The whole value is selected: typing replaces it; letters never get in.
    for (KeySym k : {XK_9, XK_a, XK_9, XK_9, XK_9, XK_9, XK_9, XK_9}) {
        Key(k);
    }
    ASSERT_FALSE(gallery.WaitFor("notify " + Id(kNumberId) + " 26").empty());
    Key(XK_Tab);
    EXPECT_EQ(gallery.WaitFor("notify " + Id(kNumberId) + " 29"),
              "notify " + Id(kNumberId) + " 29 0 0");
    EXPECT_EQ(gallery.WaitFor("text " + Id(kNumberId) + " "), "text " + Id(kNumberId) + " 12000");
    // Tab went on to the next field, which took the keyboard.
    EXPECT_EQ(gallery.WaitFor("notify " + Id(kNumber2Id) + " 30"),
              "notify " + Id(kNumber2Id) + " 30 0 0");
    Key(XK_BackSpace);
    Key(XK_Escape);
    EXPECT_EQ(gallery.WaitFor("text " + Id(kNumber2Id) + " "), "text " + Id(kNumber2Id) + " 5")
        << "Escape brings the value back";
}

TEST_F(EditsPageXTest, TextPastedFromTheClipboardArrivesInTheField) {
    gtk_clipboard_set_text(gtk_clipboard_get(GDK_SELECTION_CLIPBOARD), "Pasted ✓ текст", -1);
    ASSERT_TRUE(PumpUntil(ClipboardOwned));
    ASSERT_FALSE(OpenField(kHint.CenterPoint(), "notify " + Id(kHintId) + " 30").empty());
    Key(XK_v, XK_Control_L);
    ASSERT_FALSE(gallery.WaitFor("notify " + Id(kHintId) + " 26").empty());
    Key(XK_Return);
    EXPECT_EQ(gallery.WaitFor("text " + Id(kHintId) + " "),
              "text " + Id(kHintId) + " Pasted ✓ текст");

    // Pasted into the number field, only the digits arrive.
    gtk_clipboard_set_text(gtk_clipboard_get(GDK_SELECTION_CLIPBOARD), "4 5x6\n", -1);
    ASSERT_TRUE(PumpUntil(ClipboardOwned));
    ClickAt(kNumber.CenterPoint());
    ASSERT_FALSE(gallery.WaitFor("notify " + Id(kNumberId) + " 30").empty());
    Key(XK_v, XK_Control_L);
    ASSERT_FALSE(gallery.WaitFor("notify " + Id(kNumberId) + " 26").empty());
    Key(XK_Return);
    EXPECT_EQ(gallery.WaitFor("text " + Id(kNumberId) + " "), "text " + Id(kNumberId) + " 456");
}

TEST_F(EditsPageXTest, CyrillicTypedIntoTheMultiLineField) {
    ASSERT_FALSE(
        OpenField(CPoint(kMulti.left + 40, kMulti.top + 20), "notify " + Id(kMultiId) + " 30")
            .empty());
    Key(XK_Return);  // a new line in a multi-line field
    ASSERT_FALSE(gallery.WaitFor("notify " + Id(kMultiId) + " 26").empty());
    // Each character changes the text once.
    TypeText(U"Съешь ещё",
             [&] { return !gallery.WaitFor("notify " + Id(kMultiId) + " 26").empty(); });
    Key(XK_Tab);
    const std::string text = gallery.WaitFor("text " + Id(kMultiId) + " ");
    ASSERT_FALSE(text.empty());
    const std::string typed = "\\nСъешь ещё";
    ASSERT_GE(text.size(), typed.size());
    EXPECT_EQ(text.substr(text.size() - typed.size()), typed) << text;
}

}  // namespace
}  // namespace Quorl::Gallery
