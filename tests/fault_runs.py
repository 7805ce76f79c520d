#!/usr/bin/env python3
"""Fault runs against the virtual mouse: what a failing machine and a restless person do.

  chaos       random plug, unplug, mode, sleep, wake, DPI-button and battery events while
              `talvane-cli watch` runs and settings commands run beside it: no hang, no signal,
              every command ends with 0, 1 (failed) or 2 (refused) and says why; afterwards the store is whole
              and agrees with the mouse after a final sync.
  first-start `kill -9` at random moments of a first start: the next start finds five full
              profiles.
  writes      `kill -9` at random moments of settings writes: the store stays whole, with five
              full profiles, and no temporary settings file is left once the next write ran.
  storm       the window running (it needs a display) with several talvane-cli clients
              changing the active level, the rate and the levels beside it, in bursts of a
              bounded time, while the mouse's DPI button, battery and plug/unplug go on; after
              each burst the mouse is there and awake, and once quiet the store's active
              profile, level and rate come to be the mouse's without anything more happening.

Every run prints its seed; `--seed N` (or TALVANE_TEST_SEED=N) replays it.
  fault_runs.py --program-dir DIR [--seed N] [--events N] [--kills N] [RUN...]
"""

import argparse
import json
import threading
import os
import random
import signal
import sqlite3
import subprocess
import sys
import tempfile
import time

COMMAND_TIMEOUT = 30  # seconds; the sanitizer build is slow, a hang is far longer
# How long the store and the mouse may take to agree once nothing happens any more: the
# window's last commands and the mouse's wake-up read, in the sanitizer build on a busy machine.
QUIET_SECONDS = 15


class Failure(Exception):
    pass


class Home:
    """A user's folders of their own, so each run starts from nothing."""

    def __init__(self, root):
        self.root = root
        self.env = dict(os.environ)
        for name in ("config", "data", "runtime"):
            os.makedirs(os.path.join(root, name), mode=0o700, exist_ok=True)
        self.env.update(
            XDG_CONFIG_HOME=os.path.join(root, "config"),
            XDG_DATA_HOME=os.path.join(root, "data"),
            XDG_RUNTIME_DIR=os.path.join(root, "runtime"),
            TALVANE_BLUEZ_BUS="unix:path=" + os.path.join(root, "no-bus"),
        )
        self.env.pop("TALVANE_VIRTUAL_HID_DIR", None)

    def database(self):
        folder = os.path.join(self.root, "data", "Talvane", "db")
        names = [n for n in os.listdir(folder) if n.endswith("_data.db")] if os.path.isdir(
            folder) else []
        if len(names) != 1:
            raise Failure("expected one model database in %s, found %s" % (folder, names))
        return os.path.join(folder, names[0])

    def leftover_settings_files(self):
        folder = os.path.join(self.root, "config", "Talvane")
        return [n for n in os.listdir(folder) if ".tmp" in n] if os.path.isdir(folder) else []


def run_cli(cli, home, words, timeout=COMMAND_TIMEOUT):
    try:
        done = subprocess.run([cli] + words, env=home.env, capture_output=True, text=True,
                              timeout=timeout)
    except subprocess.TimeoutExpired:
        raise Failure("talvane-cli %s did not end within %d s" % (" ".join(words), timeout))
    if done.returncode < 0:
        raise Failure("talvane-cli %s ended by signal %d:\n%s" %
                      (" ".join(words), -done.returncode, done.stderr[-2000:]))
    # 2 is refused input (a colour for an effect without one): fine, when it says so.
    if done.returncode not in (0, 1, 2):
        raise Failure("talvane-cli %s exited %d:\n%s%s" %
                      (" ".join(words), done.returncode, done.stdout, done.stderr[-2000:]))
    if done.returncode != 0 and not (done.stderr.strip() or done.stdout.strip()):
        raise Failure("talvane-cli %s exited %d without a word" % (" ".join(words), done.returncode))
    return done


def check_store(path, reference_keys):
    """The database is whole and every profile has every default key."""
    db = sqlite3.connect("file:%s?mode=ro" % path, uri=True, timeout=10)
    try:
        verdict = db.execute("PRAGMA integrity_check").fetchone()[0]
        if verdict != "ok":
            raise Failure("integrity_check of %s: %s" % (path, verdict))
        profiles = [row[0] for row in db.execute("SELECT profile FROM t_profile_data")]
        if sorted(profiles) != [1, 2, 3, 4, 5]:
            raise Failure("%s holds profiles %s, not 1 to 5" % (path, profiles))
        for profile in profiles:
            keys = {row[0] for row in db.execute(
                "SELECT key FROM t_configdata WHERE profile = ?", (profile,))}
            missing = reference_keys - keys
            if missing:
                raise Failure("profile %d of %s lacks %s" % (profile, path, sorted(missing)))
    finally:
        db.close()


def reference_keys(cli, root):
    """The keys a first start that nobody interrupted gives each profile."""
    home = Home(os.path.join(root, "reference"))
    run_cli(cli, home, ["dpi"])
    db = sqlite3.connect(home.database())
    keys = {row[0] for row in db.execute("SELECT key FROM t_configdata WHERE profile = 1")}
    db.close()
    if len(keys) < 20:
        raise Failure("a first start stored only %d keys per profile" % len(keys))
    return keys


class VirtualMouse:
    def __init__(self, program_dir, home, mode):
        self.folder = os.path.join(home.root, "vmouse")
        os.makedirs(self.folder, exist_ok=True)
        self.process = subprocess.Popen(
            [os.path.join(program_dir, "talvane-virtual-mouse"), "--dir", self.folder, "--mode",
             mode], stdin=subprocess.PIPE, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE,
            text=True, env=home.env)
        deadline = time.monotonic() + 10
        while not any(n.endswith(".sock") for n in os.listdir(self.folder)):
            if time.monotonic() > deadline or self.process.poll() is not None:
                raise Failure("the virtual mouse did not come up")
            time.sleep(0.05)

    def say(self, line):
        self.process.stdin.write(line + "\n")
        self.process.stdin.flush()

    def quit(self):
        self.say("quit")
        self.process.stdin.close()
        try:
            code = self.process.wait(timeout=10)
        except subprocess.TimeoutExpired:
            self.process.kill()
            raise Failure("the virtual mouse did not quit")
        if code != 0:
            raise Failure("the virtual mouse exited %d: %s" % (code, self.process.stderr.read()))

    def state(self):
        values = {}
        with open(os.path.join(self.folder, "virtual-mouse.state")) as state:
            for line in state:
                key, _, value = line.strip().partition("=")
                values[key] = value
        return values


def random_event(rng):
    return rng.choice([
        lambda: "plug " + rng.choice(["cable", "receiver", "bluetooth"]),
        lambda: "unplug " + rng.choice(["cable", "receiver", "bluetooth"]),
        lambda: "mode " + rng.choice(["cable", "receiver", "bluetooth", "cable+receiver"]),
        lambda: "sleep",
        lambda: "wake",
        lambda: "dpi-button",
        lambda: "battery %d%s" % (rng.randint(0, 100), rng.choice(["", " charging"])),
    ])()


def random_command(rng):
    return rng.choice([
        lambda: ["dpi", "set", str(rng.randint(1, 5)), str(rng.randrange(100, 12001, 50))],
        lambda: ["rate", "set", rng.choice(["125", "250", "500", "1000"])],
        lambda: ["lighting", "colour", "%06x" % rng.randrange(1 << 24)],
        lambda: ["button", "set", str(rng.randint(2, 5)), "key", rng.choice(["ctrl+c", "f5"])],
        lambda: ["debounce", "set", str(rng.randint(0, 20))],
        lambda: ["info"],
        lambda: ["list"],
        lambda: ["sync"],
        lambda: ["dpi"],
    ])()


def chaos(program_dir, cli, root, rng, events, keys):
    home = Home(os.path.join(root, "chaos"))
    mouse = VirtualMouse(program_dir, home, "cable+receiver")
    home.env["TALVANE_VIRTUAL_HID_DIR"] = mouse.folder
    run_cli(cli, home, ["sync"])
    # watch also ends when its input closes: keep a pipe open to it.
    watch = subprocess.Popen([cli, "watch"], env=home.env, stdin=subprocess.PIPE,
                             stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)
    commands = 0
    try:
        for _ in range(events):
            mouse.say(random_event(rng))
            if rng.random() < 0.5:
                run_cli(cli, home, random_command(rng))
                commands += 1
            else:
                time.sleep(rng.random() * 0.05)
            if watch.poll() is not None:
                raise Failure("watch ended with %d: %s" % (watch.returncode, watch.stderr.read()))
        # The mouse back on the receiver and awake: it takes a sync again.
        for line in ("mode receiver", "plug receiver", "wake"):
            mouse.say(line)
        time.sleep(1)
    finally:
        watch.send_signal(signal.SIGINT)
        try:
            watch_code = watch.wait(timeout=COMMAND_TIMEOUT)
        except subprocess.TimeoutExpired:
            watch.kill()
            raise Failure("watch did not end on Ctrl+C")
    if watch_code != 0:
        raise Failure("watch exited %d on Ctrl+C: %s" % (watch_code, watch.stderr.read()[-2000:]))
    done = run_cli(cli, home, ["sync"])
    if done.returncode != 0:
        raise Failure("the final sync failed: %s" % done.stderr)
    stored = json.loads(run_cli(cli, home, ["--json", "dpi"]).stdout.splitlines()[0])
    mouse.quit()
    check_store(home.database(), keys)
    state = mouse.state()
    on_mouse = int(state["active_profile"])
    if stored["profile"] != on_mouse + 1:
        raise Failure("the store's profile %d is not the mouse's %d" %
                      (stored["profile"], on_mouse + 1))
    levels = [int(v) for v in state["profile.%d.dpi" % on_mouse].split(",")]
    if [level["value"] for level in stored["levels"]] != levels or \
            stored["count"] != int(state["profile.%d.dpi_count" % on_mouse]):
        raise Failure("after a sync the store says %s, the mouse %s" % (stored, state))
    return "%d events, %d commands" % (events, commands)


def first_start_kills(cli, root, rng, kills, keys):
    for k in range(kills):
        home = Home(os.path.join(root, "first-start-%d" % k))
        process = subprocess.Popen([cli, "dpi"], env=home.env, stdout=subprocess.DEVNULL,
                                   stderr=subprocess.DEVNULL)
        time.sleep(rng.random() * 0.3)
        process.send_signal(signal.SIGKILL)
        process.wait()
        done = run_cli(cli, home, ["dpi"])
        if done.returncode != 0 or "DPI levels in use" not in done.stdout:
            raise Failure("after a first start killed, dpi says: %s%s" %
                          (done.stdout, done.stderr))
        check_store(home.database(), keys)
        if home.leftover_settings_files():
            raise Failure("left behind: %s" % home.leftover_settings_files())
    return "%d first starts killed" % kills


def write_kills(program_dir, cli, root, rng, kills, keys):
    home = Home(os.path.join(root, "writes"))
    mouse = VirtualMouse(program_dir, home, "receiver")
    home.env["TALVANE_VIRTUAL_HID_DIR"] = mouse.folder
    run_cli(cli, home, ["sync"])
    for _ in range(kills):
        words = rng.choice([
            lambda: ["dpi", "set", str(rng.randint(1, 4)), str(rng.randrange(100, 12001, 50))],
            lambda: ["profile", "rename", str(rng.randint(1, 5)), "Name %d" % rng.randrange(99)],
            lambda: ["profile", "switch", str(rng.randint(1, 5))],
            lambda: ["macro", "new"],
            lambda: ["button", "reset-all"],
        ])()
        process = subprocess.Popen([cli] + words, env=home.env, stdout=subprocess.DEVNULL,
                                   stderr=subprocess.DEVNULL)
        time.sleep(rng.random() * 0.4)
        process.send_signal(signal.SIGKILL)
        process.wait()
        check_store(home.database(), keys)
    run_cli(cli, home, ["dpi", "set", "1", "800"])
    check_store(home.database(), keys)
    if home.leftover_settings_files():
        raise Failure("left behind: %s" % home.leftover_settings_files())
    mouse.quit()
    return "%d writes killed" % kills


def storm_command(rng):
    return rng.choice([
        lambda: ["dpi", "active", str(rng.randint(1, 4))],
        lambda: ["rate", "set", rng.choice(["125", "250", "500", "1000"])],
        lambda: ["dpi", "set", str(rng.randint(1, 4)), str(rng.randrange(100, 12001, 50))],
        lambda: ["debounce", "set", str(rng.randint(0, 20))],
    ])()


def store_and_mouse(home, mouse):
    """The store's active profile, its level and rate code, and the mouse's behind the
    receiver (slot 1)."""
    db = sqlite3.connect("file:%s?mode=ro" % home.database(), uri=True, timeout=10)
    try:
        profile = db.execute("SELECT profile FROM t_profile_data WHERE status = 1").fetchone()[0]
        values = dict(db.execute("SELECT key, value FROM t_configdata WHERE profile = ? AND key "
                                 "IN ('dpi_index', 'report_rate')", (profile,)).fetchall())
    finally:
        db.close()
    state = mouse.state()
    on_mouse = int(state["active_profile"])
    return ((profile, int(values["dpi_index"]), int(values["report_rate"])),
            (on_mouse + 1, int(state["profile.%d.level" % on_mouse].split(",")[1]),
             int(state["profile.%d.rate" % on_mouse].split(",")[1])))


def storm(program_dir, cli, root, rng, seconds, clients, bursts):
    if not os.environ.get("DISPLAY"):
        return "skipped: the window needs a display (run under xvfb-run)"
    home = Home(os.path.join(root, "storm"))
    mouse = VirtualMouse(program_dir, home, "receiver")
    home.env["TALVANE_VIRTUAL_HID_DIR"] = mouse.folder
    window = subprocess.Popen([os.path.join(program_dir, "talvane"), "-hide"], env=home.env,
                              stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    socket = os.path.join(home.root, "runtime", "Talvane.sock")
    commands = [0]
    failures = []
    try:
        deadline = time.monotonic() + 60
        while not os.path.exists(socket):
            if time.monotonic() > deadline or window.poll() is not None:
                raise Failure("the window did not come up")
            time.sleep(0.1)
        run_cli(cli, home, ["info"])  # once the window has read the mouse
        disagreed = []
        for burst in range(bursts):
            end = time.monotonic() + seconds / bursts

            def client(seed):
                own = random.Random(seed)
                try:
                    while time.monotonic() < end:
                        run_cli(cli, home, storm_command(own))
                        commands[0] += 1
                except Failure as failure:
                    failures.append(failure)

            threads = [threading.Thread(target=client, args=(rng.random(),))
                       for _ in range(clients)]
            for t in threads:
                t.start()
            while time.monotonic() < end:
                mouse.say(rng.choice(["dpi-button", "dpi-button",
                                      "battery %d" % rng.randint(0, 100), "unplug receiver",
                                      "plug receiver", "sleep", "wake"]))
                time.sleep(rng.random() * 0.2)
            for t in threads:
                t.join()
            if failures:
                raise failures[0]
            # The mouse there and awake, then quiet: nothing more happens, and the store and the
            # mouse must come to agree by themselves.
            for line in ("plug receiver", "wake"):
                mouse.say(line)
            stored, held = store_and_mouse(home, mouse)
            deadline = time.monotonic() + QUIET_SECONDS
            while stored != held and time.monotonic() < deadline:
                time.sleep(0.2)
                stored, held = store_and_mouse(home, mouse)
            if stored != held:
                disagreed.append("burst %d: store %s, mouse %s" % (burst + 1, stored, held))
        if disagreed:
            raise Failure("once quiet, the store (profile, level, rate) and the mouse disagree "
                          "after %d of %d bursts: %s" % (len(disagreed), bursts,
                                                          "; ".join(disagreed)))
    finally:
        subprocess.run([os.path.join(program_dir, "talvane"), "--quit"], env=home.env,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        try:
            window.wait(timeout=COMMAND_TIMEOUT)
        except subprocess.TimeoutExpired:
            window.kill()
    mouse.quit()
    check_store(home.database(), keys_of(home))
    return "%d s in %d bursts, %d clients, %d commands" % (seconds, bursts, clients, commands[0])


def keys_of(home):
    db = sqlite3.connect("file:%s?mode=ro" % home.database(), uri=True)
    try:
        return {row[0] for row in db.execute("SELECT key FROM t_configdata WHERE profile = 1")}
    finally:
        db.close()


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--program-dir", required=True)
    parser.add_argument("--seed", type=int, default=None)
    parser.add_argument("--events", type=int, default=150)
    parser.add_argument("--kills", type=int, default=40)
    parser.add_argument("--storm-seconds", type=int, default=20)
    parser.add_argument("--clients", type=int, default=6)
    parser.add_argument("--bursts", type=int, default=1)
    parser.add_argument("runs", nargs="*", default=["chaos", "first-start", "writes"])
    args = parser.parse_args()
    if args.seed is None and os.environ.get("TALVANE_TEST_SEED"):
        args.seed = int(os.environ["TALVANE_TEST_SEED"])
    seed = args.seed if args.seed is not None else random.randrange(1 << 30)
    print("fault runs: seed %d (replay with --seed %d)" % (seed, seed), flush=True)
    cli = os.path.join(args.program_dir, "talvane-cli")
    failed = False
    with tempfile.TemporaryDirectory(prefix="talvane-faults-") as root:
        keys = reference_keys(cli, root)
        for name in args.runs:
            rng = random.Random("%d-%s" % (seed, name))
            started = time.monotonic()
            try:
                if name == "chaos":
                    said = chaos(args.program_dir, cli, root, rng, args.events, keys)
                elif name == "first-start":
                    said = first_start_kills(cli, root, rng, args.kills, keys)
                elif name == "writes":
                    said = write_kills(args.program_dir, cli, root, rng, args.kills, keys)
                elif name == "storm":
                    said = storm(args.program_dir, cli, root, rng, args.storm_seconds,
                                 args.clients, args.bursts)
                else:
                    raise Failure("no run named %s" % name)
                print("%-12s ok: %s in %.1f s" % (name, said, time.monotonic() - started),
                      flush=True)
            except Failure as failure:
                failed = True
                print("%-12s FAILED (seed %d): %s" % (name, seed, failure), flush=True)
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
