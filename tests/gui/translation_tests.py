"""A translation block in the module file, as `vekpack --locale` puts it
there (and in the code page's single bytes, as translators may write it):
titles, control texts, sizes, direction and string-table texts."""

import shutil
import subprocess
import tempfile
import zlib
from pathlib import Path

from gui_test import ROOT, Program, check, check_equal

HOST = "vek-prompt-host"
RENAME = "重命名"
PASSWORD = "输入密码"
IDOK, IDCANCEL = 1, 2
WS_EX_LAYOUTRTL = 0x00400000
ANSI = "cp936"  # the GUI prefix's code page: Chinese texts get distinct keys
SIGNATURE = b"Vek!\x1a\x07"


def key(prefix, text=""):
    return "%08x" % zlib.crc32((prefix + text).encode(ANSI))


ENTRIES = {
    key("$RENAMEDLG", "重命名"): "Rename file",
    key("$RENAMEDLG", "确定"): "OK",
    key("$RENAMEDLG", "取消"): "Cancel",
    key("$RENAMEDLG", "为:"): "To:",
    key("$RENAMEDLG"): "120*100",
    key("s", "正在解压 %s"): "Extracting %s",
}


def vekpack():
    for path in (ROOT / "out/linux/vekpack", ROOT / "build/linux/tools/vekpack/vekpack"):
        if path.is_file():
            return path
    raise AssertionError("vekpack is not built (./build.sh linux)")


class TranslatedHosts:
    """Copies of the host with translation blocks, in a scratch folder."""

    def __init__(self, gui):
        self.gui = gui
        self.folder = Path(tempfile.mkdtemp(prefix="vek-locale-"))
        (self.folder / "payload.txt").write_text("payload\n")

    def packed(self, name, entries):
        """A self-extractor made by vekpack from the host and `entries`."""
        locale = self.folder / f"{name}.txt"
        locale.write_text("".join(f"{k}={v}\n" for k, v in entries.items()), encoding="utf-8")
        out = self.folder / f"{name}.exe"
        subprocess.run([str(vekpack()), "create", "-q", "--sfx", str(self.gui.exe(HOST)), "--locale",
                        str(locale), str(out), str(self.folder / "payload.txt")], check=True)
        return out

    def raw(self, name, tail):
        """The host with `tail` appended, bytes as given."""
        out = self.folder / f"{name}.exe"
        out.write_bytes(self.gui.exe(HOST).read_bytes() + tail)
        return out

    def __del__(self):
        shutil.rmtree(self.folder, ignore_errors=True)


def ansi_block(entries):
    lines = ["***messages**"] + [f'{k}="{v}"' for k, v in entries.items()]
    return "\r\n".join(lines).encode(ANSI) + b"\r\n\0"


def start(gui, path, *args):
    program = Program([str(path), *map(str, args)])
    gui.programs.append(program)  # killed after the test should it hang
    return program


def texts(gui, path):
    output = start(gui, path, "text", 101, 102).finish()
    return output.value("text101"), output.value("text102")


def show(gui, path, dialog, title, screen=None):
    program = start(gui, path, "show", dialog)
    gui.wait(title)
    listing = gui.list(title)
    if screen:
        gui.screenshot(screen, title)
    gui.click(title, IDCANCEL)
    program.finish()
    return listing


def test_string_table_texts_through_the_block(gui):
    hosts = TranslatedHosts(gui)
    check_equal(texts(gui, gui.exe(HOST)), ("正在解压 %s", "正在跳过 %s"), "without a block")
    check_equal(texts(gui, hosts.packed("utf16", ENTRIES)), ("Extracting %s", "正在跳过 %s"),
                "block made by vekpack (UTF-16LE)")
    check_equal(texts(gui, hosts.raw("ansi", ansi_block(ENTRIES))), ("Extracting %s", "正在跳过 %s"),
                "block in the code page's bytes")


def test_archive_signature_ends_the_marker_search(gui):
    hosts = TranslatedHosts(gui)
    after_archive = hosts.raw("after", SIGNATURE + b"\0" * 64 + ansi_block(ENTRIES))
    check_equal(texts(gui, after_archive), ("正在解压 %s", "正在跳过 %s"), "block behind the archive")


def test_translated_dialog_is_wider_by_a_fifth(gui):
    hosts = TranslatedHosts(gui)
    plain = show(gui, gui.exe(HOST), "RENAMEDLG", RENAME)
    translated = show(gui, hosts.packed("rename", ENTRIES), "RENAMEDLG", "Rename file",
                      screen="RENAMEDLG-translated")
    check_equal(translated[IDOK].text, "OK", "button text")
    check_equal(translated[IDCANCEL].text, "Cancel", "button text")
    check("To:" in translated.texts(), f"label not translated: {translated.texts()}")
    check("重命名文件:" in translated.texts(), "a text without an entry stays")

    # Only the client area grows; the frame (a few pixels) stays.
    (pw, ph), (tw, th) = plain.rect[2:], translated.rect[2:]
    check(pw * 17 // 100 <= tw - pw <= pw * 20 // 100, f"width {pw} -> {tw}, expected a fifth of the client more")
    check(abs(th - ph) <= 1, f"height changed {ph} -> {th}")
    for before, after in zip(plain.all_controls, translated.all_controls):
        check_equal(after.id, before.id, "control order")
        bw, bh = before.rect[2], before.rect[3]
        aw, ah = after.rect[2], after.rect[3]
        check(abs(aw - (bw + 1) * 120 // 100) <= 1, f"control {before.id}: width {bw} -> {aw}")
        check(abs(ah - bh) <= 1, f"control {before.id}: height {bh} -> {ah}")
        bx = before.rect[0] - plain.rect[0]
        ax = after.rect[0] - translated.rect[0]
        check(abs(ax - bx * 120 // 100) <= 4, f"control {before.id}: x {bx} -> {ax}")


def test_rtl_entry_lays_dialogs_out_right_to_left(gui):
    hosts = TranslatedHosts(gui)
    plain = show(gui, gui.exe(HOST), "GETPASSWORD1", PASSWORD)
    check_equal(plain.exstyle & WS_EX_LAYOUTRTL, 0, "left to right without a block")
    rtl = hosts.packed("rtl", {key("$LTR", "LTR"): "RTL"})
    mirrored = show(gui, rtl, "GETPASSWORD1", PASSWORD, screen="GETPASSWORD1-rtl")
    check(mirrored.exstyle & WS_EX_LAYOUTRTL, f"exstyle {mirrored.exstyle:#x} lacks the right-to-left layout")
