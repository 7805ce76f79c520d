#!/usr/bin/env python3
"""The main window as a person starts it, against a virtual mouse behind its receiver, on a
virtual X display started with -fbdir: the time from launch to the first painted frame (read
from the display's frame buffer), the resident memory 2 s after that frame, and, over --idle
seconds each while shown and untouched and while hidden in the tray, the wake-ups (voluntary
context switches of all its threads) per second and the CPU it takes. Prints the figures,
medians of --runs launches for the first two.

  main_window_process_bench.py PROGRAM_DIR FRAMEBUFFER [--runs N] [--idle SECONDS]
"""
import argparse
import os
import statistics
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests",
                                "support"))
import xvfb_screen  # noqa: E402
from program_session import click, environment, quit_window  # noqa: E402

TITLE_BAR = (33, 45, 59)  # the title bar's colour


def cpu_seconds(pid):
    with open("/proc/%d/stat" % pid) as f:
        fields = f.read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / os.sysconf("SC_CLK_TCK")


def schedstat_seconds(pid, field):
    """A field of its threads' schedstat: 0 the time on a processor, 1 the time ready to run
    but waiting for one; in nanoseconds, where /proc/PID/stat counts whole ticks."""
    total = 0
    for task in os.listdir("/proc/%d/task" % pid):
        try:
            with open("/proc/%d/task/%s/schedstat" % (pid, task)) as f:
                total += int(f.read().split()[field])
        except FileNotFoundError:
            pass  # a thread that ended meanwhile
    return total / 1e9


def run_queue_seconds(pid):
    """Time the program's threads spent ready to run but waiting for a processor."""
    return schedstat_seconds(pid, 1)


def wakeups(pid):
    """Voluntary context switches of every thread: each is a sleep that something ended."""
    total = 0
    for task in os.listdir("/proc/%d/task" % pid):
        try:
            with open("/proc/%d/task/%s/status" % (pid, task)) as f:
                for line in f:
                    if line.startswith("voluntary_ctxt_switches:"):
                        total += int(line.split()[1])
        except FileNotFoundError:
            pass  # a thread that ended meanwhile
    return total


def idle_figures(pid, seconds):
    """Wake-ups per second and per cent of one core over the window."""
    cpu, woken = cpu_seconds(pid), wakeups(pid)
    time.sleep(seconds)
    return ((wakeups(pid) - woken) / seconds, (cpu_seconds(pid) - cpu) / seconds * 100)


def resident_mb(pid):
    with open("/proc/%d/status" % pid) as f:
        for line in f:
            if line.startswith("VmRSS:"):
                return int(line.split()[1]) / 1024
    return 0.0


def start_mouse(program_dir, home):
    """A virtual mouse already plugged in, as a real one would be before the launch."""
    env = environment(home)
    mouse = subprocess.Popen([os.path.join(program_dir, "talvane-virtual-mouse"), "--mode",
                              "receiver"], env=env, stdin=subprocess.PIPE,
                             stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    folder = env["TALVANE_VIRTUAL_HID_DIR"]
    began = time.monotonic()
    while not any(n.endswith(".hid") for n in os.listdir(folder)):
        if time.monotonic() - began > 30:
            raise SystemExit("the virtual mouse did not start")
        time.sleep(0.01)
    return mouse


def start(program_dir, home):
    return subprocess.Popen([os.path.join(program_dir, "talvane")], env=environment(home),
                            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)


def window_origin(framebuffer):
    _, width, height, _, _ = xvfb_screen.read_screen(framebuffer)
    return (width - 1221) // 2, (height - 780) // 2


def first_frame_seconds(program_dir, framebuffer, home):
    x, y = window_origin(framebuffer)
    probe = (x + 300, y + 25)
    began = time.monotonic()
    process = start(program_dir, home)
    while time.monotonic() - began < 30:
        if xvfb_screen.pixel(framebuffer, *probe) == TITLE_BAR:
            return (time.monotonic() - began, schedstat_seconds(process.pid, 0),
                    run_queue_seconds(process.pid), process)
        time.sleep(0.002)
    process.kill()
    raise SystemExit("no frame within 30 s")


def end(program_dir, home, process):
    # As a person ends it.
    quit_window(program_dir, environment(home), process)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("program_dir")
    parser.add_argument("framebuffer")
    parser.add_argument("--runs", type=int, default=7)
    parser.add_argument("--idle", type=float, default=30)
    args = parser.parse_args()
    frames, cpu, waited, memory, mice = [], [], [], [], []
    with tempfile.TemporaryDirectory() as root:
        for run in range(args.runs):
            home = os.path.join(root, "run%d" % run)
            mice.append(start_mouse(args.program_dir, home))
            seconds, used, queued, process = first_frame_seconds(args.program_dir,
                                                                 args.framebuffer, home)
            frames.append(seconds * 1000)
            cpu.append(used * 1000)
            waited.append(queued * 1000)
            time.sleep(2)
            memory.append(resident_mb(process.pid))
            if run < args.runs - 1:
                end(args.program_dir, home, process)
        # The last launch stays for the idle figures, once the mouse has been read.
        time.sleep(1)
        shown = idle_figures(process.pid, args.idle)
        # A tray to hide in (an X11 one): without any, the close only minimises the window.
        tray = subprocess.Popen(["trayer", "--edge", "top", "--align", "left", "--widthtype",
                                 "request", "--height", "32", "--SetDockType", "false"],
                                stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        while subprocess.run(["xwininfo", "-name", "panel"], capture_output=True).returncode:
            time.sleep(0.1)
        x, y = window_origin(args.framebuffer)
        click(x + 1221 - 40, y + 25)  # the close button: hidden in the tray
        time.sleep(1)
        hidden = idle_figures(process.pid, args.idle)
        end(args.program_dir, home, process)
        tray.terminate()
        tray.wait(timeout=10)
        for mouse in mice:
            mouse.stdin.close()
            mouse.wait(timeout=10)
    print("main window, %d launches against a virtual mouse behind its receiver" % args.runs)
    print("  launch to first painted frame: median %.0f ms (%s)" %
          (statistics.median(frames), ", ".join("%.0f" % f for f in frames)))
    # What the program itself spent by then, which a busy machine changes less than the time.
    print("  processor time of the program at its first frame: median %.0f ms (%s)" %
          (statistics.median(cpu), ", ".join("%.0f" % c for c in cpu)))
    # On a busy machine most of the launch is spent waiting for a processor.
    print("  of the launch, waiting for a processor: median %.0f ms (%s)" %
          (statistics.median(waited), ", ".join("%.0f" % w for w in waited)))
    print("  resident memory 2 s after the first frame: median %.1f MB (%s)" %
          (statistics.median(memory), ", ".join("%.1f" % m for m in memory)))
    for state, (woken, cpu) in (("shown and untouched", shown), ("hidden in the tray", hidden)):
        print("  over %.0f s %s: %.1f wake-ups/s, %.2f %% of one core" %
              (args.idle, state, woken, cpu))


if __name__ == "__main__":
    main()
