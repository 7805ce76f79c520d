// The device page of quorl-gallery on the virtual X display, driven by the real pointer and
// keyboard (XTest): dragging the DPI thumb, also below the control, reports each new value on
// the gallery's stdout and the release reports 2; a DPI level's number is typed in place in
// the native entry. On the button map page, a click on a button's label in the map
// (MouseCtrl) reports the press (1) and the click (2) with that button's index, and a double
// click on a macro step opens its editor (30), filled by the page, ended by Enter (29).
#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <thread>
#include <vector>

// X11 last: its macros clash with names in other headers.
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

#include "tests/support/XWindowAt.h"

namespace {

// The scale-1.0 DPI slider of the page, id 120: client (30, 400)-(420, 450); its track runs
// from x 80 for 253 pixels over the steps 1 … 120, the thumb hangs 30 below its top, at
// progress 16 to start with.
constexpr int kSliderId = 120;
constexpr int kTrackLeft = 80;
constexpr int kTrackLength = 253;
constexpr int kThumbY = 436;

int ProgressAt(int clientX) {
    const int p = 119 * (clientX - kTrackLeft) / kTrackLength;
    return 1 + (p < 0 ? 0 : p > 119 ? 119 : p);
}

class Gallery {
public:
    bool Start(const char* page = "device") {
        const char* dir = std::getenv("TALVANE_PROGRAM_DIR");
        if (!dir) {
            return false;
        }
        const std::string program = std::string(dir) + "/quorl-gallery";
        int fds[2];
        if (pipe(fds) != 0) {
            return false;
        }
        pid_ = fork();
        if (pid_ == 0) {
            dup2(fds[1], STDOUT_FILENO);
            close(fds[0]);
            close(fds[1]);
            execl(program.c_str(), program.c_str(), "--open", page, "--quit-after", "20000",
                  static_cast<char*>(nullptr));
            _exit(127);
        }
        close(fds[1]);
        out_ = fds[0];
        fcntl(out_, F_SETFL, O_NONBLOCK);
        return pid_ > 0;
    }
    ~Gallery() {
        if (pid_ > 0) {
            kill(pid_, SIGTERM);
            waitpid(pid_, nullptr, 0);
        }
        if (out_ >= 0) {
            close(out_);
        }
    }
    // Reads what the gallery printed until the line test holds, or the time runs out.
    bool WaitFor(const std::function<bool(const std::string&)>& test, int limitMs = 5000) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(limitMs);
        for (;;) {
            while (next_ < lines_.size()) {
                if (test(lines_[next_++])) {
                    return true;
                }
            }
            if (std::chrono::steady_clock::now() > end) {
                return false;
            }
            pollfd p{out_, POLLIN, 0};
            poll(&p, 1, 50);
            char buffer[4096];
            const ssize_t n = read(out_, buffer, sizeof buffer);
            if (n > 0) {
                partial_.append(buffer, static_cast<size_t>(n));
                size_t at;
                while ((at = partial_.find('\n')) != std::string::npos) {
                    lines_.push_back(partial_.substr(0, at));
                    partial_.erase(0, at + 1);
                }
            }
        }
    }
    // The slider's notifications (code 8 values, and -2 for each code 2) since the last call.
    std::vector<int> Take(int id) {
        std::vector<int> out;
        for (; taken_ < lines_.size(); ++taken_) {
            unsigned nid, code, w;
            long l;
            if (std::sscanf(lines_[taken_].c_str(), "notify %u %u %u %ld", &nid, &code, &w, &l) ==
                    4 &&
                static_cast<int>(nid) == id) {
                out.push_back(code == 8 ? static_cast<int>(w) : code == 2 ? -2 : -100);
            }
        }
        return out;
    }
    const std::vector<std::string>& Lines() const { return lines_; }
    // How many lines WaitFor has looked at.
    size_t Seen() const { return next_; }

private:
    pid_t pid_ = -1;
    int out_ = -1;
    std::string partial_;
    std::vector<std::string> lines_;
    size_t next_ = 0;
    size_t taken_ = 0;
};

// The gallery shown on the X display, with the pointer driven through XTest in the gallery's
// client coordinates.
class GalleryOnScreen {
public:
    // A click that changes nothing a test looks at, and the start of the line that reports it.
    struct Probe {
        std::pair<int, int> at;
        std::string taken;
    };
    // True once the page is shown, mapped and taking the pointer: the probes, clicked in turn,
    // are reported. A window only just mapped may drop the first click, so a person clicks
    // again. The gallery reports clicks in the order they came, so once the latest probe's
    // line is read, every earlier probe it took has been reported before it; the last probe is
    // the last clicked, so that it leaves the page as the tests expect.
    bool Open(const char* page, const std::vector<Probe>& probes) {
        // One connection for the whole run: the server resets when its last client leaves,
        // and a connection made while it does so fails.
        static Display* const shared = XOpenDisplay(nullptr);
        display = shared;
        if (display == nullptr || !gallery.Start(page) ||
            !gallery.WaitFor([&](const std::string& line) {
                return std::sscanf(line.c_str(), "gallery shown at %d,%d", &left, &top) == 2;
            })) {
            return false;
        }
        // Mapped: a window of the gallery covers its client area's corner.
        auto covered = [&] { return WindowCoversPoint(display, left + 10, top + 10); };
        for (int i = 0; i < 200 && !covered(); ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        auto click = [&](const Probe& p, int limitMs) {
            MoveTo(p.at.first, p.at.second);
            Button(true);
            Button(false);
            return gallery.WaitFor(
                [&](const std::string& line) { return line.rfind(p.taken, 0) == 0; }, limitMs);
        };
        bool taken = false;
        size_t next = 0;
        for (int i = 0; i < 10 && covered() && !taken; ++i, next = (next + 1) % probes.size()) {
            taken = click(probes[next], 2000);
        }
        // The window takes clicks now: the rest of the round is not dropped.
        for (; taken && next != 0; next = (next + 1) % probes.size()) {
            taken = click(probes[next], 5000);
        }
        return taken;
    }
    // The device page's probes: clicks on the DPI slider far right and then far left of the
    // track, each a jump of the thumb; it is left at 1.
    bool Open() {
        const std::string value = "notify " + std::to_string(kSliderId) + " 8 ";
        const std::string released = "notify " + std::to_string(kSliderId) + " 2 0 0";
        if (!Open("device", {{{300, 420}, value + std::to_string(ProgressAt(300)) + " "},
                             {{60, 420}, value + "1 "}}) ||
            !gallery.WaitFor([&](const std::string& line) { return line == released; })) {
            return false;
        }
        gallery.Take(0);
        return true;
    }
    // The button map page's: a press on the map beside every label selects nothing (-1,
    // printed unsigned).
    bool OpenButtonMap() { return Open("buttonmap", {{{300, 350}, "notify 801 1 4294967295 0"}}); }
    void MoveTo(int x, int y) {
        XTestFakeMotionEvent(display, -1, left + x, top + y, CurrentTime);
        XFlush(display);
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    void Button(bool down) {
        XTestFakeButtonEvent(display, 1, down ? True : False, CurrentTime);
        XFlush(display);
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }

    Display* display = nullptr;
    Gallery gallery;
    int left = 0, top = 0;
};

TEST(DPISliderOnTheScreen, DraggingTheThumbReportsTheValuesAlsoOutsideTheControl) {
    GalleryOnScreen screen;
    ASSERT_TRUE(screen.Open()) << "no X display or no gallery";
    Gallery& gallery = screen.gallery;
    auto moveTo = [&](int x, int y) { screen.MoveTo(x, y); };
    auto button = [&](bool down) { screen.Button(down); };
    auto released = [&](const std::string& line) {
        return line == "notify " + std::to_string(kSliderId) + " 2 0 0";
    };

    // The probe left the thumb at 1, centred on x 80; a press at x 111 jumps it under the
    // pointer (15) and drags it from there.
    moveTo(111, kThumbY);
    button(true);
    const std::pair<int, int> path[] = {{150, kThumbY}, {200, kThumbY}, {260, 600}, {330, 700}};
    for (auto [x, y] : path) {
        moveTo(x, y);
        // The thumb follows the cursor on its next drag tick, however late a loaded machine
        // makes it: the next move waits for that value.
        const std::string moved =
            "notify " + std::to_string(kSliderId) + " 8 " + std::to_string(ProgressAt(x)) + " ";
        EXPECT_TRUE(gallery.WaitFor([&](const std::string& line) {
            return line.rfind(moved, 0) == 0;
        })) << x
            << "," << y;
    }
    button(false);
    ASSERT_TRUE(gallery.WaitFor(released));
    std::vector<int> seen = gallery.Take(kSliderId);
    ASSERT_GE(seen.size(), 2u);
    EXPECT_EQ(seen.back(), -2);
    seen.pop_back();
    int last = 0;
    for (int v : seen) {
        EXPECT_GT(v, last);  // only new values, on the way right
        last = v;
    }
    for (auto [x, y] : path) {
        EXPECT_NE(std::find(seen.begin(), seen.end(), ProgressAt(x)), seen.end()) << x << "," << y;
    }
    EXPECT_EQ(last, ProgressAt(330));

    // A click on the track left of the thumb: it jumps there, then the release.
    moveTo(100, 420);
    button(true);
    button(false);
    ASSERT_TRUE(gallery.WaitFor(released));
    EXPECT_EQ(gallery.Take(kSliderId), (std::vector<int>{ProgressAt(100), -2}));
}

TEST(ColorButtonExOnTheScreen, TheNumberIsTypedInPlaceAndKeptWhenEditingEnds) {
    GalleryOnScreen screen;
    ASSERT_TRUE(screen.Open()) << "no X display or no gallery";
    Gallery& gallery = screen.gallery;
    Display* display = screen.display;
    const int left = screen.left, top = screen.top;
    auto click = [&](int x, int y) {
        XTestFakeMotionEvent(display, -1, left + x, top + y, CurrentTime);
        XTestFakeButtonEvent(display, 1, True, CurrentTime);
        XTestFakeButtonEvent(display, 1, False, CurrentTime);
        XFlush(display);
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
    };
    auto type = [&](const char* keys) {
        for (const char* k = keys; *k; ++k) {
            const char name[2] = {*k, 0};
            const KeyCode code = XKeysymToKeycode(display, XStringToKeysym(name));
            XTestFakeKeyEvent(display, code, True, CurrentTime);
            XTestFakeKeyEvent(display, code, False, CurrentTime);
            XFlush(display);
            std::this_thread::sleep_for(std::chrono::milliseconds(80));
        }
    };
    auto line = [](const std::string& text) {
        return [text](const std::string& l) { return l == text; };
    };
    // Level 2 (id 116) of the scale-1.0 column: (40, 230)-(140, 260); its number right of the
    // colour strip opens the entry with "800" selected.
    click(90, 245);
    ASSERT_TRUE(gallery.WaitFor(line("notify 116 30 0 0")));
    type("9a05");  // the letter is refused
    ASSERT_TRUE(gallery.WaitFor(line("notify 116 26 0 0")));
    // Level 3 takes the focus: level 2's editing ends with what was typed.
    click(90, 285);
    ASSERT_TRUE(gallery.WaitFor(line("notify 116 29 0 0")));
    ASSERT_TRUE(gallery.WaitFor(line("value 116 905")));
    ASSERT_TRUE(gallery.WaitFor(line("notify 117 30 0 0")));
}

TEST(MouseCtrlOnTheScreen, AClickOnAButtonsLabelSelectsItAndReportsItsIndex) {
    GalleryOnScreen screen;
    ASSERT_TRUE(screen.OpenButtonMap()) << "no X display or no gallery";
    Gallery& gallery = screen.gallery;
    auto moveTo = [&](int x, int y) { screen.MoveTo(x, y); };
    auto button = [&](bool down) { screen.Button(down); };
    // The map at scale 1.0 is control 801 at client (20, 20). A label is 106 x 26: right of
    // the second point for direction 1, left of the first point otherwise (MouseCtrl).
    struct Case {
        int index;
        int x, y;  // the label's centre, client coordinates
    };
    const Case cases[] = {
        {1, 20 + 471 + 53, 20 + 55},   // "Right button", direction 1, second point (470, 55)
        {7, 20 + 471 + 53, 20 + 215},  // "DPI button", direction 1, second point (470, 215)
        {3, 20 + 13 + 53, 20 + 230},   // "Back button", direction 0, first point (120, 230)
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        const std::string press = "notify 801 1 " + std::to_string(c.index) + " 0";
        const std::string click = "notify 801 2 " + std::to_string(c.index) + " 0";
        moveTo(c.x - 10, c.y);
        moveTo(c.x, c.y);
        button(true);
        EXPECT_TRUE(gallery.WaitFor([&](const std::string& line) { return line == press; }));
        button(false);
        EXPECT_TRUE(gallery.WaitFor([&](const std::string& line) { return line == click; }));
    }
    // A press on the map beside every label selects nothing (-1, printed unsigned), and its
    // release reports no click: none comes before the next press, on a label, is reported.
    moveTo(300, 350);
    button(true);
    button(false);
    ASSERT_TRUE(gallery.WaitFor(
        [](const std::string& line) { return line == "notify 801 1 4294967295 0"; }));
    const size_t from = gallery.Seen();
    moveTo(cases[0].x - 10, cases[0].y);
    moveTo(cases[0].x, cases[0].y);
    button(true);
    button(false);
    ASSERT_TRUE(
        gallery.WaitFor([](const std::string& line) { return line == "notify 801 1 1 0"; }));
    const std::vector<std::string>& lines = gallery.Lines();
    for (size_t i = from; i + 1 < gallery.Seen(); ++i) {
        EXPECT_NE(lines[i].rfind("notify 801 2 ", 0), 0u) << lines[i];
    }
}

TEST(CRecordListOnTheScreen, ADoubleClickEditsTheStepInPlace) {
    GalleryOnScreen screen;
    ASSERT_TRUE(screen.OpenButtonMap()) << "no X display or no gallery";
    Gallery& gallery = screen.gallery;
    Display* display = screen.display;
    auto line = [](const std::string& text) {
        return [text](const std::string& l) { return l == text; };
    };
    auto key = [&](const char* name) {
        const KeyCode code = XKeysymToKeycode(display, XStringToKeysym(name));
        XTestFakeKeyEvent(display, code, True, CurrentTime);
        XTestFakeKeyEvent(display, code, False, CurrentTime);
        XFlush(display);
        std::this_thread::sleep_for(std::chrono::milliseconds(80));
    };
    // The step list is control 860 at client (900, 20), rows of 30: row 3's middle.
    screen.MoveTo(1100, 20 + 3 * 30 + 15);
    for (int i = 0; i < 2; ++i) {
        XTestFakeButtonEvent(display, 1, True, CurrentTime);
        XTestFakeButtonEvent(display, 1, False, CurrentTime);
    }
    XFlush(display);
    ASSERT_TRUE(gallery.WaitFor(line("notify 860 30 0 0")));
    // The page put "Ctrl" in the editor; typing goes after it, not over it.
    key("a");
    key("Return");
    ASSERT_TRUE(gallery.WaitFor(line("notify 860 29 0 3")));
    EXPECT_TRUE(gallery.WaitFor(line("step 3 Ctrla")));
}

}  // namespace
