#!/usr/bin/env python3
"""Runs the GUI tests: real Windows programs under Wine on the session's X
display, worked through vek-gui-driver as a user would.

    gui_test.py --bin DIR [TEST...]

A test is a function named test_* in a module tests/gui/*_tests.py; it gets
a Gui object and fails by raising TestFailure (see check, check_equal), or
ends as skipped through skip() when a tool it needs is missing.
Without names every test runs. Each test has a time limit; programs it
started and left running are killed after it. Screens go to out/screens/.
Meant to run inside scripts/wine-gui-session.sh (DISPLAY, WINEPREFIX and
the locale come from there).
"""

import argparse
import dataclasses
import os
import runpy
import signal
import subprocess
import sys
import tempfile
import time
import traceback
from pathlib import Path

ROOT = Path(__file__).resolve().parents[2]
SCREENS = ROOT / "out" / "screens"
WINE = "/usr/lib/wine/wine64"
WINESERVER = "/usr/lib/wine/wineserver"
TEST_TIMEOUT_S = 120
# Upper bound of one driver run beyond the wait it was asked for: Wine
# needs a moment to start a process.
DRIVER_SLACK_S = 30
DEFAULT_WAIT_MS = 20000
# Wine paints a window shortly after it becomes visible.
PAINT_SETTLE_S = 0.5


class TestFailure(Exception):
    pass


class TestTimeout(Exception):
    pass


class TestSkipped(Exception):
    pass


def skip(reason):
    """Ends the test as skipped: something it needs is not installed."""
    raise TestSkipped(reason)


def check(condition, message):
    if not condition:
        raise TestFailure(message)


def check_equal(actual, expected, what):
    if actual != expected:
        raise TestFailure(f"{what}: expected {expected!r}, got {actual!r}")


def unescape(text):
    """Reverses the driver's escaping of \\r \\n \\t and backslash."""
    out, i = [], 0
    while i < len(text):
        if text[i] == "\\" and i + 1 < len(text):
            out.append({"r": "\r", "n": "\n", "t": "\t"}.get(text[i + 1], text[i + 1]))
            i += 2
        else:
            out.append(text[i])
            i += 1
    return "".join(out)


def parse_rect(text):
    return tuple(int(v) for v in text.split(","))  # x, y, w, h on the screen


@dataclasses.dataclass
class Control:
    id: int
    cls: str
    visible: bool
    rect: tuple
    style: int
    text: str
    pos: int = None  # progress bars only


@dataclasses.dataclass
class Window:
    title: str
    rect: tuple
    style: int
    exstyle: int
    controls: dict  # id -> Control; the first of several with one id
    all_controls: list  # in the driver's order, repeated ids included
    x11: int = None  # the X window that shows it

    def __getitem__(self, id):
        if id not in self.controls:
            raise TestFailure(f"window '{self.title}' has no control {id}; "
                              f"ids: {sorted(self.controls)}")
        return self.controls[id]

    def texts(self):
        return [c.text for c in self.all_controls]


def parse_listing(lines):
    fields = lines[0].split("\t")
    check(fields[0] == "window" and len(fields) in (5, 6), f"bad listing line {lines[0]!r}")
    window = Window(unescape(fields[1]), parse_rect(fields[2]), int(fields[3], 16),
                    int(fields[4], 16), {}, [])
    if len(fields) == 6:
        window.x11 = int(fields[5].removeprefix("x11="), 16)
    for line in lines[1:]:
        f = line.split("\t")
        check(f[0] == "control" and len(f) in (7, 8), f"bad listing line {line!r}")
        control = Control(int(f[1]), f[2], f[3] == "1", parse_rect(f[4]), int(f[5], 16),
                          unescape(f[6]))
        if len(f) == 8:
            control.pos = int(f[7].removeprefix("pos="))
        window.all_controls.append(control)
        window.controls.setdefault(control.id, control)
    return window


class Output:
    """A program's key=value lines, in order; a key may repeat."""

    def __init__(self, text):
        self.text = text
        self.pairs = [tuple(line.split("=", 1)) for line in text.splitlines() if "=" in line]

    def values(self, key):
        return [v for k, v in self.pairs if k == key]

    def value(self, key):
        values = self.values(key)
        check(len(values) == 1, f"expected one '{key}=' line in output:\n{self.text}")
        return values[0]


def run_to_files(command, timeout_s):
    """Runs COMMAND to its end; returns (exit code, stdout, stderr).

    The output goes through files, not pipes: the helper processes that
    Wine starts (its desktop, services) inherit the handles and would keep
    a pipe open long after the program ended."""
    process = Program(command)
    try:
        code = process.wait(timeout_s)
    finally:
        process.kill()  # when the test's time ran out meanwhile
    return code, *process.output()


class Program:
    """A Windows program running under Wine; its output goes to files."""

    def __init__(self, command, env=None):
        self.command = command
        self.files = [tempfile.TemporaryFile(), tempfile.TemporaryFile()]
        self.process = subprocess.Popen([WINE, *command], stdout=self.files[0],
                                        stderr=self.files[1],
                                        env=None if env is None else {**os.environ, **env})

    def wait(self, timeout_s):
        try:
            return self.process.wait(timeout=timeout_s)
        except subprocess.TimeoutExpired:
            self.kill()
            raise TestFailure(f"{self.command} still running after {timeout_s} s")

    def output(self):
        texts = []
        for file in self.files:
            file.seek(0)
            texts.append(file.read().decode("utf-8", "replace"))
        return texts

    def finish(self, timeout_s=20, exit_code=0):
        """Waits for the end and returns its output; checks the exit code."""
        code = self.wait(timeout_s)
        out, err = self.output()
        check(code == exit_code, f"{self.command} exit code {code}, expected {exit_code}\n"
                                 f"stdout:\n{out}stderr:\n{err}")
        return Output(out)

    def kill(self):
        if self.process.poll() is None:
            self.process.kill()
            self.process.wait()


class Gui:
    """What a test works with: the programs it starts and the driver."""

    def __init__(self, bin_dir):
        self.bin_dir = Path(bin_dir)
        self.programs = []

    def exe(self, name):
        path = self.bin_dir / f"{name}.exe"
        check(path.is_file(), f"{path} not built")
        return path

    def start(self, name, *args, env=None):
        program = Program([str(self.exe(name)), *map(str, args)], env)
        self.programs.append(program)
        return program

    def driver(self, *args, timeout_s=DRIVER_SLACK_S):
        """Runs one driver command; returns (exit code, stdout, stderr)."""
        return run_to_files([str(self.exe("vek-gui-driver")), *map(str, args)], timeout_s)

    def _driver_ok(self, *args, timeout_s=DRIVER_SLACK_S):
        code, out, err = self.driver(*args, timeout_s=timeout_s)
        check(code == 0, f"driver {' '.join(map(str, args))}: {err.strip() or f'exit {code}'}")
        return out

    def wait(self, title, timeout_ms=DEFAULT_WAIT_MS):
        out = self._driver_ok("wait", title, timeout_ms,
                              timeout_s=timeout_ms / 1000 + DRIVER_SLACK_S)
        return int(out.strip().removeprefix("hwnd="), 16)

    def gone(self, title, timeout_ms=DEFAULT_WAIT_MS):
        self._driver_ok("gone", title, timeout_ms, timeout_s=timeout_ms / 1000 + DRIVER_SLACK_S)

    def list(self, title):
        return parse_listing(self._driver_ok("list", title).splitlines())

    def click(self, title, id):
        self._driver_ok("click", title, id)

    def type(self, title, id, text):
        self._driver_ok("type", title, id, text)

    def close(self, title):
        self._driver_ok("close", title)

    def screenshot(self, name, title):
        """Saves the window as out/screens/NAME.png."""
        time.sleep(PAINT_SETTLE_S)
        window = self.list(title)
        check(window.x11 is not None, f"screenshot {name}: '{title}' has no X window")
        SCREENS.mkdir(parents=True, exist_ok=True)
        path = SCREENS / f"{name}.png"
        xwd = subprocess.Popen(["xwd", "-id", hex(window.x11), "-silent"],
                               stdout=subprocess.PIPE)
        convert = subprocess.run(["convert", "xwd:-", str(path)], stdin=xwd.stdout,
                                 capture_output=True)
        xwd.stdout.close()
        check(xwd.wait() == 0 and convert.returncode == 0,
              f"screenshot {name}: {convert.stderr.decode(errors='replace')}")
        return path

    def cleanup(self):
        for program in self.programs:
            program.kill()


def collect_tests():
    tests = {}
    for path in sorted(Path(__file__).parent.glob("*_tests.py")):
        for name, function in runpy.run_path(str(path), run_name=path.stem).items():
            if name.startswith("test_") and callable(function):
                if name in tests:
                    raise SystemExit(f"test {name} defined twice")
                tests[name] = function
    return tests


def on_alarm(signum, frame):
    raise TestTimeout(f"test took longer than {TEST_TIMEOUT_S} s")


def run_test(function, bin_dir):
    gui = Gui(bin_dir)
    signal.alarm(TEST_TIMEOUT_S)
    try:
        function(gui)
        return None
    except TestSkipped as reason:
        return reason
    except (TestFailure, TestTimeout) as error:
        return str(error)
    except Exception:
        return traceback.format_exc()
    finally:
        signal.alarm(0)
        gui.cleanup()


def main():
    # Test modules import the helpers as gui_test; they must get this very
    # module, or their TestFailure would be another class than the one caught.
    sys.modules.setdefault("gui_test", sys.modules[__name__])
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--bin", required=True, help="folder of the built test programs")
    parser.add_argument("tests", nargs="*", help="tests to run (default: all)")
    args = parser.parse_args()

    tests = collect_tests()
    unknown = [name for name in args.tests if name not in tests]
    if unknown:
        raise SystemExit(f"no such tests: {' '.join(unknown)}")
    chosen = args.tests or list(tests)
    signal.signal(signal.SIGALRM, on_alarm)
    failed, skipped = [], []
    try:
        for name in chosen:
            start = time.monotonic()
            error = run_test(tests[name], args.bin)
            if isinstance(error, TestSkipped):
                print(f"skip   {name}: {error}", flush=True)
                skipped.append(name)
                continue
            status = "ok" if error is None else "FAILED"
            print(f"{status:6} {name} ({time.monotonic() - start:.1f} s)", flush=True)
            if error is not None:
                print("    " + error.replace("\n", "\n    "), flush=True)
                failed.append(name)
    finally:
        # Whatever a killed program left behind in the prefix goes too.
        subprocess.run([WINESERVER, "-k"], capture_output=True)
    print(f"{len(chosen) - len(failed) - len(skipped)} of {len(chosen)} GUI tests passed"
          + (f", {len(skipped)} skipped" if skipped else ""))
    if failed:
        print("FAILED: " + " ".join(failed))
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
