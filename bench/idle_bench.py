#!/usr/bin/python3
"""How much a desktop game costs when nobody touches it.

Runs each program given on the command line in turn on one X display (Xvfb
with a window manager, started by idle_bench.sh) and prints a table:

  - CPU, % of one core, of the program and the X server together, left alone
    at its first screen, in a game, and minimized (median of windows);
  - pictures presented per second on its window, counted by the X server's
    damage reports: every present reaches the window as one drawing request
    (a minimized window is unmapped and draws nowhere: 0 there says nothing,
    the CPU figure does);
  - exec to first picture: seconds from starting the command until its
    window on screen first shows a picture, not a blank (median of runs),
    and the processor time spent by then (the program and the helpers it
    ran), which a busy machine stretches less than the wall time.

Usage: idle_bench.py FRAMEBUFFER_FILE XVFB_PID NAME=COMMAND [NAME=COMMAND ...]
A NAME ending in "+start" means that a Space press leaves the first screen
for a game (the title menu's first entry); others start in a game.
Settings from the environment: BENCH_SECONDS (length of one measuring window,
20), BENCH_WINDOWS (windows per figure, 3), BENCH_STARTS (timed starts, 5).
"""

import ctypes
import ctypes.util
import mmap
import os
import shlex
import signal
import statistics
import struct
import subprocess
import sys
import time

SECONDS = float(os.environ.get("BENCH_SECONDS", "20"))
WINDOWS = int(os.environ.get("BENCH_WINDOWS", "3"))
STARTS = int(os.environ.get("BENCH_STARTS", "5"))
TICKS = os.sysconf("SC_CLK_TCK")


# --- the screen, read from Xvfb's frame buffer file -------------------------

class Screen:
    def __init__(self, path):
        self.file = open(path, "rb")
        self.map = mmap.mmap(self.file.fileno(), 0, access=mmap.ACCESS_READ)
        header = struct.unpack(">25I", self.map[:100])
        self.pixels = header[0] + header[19] * 12
        self.line = header[12]

    def sample(self, rect, points=(32, 24)):
        """A sparse fingerprint of the rectangle: a grid of pixels."""
        x, y, w, h = rect
        m, at, line = self.map, self.pixels, self.line
        out = []
        for j in range(points[1]):
            row = at + (y + (2 * j + 1) * h // (2 * points[1])) * line
            for i in range(points[0]):
                p = row + (x + (2 * i + 1) * w // (2 * points[0])) * 4
                out.append(m[p:p + 3])
        return b"".join(out)


# --- the X server: windows and their damage reports -------------------------

class XDamageNotify(ctypes.Structure):
    _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong),
                ("send_event", ctypes.c_int), ("display", ctypes.c_void_p),
                ("drawable", ctypes.c_ulong), ("damage", ctypes.c_ulong),
                ("level", ctypes.c_int), ("more", ctypes.c_int),
                ("timestamp", ctypes.c_ulong)]


class XEvent(ctypes.Union):
    _fields_ = [("type", ctypes.c_int), ("damage", XDamageNotify),
                ("pad", ctypes.c_long * 24)]


class Damage:
    """Counts the drawing requests that reach one window."""

    def __init__(self):
        x11 = ctypes.CDLL(ctypes.util.find_library("X11") or "libX11.so.6")
        xdamage = ctypes.CDLL(ctypes.util.find_library("Xdamage") or "libXdamage.so.1")
        x11.XOpenDisplay.restype = ctypes.c_void_p
        x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
        x11.XPending.argtypes = [ctypes.c_void_p]
        x11.XNextEvent.argtypes = [ctypes.c_void_p, ctypes.POINTER(XEvent)]
        x11.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]
        xdamage.XDamageQueryExtension.argtypes = [ctypes.c_void_p, ctypes.POINTER(ctypes.c_int),
                                                  ctypes.POINTER(ctypes.c_int)]
        xdamage.XDamageCreate.restype = ctypes.c_ulong
        xdamage.XDamageCreate.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int]
        self.x11, self.xdamage = x11, xdamage
        self.display = x11.XOpenDisplay(None)
        if not self.display:
            sys.exit("idle_bench: cannot open the X display")
        base, error = ctypes.c_int(), ctypes.c_int()
        if not xdamage.XDamageQueryExtension(self.display, ctypes.byref(base),
                                             ctypes.byref(error)):
            sys.exit("idle_bench: the X server has no DAMAGE extension")
        self.notify = base.value  # XDamageNotify is the extension's event 0
        self.handle = None

    def watch(self, window):
        # The last window's damage went with its window.
        self.handle = self.xdamage.XDamageCreate(self.display, window, 0)  # raw rectangles
        self.x11.XSync(self.display, 0)
        self.drain()

    def drain(self):
        """Counts the requests reported since the last call."""
        count, event = 0, XEvent()
        while self.x11.XPending(self.display):
            self.x11.XNextEvent(self.display, ctypes.byref(event))
            if event.type == self.notify and not event.damage.more:
                count += 1
        return count


def run(*command):
    return subprocess.run(command, capture_output=True, text=True).stdout


def visible_window(pid):
    ids = run("xdotool", "search", "--onlyvisible", "--pid", str(pid)).split()
    return int(ids[0]) if ids else None


def inside(window):
    """The window's inside on the screen, as (x, y, width, height)."""
    info = {}
    for line in run("xwininfo", "-id", str(window)).splitlines():
        key, _, value = line.strip().partition(":")
        info[key] = value.strip()
    return (int(info["Absolute upper-left X"]), int(info["Absolute upper-left Y"]),
            int(info["Width"]), int(info["Height"]))


def cpu_ticks(pid, children=False):
    """User and system time of all the process's threads, and with children
    also of the programs it started and waited for (a launcher's helpers)."""
    with open(f"/proc/{pid}/stat") as stat:
        fields = stat.read().rsplit(")", 1)[1].split()
    return sum(int(f) for f in fields[11:15 if children else 13])


class Program:
    def __init__(self, name, command, home):
        self.name, self.command = name.removesuffix("+start"), command
        self.has_title = name.endswith("+start")
        self.env = dict(os.environ, HOME=home, XDG_DATA_HOME="", XDG_CONFIG_HOME="")
        self.process = None

    def start(self):
        started = time.monotonic()
        self.process = subprocess.Popen(shlex.split(self.command), env=self.env,
                                        stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                                        stderr=subprocess.DEVNULL, start_new_session=True)
        return started

    def window(self, deadline=20):
        end = time.monotonic() + deadline
        while time.monotonic() < end:
            window = visible_window(self.process.pid)
            if window:
                return window
            time.sleep(0.02)
        sys.exit(f"idle_bench: {self.name} opened no window")

    def stop(self):
        if self.process and self.process.poll() is None:
            os.killpg(self.process.pid, signal.SIGTERM)
            try:
                self.process.wait(10)
            except subprocess.TimeoutExpired:
                os.killpg(self.process.pid, signal.SIGKILL)
                self.process.wait()
        self.process = None


def settled_picture(screen, rect, hold=2.0, deadline=30):
    """Waits until the picture holds still for `hold` seconds; returns it."""
    end = time.monotonic() + deadline
    last, since = None, time.monotonic()
    while time.monotonic() < end:
        now = screen.sample(rect)
        if now != last:
            last, since = now, time.monotonic()
        elif time.monotonic() - since >= hold:
            return now
        time.sleep(0.05)
    sys.exit("idle_bench: the picture never held still")


def blank(picture):
    return picture == picture[:3] * (len(picture) // 3)


def time_to_first_picture(program, screen):
    """Exec to the first picture that is not a blank window: one untimed start
    to learn where the window opens, then timed starts polling the screen
    there (a new puzzle may look different every time)."""
    program.start()
    rect = inside(program.window())
    settled_picture(screen, rect)
    program.stop()
    times, cpu = [], []
    for _ in range(STARTS):
        time.sleep(0.5)
        started = program.start()
        while blank(screen.sample(rect)):
            if time.monotonic() - started > 30:
                sys.exit(f"idle_bench: {program.name} never showed its picture again")
            time.sleep(0.001)
        times.append(time.monotonic() - started)
        cpu.append(cpu_ticks(program.process.pid, children=True) / TICKS)
        program.stop()
    return statistics.median(times), statistics.median(cpu)


def measure(program, damage, xserver):
    """Median CPU % (program + X server) and presents per second."""
    cpu, presents = [], []
    for _ in range(WINDOWS):
        damage.drain()
        ticks = cpu_ticks(program.process.pid) + cpu_ticks(xserver)
        started = time.monotonic()
        time.sleep(SECONDS)
        elapsed = time.monotonic() - started
        ticks = cpu_ticks(program.process.pid) + cpu_ticks(xserver) - ticks
        cpu.append(100.0 * ticks / TICKS / elapsed)
        presents.append(damage.drain() / elapsed)
    return statistics.median(cpu), statistics.median(presents)


def bench(program, screen, damage, xserver):
    figures = {"first picture": time_to_first_picture(program, screen)}
    program.start()
    window = program.window()
    rect = inside(window)
    title = settled_picture(screen, rect)
    damage.watch(window)
    figures["title"] = measure(program, damage, xserver) if program.has_title else None
    if program.has_title:
        # The game reads held keys: hold Space until the game has begun.
        run("xdotool", "keydown", "--window", str(window), "space")
        end = time.monotonic() + 10
        while screen.sample(rect) == title and time.monotonic() < end:
            time.sleep(0.02)
        run("xdotool", "keyup", "--window", str(window), "space")
        if screen.sample(rect) == title:
            sys.exit(f"idle_bench: {program.name} did not leave its first screen")
        time.sleep(2)
    figures["game"] = measure(program, damage, xserver)
    run("xdotool", "windowminimize", "--sync", str(window))
    time.sleep(2)
    figures["minimized"] = measure(program, damage, xserver)
    program.stop()
    return figures


def main():
    if len(sys.argv) < 4:
        sys.exit(__doc__)
    screen = Screen(sys.argv[1])
    xserver = int(sys.argv[2])
    damage = Damage()
    results = []
    for named_command in sys.argv[3:]:
        name, _, command = named_command.partition("=")
        home = os.path.join(os.environ.get("BENCH_SCRATCH", "/tmp"), "home-" + name)
        os.makedirs(home, exist_ok=True)
        program = Program(name, command, home)
        try:
            results.append((program.name, bench(program, screen, damage, xserver)))
        finally:
            program.stop()
        print(f"idle_bench: {program.name} measured", file=sys.stderr)

    def cell(value, form):
        return "—" if value is None else form.format(value)

    rows = [
        ("CPU, % of a core, at the first screen", lambda f: cell(f["title"] and f["title"][0], "{:.1f}")),
        ("CPU, % of a core, in a game left alone", lambda f: cell(f["game"][0], "{:.1f}")),
        ("CPU, % of a core, minimized", lambda f: cell(f["minimized"][0], "{:.1f}")),
        ("presents per second at the first screen", lambda f: cell(f["title"] and f["title"][1], "{:.1f}")),
        ("presents per second in a game left alone", lambda f: cell(f["game"][1], "{:.1f}")),
        ("presents per second minimized", lambda f: cell(f["minimized"][1], "{:.1f}")),
        ("exec to first picture, s", lambda f: cell(f["first picture"][0], "{:.2f}")),
        ("CPU time to first picture, s", lambda f: cell(f["first picture"][1], "{:.2f}")),
    ]
    print(f"(CPU: program + X server, median of {WINDOWS} x {SECONDS:g} s; "
          f"first picture: median of {STARTS} starts)")
    print("| Left alone | " + " | ".join(name for name, _ in results) + " |")
    print("|---|" + "---|" * len(results))
    for label, form in rows:
        print(f"| {label} | " + " | ".join(form(f) for _, f in results) + " |")


if __name__ == "__main__":
    main()
