"""The script's installer actions and the elevated relaunch, end to end
through self-extractors made by vekpack, under Wine. The programs an
installer starts are copies of vek-install-helper, which reports what it
was given (see install_helper_win32.cpp)."""

import os
import shutil
import subprocess
import time
from pathlib import Path

from gui_test import ROOT, Output, check, check_equal
from sfx_tests import IDOK, TITLE, ERROR_BOX, SelfExtractor, windows_path

HELPER = ROOT / "build/win64/tests/gui/vek-install-helper.exe"
QUESTION_YES = 6  # IDYES
WINE = "/usr/lib/wine/wine64"


def helper_bytes():
    check(HELPER.is_file(), f"{HELPER} not built")
    return HELPER.read_bytes()


class Installer(SelfExtractor):
    """A self-extractor whose tree holds app.exe (a helper copy), with
    pre.exe beside it for Presetup and a folder for the helpers' reports."""

    def __init__(self, script, files=None, extra=()):
        files = {"app.exe": helper_bytes(), "readme.txt": "Read me.\n", **(files or {})}
        super().__init__(script, files=files, extra=extra)
        self.reports = self.root / "reports"
        self.reports.mkdir()
        self.gate = self.root / "gate"
        self.gate.mkdir()
        shutil.copy(HELPER, self.root / "pre.exe")

    def env(self, **extra):
        return {"VEK_INSTALL_REPORT": windows_path(self.reports), **extra}

    def report(self, program):
        """The key=value records of one helper copy, by its name, in order."""
        path = self.reports / f"{program}.txt"
        check(path.is_file(), f"{program} did not run (no {path.name})")
        return Output(path.read_text(encoding="utf-8"))

    def open_gate_when_reached(self, before_opening=lambda: None, timeout_s=60):
        """Waits until a helper waits at the gate, runs `before_opening`,
        then lets it go on."""
        deadline = time.monotonic() + timeout_s
        while not (self.gate / "waiting").exists():
            check(time.monotonic() < deadline, "no helper reached the gate")
            time.sleep(0.1)
        before_opening()
        (self.gate / "go").write_text("go")


def shell_folders(gui):
    out = gui.start("vek-install-helper", "folders").finish()
    return {key: out.value(key) for key in ("desktop", "programs", "startup", "temp")}


def read_link(gui, path):
    return gui.start("vek-install-helper", "link", path).finish()


def wine_path(windows):
    """The Unix path of a C: or Z: path of the test prefix."""
    if windows[:2].upper() == "Z:":
        return Path(windows[2:].replace("\\", "/"))
    check(windows[:2].upper() == "C:", f"unexpected drive in {windows}")
    return Path(os.environ["WINEPREFIX"]) / "drive_c" / windows[3:].replace("\\", "/")


def test_presetup_runs_first_and_setup_code_gives_the_exit_code(gui):
    sfx = Installer("Path={dest}\nPresetup=..\\pre.exe\nSetup=app.exe\nSetupCode\n")
    # Started from a Windows process: Wine hands a Unix parent only 8 bits.
    run = gui.start("vek-install-helper", "run", windows_path(sfx.exe), "-s", "-sp/q",
                    env=sfx.env(VEK_INSTALL_EXIT="3"))
    check_equal(run.finish(timeout_s=90).value("exit"), "1003", "exit code under SetupCode")
    sfx.check_extracted()
    pre = sfx.report("pre")
    check_equal(pre.value("files"), "", "files Presetup saw in the destination")
    check_equal(pre.value("args"), "", "Presetup parameters (-sp is for Setup only)")
    check_equal(pre.value("cwd").lower(), windows_path(sfx.dest).lower(), "Presetup working folder")
    setup = sfx.report("app")
    check_equal(setup.value("args"), "/q", "Setup parameters from -sp")
    check("readme.txt" in setup.value("files").split("|"), "Setup ran before the extraction")


def test_delete_before_extraction(gui):
    sfx = Installer("Path={dest}\nDelete=*.tmp\n")
    sfx.dest.mkdir()
    for name in ("a.tmp", "b.tmp", "keep.txt"):
        (sfx.dest / name).write_text(name)
    (sfx.dest / "old.tmp" / "inner").mkdir(parents=True)
    (sfx.dest / "old.tmp" / "inner" / "c.txt").write_text("c")
    (sfx.dest / "b.tmp").chmod(0o444)
    sfx.start(gui, "-s").finish(timeout_s=60)
    left = sorted(p.name for p in sfx.dest.iterdir())
    check_equal(left, ["app.exe", "keep.txt", "readme.txt"], "destination after Delete=*.tmp")


def test_shortcuts_read_back_through_the_shell(gui):
    sfx = Installer("Path={dest}\nShortcut=D,app.exe,,My App,App shortcut\n"
                    "Shortcut=P,app.exe -x,Vek Tools,,Run\n")
    folders = shell_folders(gui)
    desktop_link = folders["desktop"] + "\\App shortcut.lnk"
    programs_link = folders["programs"] + "\\Vek Tools\\Run.lnk"
    for link in (desktop_link, programs_link):
        wine_path(link).unlink(missing_ok=True)
    sfx.start(gui, "-s").finish(timeout_s=60)
    app = windows_path(sfx.dest / "app.exe")
    desktop = read_link(gui, desktop_link)
    check_equal((desktop.value("target").lower(), desktop.value("arguments"), desktop.value("workdir").lower(),
                 desktop.value("description")),
                (app.lower(), "", windows_path(sfx.dest).lower(), "My App"), "desktop shortcut")
    programs = read_link(gui, programs_link)
    check_equal((programs.value("target").lower(), programs.value("arguments")), (app.lower(), "-x"),
                "programs shortcut")
    for link in (desktop_link, programs_link):
        wine_path(link).unlink(missing_ok=True)


def reg_query(value_name):
    result = subprocess.run([WINE, "reg", "query", "HKCU\\Software\\Orvane SFX", "/v", value_name],
                            capture_output=True, timeout=60)
    return result.stdout.decode("utf-8", "replace")


def test_save_path_remembers_the_destination(gui):
    # A default of its own, so that no earlier run has remembered anything.
    name = f"VekSavePath{os.getpid()}{int(time.time())}"
    sfx = Installer(f"Path={name}\nSavePath\n")
    default = f"C:\\Program Files\\{name}"
    program = sfx.start(gui)
    gui.wait(TITLE)
    check_equal(gui.list(TITLE)[102].text, default, "default below ProgramFilesDir")
    gui.type(TITLE, 102, windows_path(sfx.dest))
    gui.click(TITLE, IDOK)
    program.finish(timeout_s=60)
    sfx.check_extracted()
    stored = reg_query(f"C%%Program Files%{name}")
    check(windows_path(sfx.dest) in stored, f"registry value after the first run:\n{stored}")

    program = sfx.start(gui)
    gui.wait(TITLE)
    check_equal(gui.list(TITLE)[102].text, windows_path(sfx.dest), "destination in the second run")
    gui.screenshot("sfx-save-path-second-run", TITLE)
    gui.click(TITLE, 2)
    program.finish(exit_code=255)


def test_temp_mode_twice_and_its_question(gui):
    sfx = Installer("TempMode=Install now?@Setup\nSetup=app.exe\n")
    temp = wine_path(shell_folders(gui)["temp"])
    free = next(n for n in range(1000) if not (temp / f"VekSFX{n}").exists())
    env = sfx.env(VEK_INSTALL_GATE=windows_path(sfx.gate))
    first = sfx.start(gui, env=env)
    gui.wait("Setup")
    gui.screenshot("sfx-temp-mode-question", "Setup")
    gui.click("Setup", QUESTION_YES)  # TempMode starts the run by itself
    # The first run's Setup waits at the gate, its folder still there.
    deadline = time.monotonic() + 60
    while not (sfx.gate / "waiting").exists():
        check(time.monotonic() < deadline, "first Setup never started")
        time.sleep(0.1)
    second = sfx.start(gui, "-s", env=sfx.env())
    second.finish(timeout_s=60)
    (sfx.gate / "go").write_text("go")
    first.finish(timeout_s=60)
    folders = sfx.report("app").values("cwd")
    check_equal([f.rsplit("\\", 1)[1] for f in folders], [f"VekSFX{free}", f"VekSFX{free + 1}"],
                "TempMode folders of the first and the second run")
    for folder in folders:
        check(not wine_path(folder).exists(), f"{folder} left behind")


def lock(path):
    subprocess.run(["chattr", "+i", str(path)], check=True)


def unlock(path):
    subprocess.run(["chattr", "-i", str(path)], check=False)


def copy_arguments(sfx):
    """The arguments of the running elevated copy, as the process list shows
    them (Wine joins them without their quotes)."""
    lines = subprocess.run(["ps", "-eo", "args"], capture_output=True, text=True).stdout.splitlines()
    copies = [line.split(".exe ", 1)[1] for line in lines if sfx.exe.name + " -el" in line]
    check_equal(len(copies), 1, "elevated copies running")
    return copies[0]


def relaunch_run(gui, sfx, env, screen=None):
    """Starts the installer on a destination that only an elevated copy may
    write (immutable until the copy's Presetup waits at the gate), lets the
    copy finish and returns the parent's exit code. Checks the copy's
    arguments on the way."""
    sfx.dest.mkdir()
    lock(sfx.dest)
    try:
        program = sfx.start(gui, env={**env, "VEK_INSTALL_GATE": windows_path(sfx.gate)})
        gui.wait(TITLE)
        if screen:
            gui.screenshot(f"{screen}-parent", TITLE)
        gui.click(TITLE, IDOK)

        def at_gate():
            check(program.process.poll() is None, "the parent did not wait for its copy")
            check_equal(copy_arguments(sfx), f"-el -s2 -d{windows_path(sfx.dest)} -p -sp", "the copy's arguments")
            unlock(sfx.dest)
        sfx.open_gate_when_reached(at_gate)
        return program.wait(90)
    finally:
        unlock(sfx.dest)


def test_elevated_relaunch_hands_over_the_run(gui):
    script = ("Path={dest}\nPresetup=..\\pre.exe\nSetup=app.exe\nSetupCode\n"
              "Shortcut=D,app.exe,,Elevated,Vek elevated\n")
    sfx = Installer(script)
    desktop = shell_folders(gui)["desktop"]
    link = desktop + "\\Vek elevated.lnk"
    wine_path(link).unlink(missing_ok=True)
    watcher = gui.start("vek-install-helper", "watch", 60)
    code = relaunch_run(gui, sfx, sfx.env(), screen="sfx-elevation")
    check_equal(code, 0, "parent's exit code")
    block = watcher.finish(timeout_s=70)
    check_equal(block.value("handshake"), "1", "handshake from the copy")
    check(sfx.exe.name in block.value("command"), f"parent's command line in the block: {block.value('command')}")
    check_equal(block.value("desktop"), desktop, "desktop folder in the block")
    sfx.check_extracted()
    pre = sfx.report("pre")
    check_equal(pre.value("args"), "", "Presetup parameters in the copy")
    setup = sfx.report("app")
    check(sfx.exe.name in setup.value("sfxcmd"), f"sfxcmd for Setup: {setup.value('sfxcmd')}")
    check_equal(setup.value("args"), "", "Setup parameters (an empty -sp)")
    check(wine_path(link).exists(), "shortcut of the elevated copy")
    wine_path(link).unlink(missing_ok=True)


def test_a_squatted_section_feeds_the_copy_nothing(gui):
    sfx = Installer("Path={dest}\nPresetup=..\\pre.exe\nShortcut=D,app.exe,,Elevated,Vek squat\n")
    planted = sfx.root / "planted"
    planted.mkdir()
    squatter = gui.start("vek-install-helper", "squat", 30, windows_path(planted))
    deadline = time.monotonic() + 30
    while "ready" not in squatter.output()[0]:
        check(time.monotonic() < deadline and squatter.process.poll() is None, "squatter did not start")
        time.sleep(0.1)
    link = shell_folders(gui)["desktop"] + "\\Vek squat.lnk"
    wine_path(link).unlink(missing_ok=True)
    check_equal(relaunch_run(gui, sfx, sfx.env()), 0, "parent's exit code")
    sfx.check_extracted()
    check_equal(list(planted.iterdir()), [], "shortcuts in the squatter's folder")
    check(wine_path(link).exists(), "shortcut in the copy's own desktop folder")
    wine_path(link).unlink(missing_ok=True)
    left = squatter.finish(timeout_s=60)
    check_equal((left.value("handshake"), left.value("unchanged")), ("0", "1"), "the squatter's section")


def test_elevated_copy_never_asks_again(gui):
    # Under Wine the copy has no more rights than its parent: a folder that
    # cannot be created is denied to it, and it says so instead of relaunching.
    sfx = Installer("Path={dest}\\sub\n")
    sfx.dest.mkdir()
    lock(sfx.dest)
    try:
        program = sfx.start(gui)
        gui.wait(TITLE)
        gui.click(TITLE, IDOK)
        gui.wait(ERROR_BOX, 40000)
        texts = gui.list(ERROR_BOX).texts()
        check(any(t.replace("\r\n", "\n").endswith("sub\"\n文件夹无法访问") for t in texts), f"box texts {texts}")
        gui.screenshot("sfx-elevated-copy-denied", ERROR_BOX)
        gui.click(ERROR_BOX, IDOK)
        check_equal(program.wait(60), 0, "parent's exit code")
    finally:
        unlock(sfx.dest)
