"""The module's prompts and message list, shown one at a time by
vek-prompt-host and answered through the driver as a user would."""

import shutil
import tempfile
import time
from pathlib import Path

from gui_test import check, check_equal

HOST = "vek-prompt-host"
MAIN = "Orvane 自解压文件"
REPLACE = "确认文件替换"
RENAME = "重命名"
PASSWORD = "输入密码"
VOLUME = "需要下一压缩分卷"
BROWSE = "下一压缩卷"
LICENSE = "许可证"
IDOK, IDCANCEL = 1, 2
YES, NO, RENAME_BUTTON, YES_TO_ALL, NO_TO_ALL, CANCEL = 108, 109, 110, 111, 112, 113
FILE_TYPES_COMBO, FILE_NAME_BOX = 0x470, 0x47c
ARCHIVED_SIZE = 1234567
ARCHIVED_TIME = 1700000000  # 2023-11-14


def windows_path(path):
    return "Z:" + str(path).replace("/", "\\")


class Folder:
    """A scratch folder with existing files, seen from Wine as Z:."""

    def __init__(self, *names):
        self.path = Path(tempfile.mkdtemp(prefix="vek-gui-"))
        for name in names:
            (self.path / name).write_bytes(b"exists")

    def win(self, name):
        return windows_path(self.path / name)

    def __del__(self):
        shutil.rmtree(self.path, ignore_errors=True)


def ask_overwrite(gui, *paths, script=None):
    options = ["--script-overwrite", script] if script else []
    return gui.start(HOST, "overwrite", *options, ARCHIVED_SIZE, ARCHIVED_TIME, *paths)


def decisions(output):
    return list(zip(output.values("decision"), output.values("path")))


def test_overwrite_dialog_shows_both_files(gui):
    folder = Folder("a.txt")
    program = ask_overwrite(gui, folder.win("a.txt"))
    gui.wait(REPLACE)
    dialog = gui.list(REPLACE)
    check_equal(dialog[101].text, folder.win("a.txt"), "name")
    check_equal(dialog[104].text, "6 字节", "existing size")
    check_equal(dialog[105].text, "1,234,567 字节", "archived size, grouped")
    for id in (106, 107):
        check(dialog[id].text.startswith("修改时间 "), f"time {id}: {dialog[id].text!r}")
    check("2023" in dialog[107].text, f"archived time {dialog[107].text!r}")
    gui.screenshot("REPLACEFILEDLG", REPLACE)
    gui.click(REPLACE, NO)
    program.finish()


def test_overwrite_answers(gui):
    cases = [(YES, "replace"), (NO, "skip"), (CANCEL, "cancel")]
    folder = Folder("a.txt")
    for button, decision in cases:
        program = ask_overwrite(gui, folder.win("a.txt"))
        gui.wait(REPLACE)
        gui.click(REPLACE, button)
        check_equal(decisions(program.finish()), [(decision, folder.win("a.txt"))], f"button {button}")


def test_closing_the_overwrite_dialog_cancels(gui):
    folder = Folder("a.txt")
    program = ask_overwrite(gui, folder.win("a.txt"), folder.win("a.txt"))
    gui.wait(REPLACE)
    gui.close(REPLACE)
    check_equal(program.finish().values("decision"), ["cancel"], "decisions")


def test_to_all_answers_hold_for_later_files(gui):
    folder = Folder("a.txt", "b.txt")
    for button, decision in [(YES_TO_ALL, "replace"), (NO_TO_ALL, "skip")]:
        program = ask_overwrite(gui, folder.win("a.txt"), folder.win("b.txt"))
        gui.wait(REPLACE)
        gui.click(REPLACE, button)
        # No second dialog: the run ends without another answer.
        check_equal(program.finish().values("decision"), [decision, decision], f"button {button}")


def test_script_setting_answers_without_a_dialog(gui):
    folder = Folder("a.txt")
    for script, decision in [("1", "replace"), ("2", "skip")]:
        output = ask_overwrite(gui, folder.win("a.txt"), script=script).finish()
        check_equal(output.values("decision"), [decision], f"Overwrite={script}")


def rename_to(gui, new_name):
    gui.wait(REPLACE)
    gui.click(REPLACE, RENAME_BUTTON)
    gui.wait(RENAME)
    gui.type(RENAME, 102, new_name)
    gui.click(RENAME, IDOK)


def test_rename_to_a_bare_name_and_to_a_path(gui):
    folder = Folder("a.txt")
    (folder.path / "other").mkdir()
    cases = [("renamed.txt", folder.win("renamed.txt")),
             (folder.win("other/new.txt"), folder.win("other/new.txt"))]
    for typed, expected in cases:
        program = ask_overwrite(gui, folder.win("a.txt"))
        rename_to(gui, typed)
        check_equal(decisions(program.finish()), [("replace", expected)], f"rename to {typed}")


def test_rename_dialog_shows_the_name_and_cancel_goes_back(gui):
    folder = Folder("a.txt")
    program = ask_overwrite(gui, folder.win("a.txt"))
    gui.wait(REPLACE)
    gui.click(REPLACE, RENAME_BUTTON)
    gui.wait(RENAME)
    dialog = gui.list(RENAME)
    check_equal((dialog[101].text, dialog[102].text), (folder.win("a.txt"),) * 2, "names")
    gui.screenshot("RENAMEDLG", RENAME)
    gui.click(RENAME, IDCANCEL)
    gui.wait(REPLACE)  # asked again about the same file
    check_equal(gui.list(REPLACE)[101].text, folder.win("a.txt"), "name asked again")
    gui.click(REPLACE, NO)
    check_equal(decisions(program.finish()), [("skip", folder.win("a.txt"))], "decision")


def test_rename_to_an_existing_name_asks_about_that_one(gui):
    folder = Folder("a.txt", "b.txt")
    program = ask_overwrite(gui, folder.win("a.txt"))
    rename_to(gui, "b.txt")
    gui.wait(REPLACE)
    check_equal(gui.list(REPLACE)[101].text, folder.win("b.txt"), "name asked about")
    gui.click(REPLACE, YES)
    check_equal(decisions(program.finish()), [("replace", folder.win("b.txt"))], "decision")


def test_overwrite_dialog_for_a_folder(gui):
    folder = Folder()
    (folder.path / "docs").mkdir()
    for archived, shown in [(0, ""), (10, "10 字节")]:
        program = gui.start(HOST, "overwrite", archived, ARCHIVED_TIME, folder.win("docs"))
        gui.wait(REPLACE)
        dialog = gui.list(REPLACE)
        check_equal(dialog[104].text, "", "a folder's size")
        check(dialog[106].text.startswith("修改时间 "), f"folder time {dialog[106].text!r}")
        check_equal(dialog[105].text, shown, f"archived size {archived}")
        gui.click(REPLACE, NO)
        program.finish()


def test_password_is_asked_once_per_run(gui):
    program = gui.start(HOST, "password", 1, "docs\\secret.txt", 2)
    gui.wait(PASSWORD)
    check_equal(gui.list(PASSWORD)[102].text, "docs\\secret.txt", "name shown")
    gui.type(PASSWORD, 101, "秘密 word")
    gui.screenshot("GETPASSWORD1", PASSWORD)
    gui.click(PASSWORD, IDOK)
    output = program.finish()  # the second question has no dialog
    check_equal(output.values("result"), ["1", "1"], "results")
    check_equal(output.values("password"), ["秘密 word"] * 2, "passwords")
    check_equal(output.value("cancelled"), "0", "cancel flag")


def test_password_empty_answer_and_cancel(gui):
    for kind, button, cancelled in [(1, IDOK, "0"), (2, IDCANCEL, "1")]:
        program = gui.start(HOST, "password", kind, "setup.exe")
        gui.wait(PASSWORD)
        gui.click(PASSWORD, button)
        output = program.finish()
        check_equal((output.value("result"), output.value("password")), ("0", ""), f"button {button}")
        check_equal(output.value("cancelled"), cancelled, f"cancel flag after button {button}")


def test_next_volume_ok_and_cancel(gui):
    folder = Folder()
    expected = folder.win("setup.part2.vek")
    for button, typed, result, name in [(IDOK, folder.win("moved.vek"), "1", folder.win("moved.vek")),
                                        (IDCANCEL, None, "0", expected)]:
        program = gui.start(HOST, "nextvolume", expected)
        gui.wait(VOLUME)
        check_equal(gui.list(VOLUME)[101].text, expected, "name shown")
        if typed:
            gui.type(VOLUME, 101, typed)
            gui.screenshot("ASKNEXTVOL", VOLUME)
        gui.click(VOLUME, button)
        output = program.finish()
        check_equal((output.value("result"), output.value("name")), (result, name), f"button {button}")


def test_next_volume_browse(gui):
    folder = Folder("moved.part2.vek")
    program = gui.start(HOST, "nextvolume", folder.win("setup.part2.vek"))
    gui.wait(VOLUME)
    gui.click(VOLUME, 102)
    gui.wait(BROWSE)
    browse = gui.list(BROWSE)
    check_equal(browse[FILE_TYPES_COMBO].text, "setup.part2.vek", "first filter: the volume's own name")
    gui.screenshot("ASKNEXTVOL-browse", BROWSE)
    gui.type(BROWSE, FILE_NAME_BOX, folder.win("moved.part2.vek"))
    gui.click(BROWSE, IDOK)
    gui.gone(BROWSE)
    check_equal(gui.list(VOLUME)[101].text.lower(), folder.win("moved.part2.vek").lower(), "chosen file")
    gui.click(VOLUME, IDOK)
    output = program.finish()
    check_equal(output.value("result"), "1", "result")
    check_equal(output.value("name").lower(), folder.win("moved.part2.vek").lower(), "name")


def test_license_accept_and_decline(gui):
    folder = Folder()
    text = "最终用户许可协议\r\n\r\n1. You may install this program.\r\n2. 不提供任何担保。"
    (folder.path / "license.txt").write_text(text, encoding="utf-8")
    for button, result in [(IDOK, "1"), (IDCANCEL, "0")]:
        program = gui.start(HOST, "license", folder.win("license.txt"))
        gui.wait(LICENSE)
        check_equal(gui.list(LICENSE)[101].text, text, "licence text")
        if button == IDOK:
            gui.screenshot("LICENSEDLG", LICENSE)
        gui.click(LICENSE, button)
        check_equal(program.finish().value("result"), result, f"button {button}")


def test_without_a_licence_the_dialog_is_never_shown(gui):
    start = time.monotonic()
    check_equal(gui.start(HOST, "license", "none").finish().value("result"), "1", "result")
    check(time.monotonic() - start < 15, "the licence run waited for something")


def test_message_list_and_progress(gui):
    program = gui.start(HOST, "messages")
    gui.wait(MAIN)
    dialog = gui.list(MAIN)
    check_equal(dialog[101].text, "正在解压 docs\\readme.txt", "current entry")
    check_equal(dialog[106].pos, 49, "progress of 2000000 in 4000000 (scaled down first)")
    lines = dialog[104].text.replace("\r\n", "\r").split("\r")
    check_equal(lines[:2], ["正在从 setup.exe 中提取", "无法创建 C:\\locked\\a.txt"], "first lines")
    check_equal(lines[2], "m" * 1023, "a long message, cut")
    gui.screenshot("STARTDLG-messages", MAIN)
    gui.close(MAIN)
    output = program.finish()
    check_equal(output.value("messageCount"), "3", "messages counted")
    check_equal(output.value("normalLine"), "normal auto", "normal line style")
    check_equal(output.value("errorLine"), "bold a00000", "error line style")


def test_every_dialog_as_a_user_first_sees_it(gui):
    for name, title in [("STARTDLG", MAIN), ("LICENSEDLG", LICENSE), ("REPLACEFILEDLG", REPLACE),
                        ("RENAMEDLG", RENAME), ("GETPASSWORD1", PASSWORD), ("ASKNEXTVOL", VOLUME)]:
        program = gui.start(HOST, "show", name)
        gui.wait(title)
        dialog = gui.list(title)
        x, y, w, h = dialog.rect
        for c in dialog.all_controls:
            cx, cy, cw, ch = c.rect
            check(c.id == -1 or not c.visible or (x <= cx and y <= cy and cx + cw <= x + w and cy + ch <= y + h),
                  f"{name}: control {c.id} at {c.rect} outside the dialog at {dialog.rect}")
        gui.screenshot(f"dialog-{name}", title)
        gui.close(title)  # not every dialog has a Cancel button; closing is Cancel
        check_equal(program.finish().value("ended"), str(IDCANCEL), f"{name} ended")
