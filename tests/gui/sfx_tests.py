"""The GUI module as a user meets it: self-extractors that vekpack makes
from vek-sfx.exe, run under Wine and worked through their dialogs."""

import filecmp
import time
import shutil
import subprocess
import tempfile
from pathlib import Path

from gui_test import ROOT, Program, check, check_equal, parse_listing, skip

MODULE = ROOT / "build/win64/src/app/vek-sfx.exe"
TITLE = "Orvane 自解压文件"
LICENSE_TITLE = "最终用户协议"
ERROR_BOX = "错误"
IDOK, IDCANCEL = 1, 2
WS_DISABLED = 0x08000000
EXIT_DATA_ERROR, EXIT_WARNING, EXIT_CREATE_ERROR, EXIT_USER_BREAK = 3, 1, 9, 255


def windows_path(path):
    return "Z:" + str(path).replace("/", "\\")


def vekpack():
    for path in (ROOT / "out/linux/vekpack", ROOT / "build/linux/tools/vekpack/vekpack"):
        if path.is_file():
            return path
    raise AssertionError("vekpack is not built (./build.sh linux)")


class SelfExtractor:
    """A tree of files, a self-extractor of it and a destination that does
    not exist yet, in a scratch folder."""

    def __init__(self, script=None, files=None, extra=()):
        check(MODULE.is_file(), f"{MODULE} not built")
        self.root = Path(tempfile.mkdtemp(prefix="vek-sfx-"))
        self.tree = self.root / "tree"
        self.dest = self.root / "dest"
        files = files if files is not None else {
            "readme.txt": "Read me first.\n",
            "docs/手册.txt": "使用说明\n" * 50,
            "bin/tool.dat": bytes(range(256)) * 64,
        }
        for name, content in files.items():
            path = self.tree / name
            path.parent.mkdir(parents=True, exist_ok=True)
            if isinstance(content, str):
                content = content.encode("utf-8")
            path.write_bytes(content)
        options = ["--sfx", str(MODULE), *extra]
        if script is not None:
            comment = self.root / "comment.txt"
            comment.write_text(script.replace("{dest}", windows_path(self.dest)), encoding="utf-8")
            options += ["--comment", str(comment)]
        self.exe = self.root / "setup.exe"
        subprocess.run([str(vekpack()), "create", "-q", *options, str(self.exe), str(self.tree)],
                       check=True, capture_output=True)
        if "--volume-size" in extra:
            # A volume set: the program is its first volume.
            self.exe = self.root / "setup.part1.exe"

    def start(self, gui, *args, env=None):
        program = Program([str(self.exe), *args], env)
        gui.programs.append(program)
        return program

    def damage(self, marker):
        """Flips a byte inside the stored data that begins with `marker`."""
        data = bytearray(self.exe.read_bytes())
        at = data.find(marker)
        check(at >= 0, f"{marker!r} not found in the self-extractor")
        data[at + len(marker) // 2] ^= 0x20
        self.exe.write_bytes(bytes(data))

    def check_extracted(self):
        check(self.dest.is_dir(), f"nothing extracted into {self.dest}")
        compare = filecmp.dircmp(self.tree, self.dest)
        differences = []

        def walk(c, prefix):
            differences.extend(prefix + n for n in c.left_only + c.right_only + c.diff_files + c.funny_files)
            for name, sub in c.subdirs.items():
                walk(sub, prefix + name + "/")
        walk(compare, "")
        # filecmp compares sizes and times first: compare contents for certain.
        for path in self.tree.rglob("*"):
            if path.is_file():
                other = self.dest / path.relative_to(self.tree)
                if other.is_file() and other.read_bytes() != path.read_bytes():
                    differences.append(str(path.relative_to(self.tree)))
        check(not differences, f"extracted tree differs: {sorted(set(differences))}")

    def check_no_partial_files(self):
        for path in self.dest.rglob("*") if self.dest.exists() else []:
            if path.is_file():
                source = self.tree / path.relative_to(self.dest)
                check(source.is_file() and source.read_bytes() == path.read_bytes(),
                      f"partial or unknown file {path}")

    def __del__(self):
        shutil.rmtree(self.root, ignore_errors=True)


def test_interactive_run(gui):
    sfx = SelfExtractor("Title=演示 安装\nText=Welcome to <b>Demo</b>.\nPath={dest}\n")
    program = sfx.start(gui)
    gui.wait("演示 安装")
    dialog = gui.list("演示 安装")
    check_equal(dialog[102].text, windows_path(sfx.dest), "destination from Path")
    check("Welcome to Demo." in dialog[104].text, f"description {dialog[104].text!r}")
    check_equal(dialog[IDOK].text, "解压", "OK button without Setup")
    gui.screenshot("sfx-before-run", "演示 安装")
    gui.click("演示 安装", IDOK)
    gui.gone("演示 安装")  # a clean run closes the dialog by itself
    program.finish(timeout_s=60, exit_code=0)
    sfx.check_extracted()


def test_signed_installer(gui):
    """Signed after the archive was appended, as installers are shipped: the
    signature verifies and the dialog runs as usual, compressed and stored."""
    signer, openssl = shutil.which("osslsigncode"), shutil.which("openssl")
    if not signer or not openssl:
        skip("osslsigncode and openssl are needed (scripts/install-deps.sh installs them)")
    for label, extra in (("compressed", []), ("stored", ["-m0"])):
        sfx = SelfExtractor("Title=签名 安装\nText=Signed after the archive.\nPath={dest}\n", extra=extra)
        cert, key = sfx.root / "cert.pem", sfx.root / "key.pem"
        subprocess.run([openssl, "req", "-x509", "-newkey", "rsa:2048", "-nodes", "-subj", "/CN=test",
                        "-days", "2", "-keyout", str(key), "-out", str(cert)], check=True, capture_output=True)
        subprocess.run([str(vekpack()), "sign", str(cert), str(key), str(sfx.exe)], check=True, capture_output=True)
        verify = subprocess.run([signer, "verify", "-CAfile", str(cert), "-in", str(sfx.exe)], capture_output=True)
        check(verify.returncode == 0, f"{label}: the signature does not verify: {verify.stdout + verify.stderr!r}")
        program = sfx.start(gui)
        gui.wait("签名 安装")
        dialog = gui.list("签名 安装")
        check_equal(dialog[102].text, windows_path(sfx.dest), f"{label}: destination from Path")
        check("Signed after the archive." in dialog[104].text, f"{label}: description {dialog[104].text!r}")
        gui.screenshot(f"sfx-signed-{label}", "签名 安装")
        gui.click("签名 安装", IDOK)
        gui.gone("签名 安装")
        program.finish(timeout_s=60, exit_code=0)
        sfx.check_extracted()


def test_older_format_installer(gui):
    files = {"readme.txt": "Read me first.\n", "docs/手册.txt": "使用说明\n" * 50,
             "Ёлка/naïve 😀.txt": "names of several scripts\n"}
    sfx = SelfExtractor("Title=旧格式 安装\nPath={dest}\n", files=files, extra=["--format", "4"])
    program = sfx.start(gui)
    gui.wait("旧格式 安装")
    gui.screenshot("sfx-older-format", "旧格式 安装")
    gui.click("旧格式 安装", IDOK)
    gui.gone("旧格式 安装")
    program.finish(timeout_s=60, exit_code=0)
    sfx.check_extracted()


def test_silent_run_shows_no_window(gui):
    sfx = SelfExtractor("Path={dest}\n")
    program = sfx.start(gui, "-s")
    code, _, _ = gui.driver("wait", TITLE, 4000, timeout_s=40)
    check(code != 0, "a window was shown in silent mode 1")
    program.finish(timeout_s=60, exit_code=0)
    sfx.check_extracted()


def test_damaged_entry_in_silent_mode_two(gui):
    files = {"good.txt": "fine\n", "bad.txt": "DAMAGE-ME-" + "x" * 4000}
    sfx = SelfExtractor("Path={dest}\n", files=files, extra=["-m0"])
    sfx.damage(b"DAMAGE-ME-")
    program = sfx.start(gui, "-s2")
    gui.wait(ERROR_BOX, 40000)  # started without a click
    box = gui.list(ERROR_BOX)
    check(any(t.startswith("某些安装文件被破坏") for t in box.texts()), f"box texts {box.texts()}")
    gui.screenshot("sfx-damaged-warning", ERROR_BOX)
    gui.click(ERROR_BOX, IDOK)
    gui.gone(ERROR_BOX)
    gui.wait(TITLE)  # visible again once the box has gone
    dialog = gui.list(TITLE)
    check(dialog[102].style & WS_DISABLED, "destination field enabled in silent mode 2")
    check_equal(dialog[IDOK].text, "关闭", "OK button after messages")
    check("bad.txt" in dialog[104].text, f"message list {dialog[104].text!r}")
    gui.screenshot("sfx-after-damaged-run", TITLE)
    gui.click(TITLE, IDOK)
    program.finish(exit_code=EXIT_DATA_ERROR)
    check_equal((sfx.dest / "good.txt").read_text(), "fine\n", "undamaged entry")


def test_links_and_streams(gui):
    """Links that the system cannot make are listed, a link out of the
    destination is passed over, and the stream is written beside its file."""
    (outside := Path(tempfile.mkdtemp(prefix="vek-outside-")) / "keep.txt").write_text("keep\n")
    stream = Path(tempfile.mkdtemp(prefix="vek-stream-")) / "zone.txt"
    stream.write_text("[zone]\n")
    files = {"a.txt": "alpha\n", "sub/b.txt": "beta\n"}
    sfx = SelfExtractor("Path={dest}\n", files=files,
                        extra=["--add-link", "win=windows:sub\\b.txt",
                               "--add-link", "up=windows:..\\" + outside.parent.name + "\\keep.txt",
                               "--add-stream", f"a.txt:zone={stream}"])
    program = sfx.start(gui)
    gui.wait(TITLE)
    gui.click(TITLE, IDOK)
    code, _, _ = gui.driver("wait", ERROR_BOX, 4000, timeout_s=40)
    if code == 0:
        gui.screenshot("sfx-links-box", ERROR_BOX)
        gui.click(ERROR_BOX, IDOK)
        gui.gone(ERROR_BOX)
    gui.wait(TITLE)
    messages = gui.list(TITLE)[104].text
    check("无法创建符号链接" in messages and "win" in messages, f"message list {messages!r}")
    check("符号链接 up" not in messages, f"the link out of the destination was tried: {messages!r}")
    gui.screenshot("sfx-after-links", TITLE)
    gui.click(TITLE, IDOK)
    program.finish(timeout_s=60, exit_code=EXIT_CREATE_ERROR)
    check_equal((sfx.dest / "a.txt").read_text(), "alpha\n", "the file of the stream")
    check_equal((sfx.dest / "a.txt:zone").read_text(), "[zone]\n", "the stream, as the emulator keeps it")
    check(not (sfx.dest / "win").exists() and not (sfx.dest / "up").exists(), "a link placeholder was left")
    check_equal(outside.read_text(), "keep\n", "the file outside")
    shutil.rmtree(outside.parent, ignore_errors=True)
    shutil.rmtree(stream.parent, ignore_errors=True)


def test_without_script(gui):
    sfx = SelfExtractor(None)
    program = sfx.start(gui)
    gui.wait(TITLE)
    dialog = gui.list(TITLE)
    check_equal((dialog[IDOK].text, dialog[107].text), ("解压", "解压进度"), "extract wording")
    check("按下 解压 按钮开始解压。" in dialog[104].text, f"default description {dialog[104].text!r}")
    check("单击 安装" not in dialog[104].text, "install wording in the description")
    gui.screenshot("sfx-without-script", TITLE)
    gui.click(TITLE, IDCANCEL)
    program.finish(exit_code=EXIT_USER_BREAK)


def test_setup_placeholder_gives_install_wording(gui):
    sfx = SelfExtractor("Setup=<>\nPath={dest}\n")
    program = sfx.start(gui)
    gui.wait(TITLE)
    dialog = gui.list(TITLE)
    check_equal((dialog[IDOK].text, dialog[107].text), ("安装", "安装进度"), "install wording")
    check(dialog[104].text.startswith("\u2022 单击 安装 按钮开始解压。\r\n\r\n\u2022 使用 浏览"),
          f"default description {dialog[104].text!r}")
    gui.click(TITLE, IDCANCEL)
    program.finish(exit_code=EXIT_USER_BREAK)
    check(not sfx.dest.exists(), "extracted after Cancel")


def test_declined_licence_extracts_nothing(gui):
    sfx = SelfExtractor(f"License={LICENSE_TITLE}\n{{\n你必须接受本协议。\n}}\nPath={{dest}}\n")
    program = sfx.start(gui)
    gui.wait(LICENSE_TITLE)
    check("你必须接受本协议。" in gui.list(LICENSE_TITLE)[101].text, "licence text")
    gui.click(LICENSE_TITLE, IDCANCEL)
    program.finish(exit_code=EXIT_USER_BREAK)
    check(not sfx.dest.exists(), "extracted after the licence was declined")


def test_destination_with_a_vertical_bar_is_refused(gui):
    sfx = SelfExtractor("Path={dest}|x\n")
    program = sfx.start(gui)
    gui.wait(TITLE)
    gui.click(TITLE, IDOK)
    gui.wait(ERROR_BOX)
    texts = gui.list(ERROR_BOX).texts()
    expected = f"\"{windows_path(sfx.dest)}|x\"\n文件夹无法访问"
    check(any(t.replace("\r\n", "\n") == expected for t in texts), f"box texts {texts}")
    gui.screenshot("sfx-denied-destination", ERROR_BOX)
    gui.click(ERROR_BOX, IDOK)
    program.finish(exit_code=EXIT_WARNING)


def many_files(count):
    """Enough small files for a run that lasts a few seconds under Wine."""
    return {f"d{i // 100}/f{i}.txt": ("%d " % i) * 300 for i in range(count)}


def files_in(folder):
    return sum(1 for p in folder.rglob("*") if p.is_file()) if folder.exists() else 0


def start_and_wait_for_files(gui, sfx, program):
    """Presses Install and returns once the run has written some files."""
    gui.wait(TITLE)
    gui.click(TITLE, IDOK)
    for _ in range(200):
        if files_in(sfx.dest) >= 10:
            return
        check(program.process.poll() is None, "the run ended before it could be interrupted")
        time.sleep(0.05)
    raise AssertionError("the run wrote no files")


def test_pause_and_continue(gui):
    sfx = SelfExtractor("Path={dest}\n", files=many_files(2000))
    program = sfx.start(gui)
    start_and_wait_for_files(gui, sfx, program)
    gui.click(TITLE, IDOK)  # pause
    paused = gui.list(TITLE)
    check_equal(paused[IDOK].text, "继续", "button while paused")
    count = files_in(sfx.dest)
    gui.screenshot("sfx-paused", TITLE)
    time.sleep(2)
    check_equal(files_in(sfx.dest), count, "files written while paused")
    check_equal(gui.list(TITLE)[106].pos, paused[106].pos, "progress while paused")
    gui.click(TITLE, IDOK)  # continue
    code, out, _ = gui.driver("list", TITLE)
    if code == 0:  # unless the rest of the run was over at once
        check_equal(parse_listing(out.splitlines())[IDOK].text, "暂停", "button after continuing")
    gui.gone(TITLE, 120000)
    program.finish(exit_code=0)
    sfx.check_extracted()


def test_cancel_during_a_run(gui):
    sfx = SelfExtractor("Path={dest}\n", files=many_files(2000))
    program = sfx.start(gui)
    start_and_wait_for_files(gui, sfx, program)
    gui.click(TITLE, IDCANCEL)
    gui.gone(TITLE)
    program.finish(exit_code=EXIT_USER_BREAK)
    check(files_in(sfx.dest) < 2000, "the run went on to the end after Cancel")
    sfx.check_no_partial_files()


VOLUME = "需要下一压缩分卷"
VOLUME_NAME = 101


def volume_set():
    """A set of four 64 KiB volumes whose big file runs through all of them."""
    files = {"a.txt": "first\n", "big.bin": bytes(range(256)) * 800, "z.txt": "last\n"}
    sfx = SelfExtractor("Path={dest}\n", files=files, extra=["-m0", "--volume-size", "64K"])
    check((sfx.root / "setup.part4.vek").is_file() and not (sfx.root / "setup.part5.vek").exists(),
          f"volumes: {sorted(p.name for p in sfx.root.iterdir())}")
    return sfx


def test_missing_volume_cancelled(gui):
    sfx = volume_set()
    (sfx.root / "setup.part3.vek").rename(sfx.root / "gone.vek")
    program = sfx.start(gui)
    gui.wait(TITLE)
    gui.click(TITLE, IDOK)
    gui.wait(VOLUME, 40000)
    check_equal(gui.list(VOLUME)[VOLUME_NAME].text.lower(), windows_path(sfx.root / "setup.part3.vek").lower(),
                "the volume asked for")
    gui.screenshot("sfx-next-volume", VOLUME)
    gui.click(VOLUME, IDCANCEL)
    gui.gone(VOLUME)
    code, _, _ = gui.driver("wait", ERROR_BOX, 4000, timeout_s=40)
    if code == 0:
        gui.click(ERROR_BOX, IDOK)
        gui.gone(ERROR_BOX)
    gui.wait(TITLE)
    dialog = gui.list(TITLE)
    check("缺少必须的分卷" in dialog[104].text, f"message list {dialog[104].text!r}")
    check("big.bin" in dialog[104].text, f"message list {dialog[104].text!r}")
    gui.screenshot("sfx-after-missing-volume", TITLE)
    gui.click(TITLE, IDOK)
    program.finish(timeout_s=60, exit_code=EXIT_DATA_ERROR)
    check_equal((sfx.dest / "a.txt").read_text(), "first\n", "the file before the gap")
    check(not (sfx.dest / "big.bin").exists(), "a partial big.bin was left")
    sfx.check_no_partial_files()


def test_moved_volume_typed_into_the_question(gui):
    sfx = volume_set()
    moved = sfx.root / "moved"
    moved.mkdir()
    (sfx.root / "setup.part4.vek").rename(moved / "last.vek")
    program = sfx.start(gui)
    gui.wait(TITLE)
    gui.click(TITLE, IDOK)
    gui.wait(VOLUME, 40000)
    gui.type(VOLUME, VOLUME_NAME, windows_path(moved / "last.vek"))
    gui.screenshot("sfx-next-volume-typed", VOLUME)
    gui.click(VOLUME, IDOK)
    gui.gone(TITLE, 60000)  # a clean run closes the dialog by itself
    program.finish(timeout_s=60, exit_code=0)
    sfx.check_extracted()
