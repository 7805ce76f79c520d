// The buttons page of quorl-gallery under a real (virtual) X server, driven with XTest: what
// it prints on stdout is what its controls notified, and the screen shows their new state.
#include <gtest/gtest.h>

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

#include "quorl/gallery/ButtonsPageLayout.h"

// X11 last: its macros clash with names in the headers above.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>

extern char** environ;

namespace Quorl::Gallery {
namespace {

using namespace ButtonsLayout;
using Clock = std::chrono::steady_clock;

// quorl-gallery --open buttons, its stdout read line by line.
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
            const_cast<char*>("buttons"),       const_cast<char*>("--quit-after"),
            const_cast<char*>("30000"),         nullptr};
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
    // Reads what is printed until a line starts with the prefix; that line, or "" after the
    // time limit.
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
    // Every line printed so far that starts with the prefix.
    std::vector<std::string> Lines(const std::string& prefix) {
        ReadSome(50);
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

class ButtonsPageXTest : public ::testing::Test {
protected:
    // One connection for the suite: the server resets when its last client leaves.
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
        // Wait until the page is on the screen: its Apply button is drawn.
        ASSERT_TRUE(Until([&] { return Brightness(BoxCentre(RadioRect(0))) > 400; }));
    }
    void ClickAt(CPoint client) {
        const int x = origin.x + client.x, y = origin.y + client.y;
        XTestFakeMotionEvent(display, -1, x - 3, y, CurrentTime);
        XFlush(display);
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        XTestFakeMotionEvent(display, -1, x, y, CurrentTime);
        XFlush(display);
        std::this_thread::sleep_for(std::chrono::milliseconds(150));
        XTestFakeButtonEvent(display, 1, True, CurrentTime);
        XFlush(display);
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        XTestFakeButtonEvent(display, 1, False, CurrentTime);
        XFlush(display);
    }
    // Red + green + blue of a client pixel as the screen shows it.
    int Brightness(CPoint client) {
        XImage* image = XGetImage(display, DefaultRootWindow(display), origin.x + client.x,
                                  origin.y + client.y, 1, 1, AllPlanes, ZPixmap);
        if (!image) {
            return -1;
        }
        const unsigned long p = XGetPixel(image, 0, 0);
        XDestroyImage(image);
        return static_cast<int>(((p >> 16) & 255) + ((p >> 8) & 255) + (p & 255));
    }
    static bool Until(const std::function<bool()>& done, int limitMs = 5000) {
        const auto end = Clock::now() + std::chrono::milliseconds(limitMs);
        while (!done()) {
            if (Clock::now() > end) {
                return false;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return true;
    }

    static inline Display* display = nullptr;
    GalleryProcess gallery;
    CPoint origin;
};

TEST_F(ButtonsPageXTest, AClickOnARadioButtonChecksItAndUnchecksItsPartner) {
    const CRect first = RadioRect(0), second = RadioRect(1);
    ASSERT_LT(Brightness(BoxCentre(second)), 250);  // unchecked: the box's dark fill
    ClickAt(CPoint(second.left + 40, (second.top + second.bottom) / 2));
    EXPECT_EQ(gallery.WaitFor("notify " + std::to_string(kRadioFirstId + 1) + " "),
              "notify " + std::to_string(kRadioFirstId + 1) + " 2 0 0");
    // The dot moved from the first box to the second.
    EXPECT_TRUE(Until([&] {
        return Brightness(BoxCentre(second)) > 400 && Brightness(BoxCentre(first)) < 250;
    })) << Brightness(BoxCentre(second))
        << " " << Brightness(BoxCentre(first));
    // The partner was unchecked without a word: nothing of it came before a later click's
    // notification.
    ClickAt(CPoint(kApply.left + 20, (kApply.top + kApply.bottom) / 2));
    const std::string later = "notify " + std::to_string(kApplyId) + " 2";
    ASSERT_EQ(gallery.WaitFor(later), later + " 0 0");
    EXPECT_TRUE(gallery.Lines("notify " + std::to_string(kRadioFirstId) + " ").empty());
}

TEST_F(ButtonsPageXTest, AClickOnAPushButtonNotifiesPressThenClick) {
    ClickAt(CPoint(kApply.left + 20, (kApply.top + kApply.bottom) / 2));
    const std::string prefix = "notify " + std::to_string(kApplyId) + " ";
    EXPECT_EQ(gallery.WaitFor(prefix), prefix + "1 0 0");
    EXPECT_EQ(gallery.WaitFor(prefix), prefix + "2 0 0");
}

}  // namespace
}  // namespace Quorl::Gallery
