// The sliders page of quorl-gallery on the virtual X display, driven by the real pointer
// (XTest): a drag and a click on a slider report its positions on the gallery's stdout.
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

// The slider with id 21 of the page: client (260, 70)-(560, 100), range 0 … 255, a 30-pixel
// thumb, so its track runs from x 275 to 545.
constexpr int kSliderId = 21;
constexpr int kTrackLeft = 275;
constexpr int kTrackLength = 270;
constexpr int kSliderY = 85;

int ValueAt(int clientX) {
    const int v = (clientX - kTrackLeft) * 255 / kTrackLength;
    return v < 0 ? 0 : v > 255 ? 255 : v;
}

class Gallery {
public:
    bool Start() {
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
            execl(program.c_str(), program.c_str(), "--open", "sliders", "--quit-after", "20000",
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

private:
    pid_t pid_ = -1;
    int out_ = -1;
    std::string partial_;
    std::vector<std::string> lines_;
    size_t next_ = 0;
    size_t taken_ = 0;
};

TEST(SliderOnTheScreen, ARealDragAndClickReportThePositions) {
    Display* display = XOpenDisplay(nullptr);
    ASSERT_NE(display, nullptr) << "no X display";
    Gallery gallery;
    ASSERT_TRUE(gallery.Start());
    int left = 0, top = 0;
    ASSERT_TRUE(gallery.WaitFor([&](const std::string& line) {
        return std::sscanf(line.c_str(), "gallery shown at %d,%d", &left, &top) == 2;
    }));
    // Mapped: a window of the gallery covers its client area's corner.
    auto covered = [&] { return WindowCoversPoint(display, left + 10, top + 10); };
    for (int i = 0; i < 100 && !covered(); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    ASSERT_TRUE(covered()) << "the gallery's window was never mapped";
    auto moveTo = [&](int x, int y) {
        XTestFakeMotionEvent(display, -1, left + x, top + y, CurrentTime);
        XFlush(display);
        std::this_thread::sleep_for(std::chrono::milliseconds(60));
    };
    // Waits until the slider reported that value: the thumb followed the pointer there.
    auto reported = [&](int value) {
        return gallery.WaitFor([&](const std::string& line) {
            unsigned id = 0, code = 0, w = 0;
            long l = 0;
            return std::sscanf(line.c_str(), "notify %u %u %u %ld", &id, &code, &w, &l) == 4 &&
                   static_cast<int>(id) == kSliderId && code == 8 && static_cast<int>(w) == value;
        });
    };
    auto button = [&](bool down) {
        XTestFakeButtonEvent(display, 1, down ? True : False, CurrentTime);
        XFlush(display);
        std::this_thread::sleep_for(std::chrono::milliseconds(60));
    };
    auto done = [&](const std::string& line) {
        return line == "notify " + std::to_string(kSliderId) + " 2 0 0";
    };

    // Ready for the pointer once a click on the track is reported (the thumb jumps to x 300);
    // a window only just mapped drops the first, so a person clicks again (a click it takes is
    // reported well within the wait, so none is counted twice).
    bool ready = false;
    for (int i = 0; i < 10 && !ready; ++i) {
        moveTo(300, kSliderY);
        button(true);
        button(false);
        ready = gallery.WaitFor(done, 2000);
    }
    ASSERT_TRUE(ready) << "the slider never took a click";
    gallery.Take(kSliderId);

    // Drag the thumb from x 410 (a press there jumps it under the pointer) right in steps, past the
    // end, and let go there; each step waits until the thumb followed, so a loaded machine misses
    // none.
    moveTo(410, kSliderY);
    button(true);
    const int steps[] = {430, 470, 500, 620};
    for (int x : steps) {
        moveTo(x, kSliderY);
        ASSERT_TRUE(reported(ValueAt(x))) << "the thumb did not follow to " << x;
    }
    button(false);
    ASSERT_TRUE(gallery.WaitFor(done));
    std::vector<int> seen = gallery.Take(kSliderId);
    ASSERT_GE(seen.size(), 2u);
    EXPECT_EQ(seen.back(), -2);
    seen.pop_back();
    // Every position reported lies on the way and rises (the press itself puts the thumb's
    // value under the pointer); the last is the end of the range.
    ASSERT_FALSE(seen.empty());
    EXPECT_EQ(seen.front(), ValueAt(410));
    int last = -1;
    for (int v : seen) {
        EXPECT_GT(v, last);
        last = v;
    }
    EXPECT_EQ(last, 255);
    for (int x : {430, 470, 500}) {
        EXPECT_NE(std::find(seen.begin(), seen.end(), ValueAt(x)), seen.end()) << x;
    }

    // A click on the track beside the thumb: the thumb jumps there.
    moveTo(300, kSliderY);
    button(true);
    button(false);
    ASSERT_TRUE(gallery.WaitFor(done));
    EXPECT_EQ(gallery.Take(kSliderId), (std::vector<int>{ValueAt(300), -2}));

    // The disabled slider (id 23, at y 210 … 240) reports nothing: once a click on the enabled
    // one after it is reported, the gallery has handled the drag before it.
    moveTo(400, 225);
    button(true);
    moveTo(450, 225);
    button(false);
    moveTo(320, kSliderY);
    button(true);
    button(false);
    ASSERT_TRUE(gallery.WaitFor(done));
    EXPECT_TRUE(gallery.Take(23).empty());
    XCloseDisplay(display);
}

}  // namespace
