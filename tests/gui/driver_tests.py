"""The driver's own tests, on vek-gui-selftest's windows whose contents are
known: a fault of the harness shows here instead of as a puzzling failure
of a dialog test."""

from gui_test import check, check_equal

SELFTEST = "vek-gui-selftest"
DIALOG = "驱动自检"
NESTED = "嵌套"
MESSAGE_BOX = "确认文件替换"
WS_DISABLED = 0x08000000
IDOK, IDCANCEL, IDYES, IDNO = 1, 2, 6, 7


def test_ansi_code_page_is_936(gui):
    # The module's translation keys are CRC-32s of texts in the ANSI code
    # page; Chinese texts get distinct keys only under 936.
    check_equal(gui.start(SELFTEST, "codepage").finish().value("acp"), "936", "ANSI code page")


def test_message_box_shows_chinese(gui):
    program = gui.start(SELFTEST, "messagebox")
    gui.wait(MESSAGE_BOX)
    box = gui.list(MESSAGE_BOX)
    check_equal(box.title, MESSAGE_BOX, "title")
    check("你是否确实要将已经存在的文件" in box.texts(), f"message missing from {box.texts()}")
    check_equal(box[IDYES].text, "是(&Y)", "Yes button")
    gui.screenshot("selftest-messagebox", MESSAGE_BOX)
    gui.click(MESSAGE_BOX, IDNO)
    gui.gone(MESSAGE_BOX)
    check_equal(program.finish().value("answer"), str(IDNO), "answer")


def test_listing_reads_every_kind_of_control(gui):
    program = gui.start(SELFTEST, "dialog")
    gui.wait(DIALOG)
    dialog = gui.list(DIALOG)
    check_equal(dialog[100].text, "第一行\r\n第二行\t制表\\反斜杠", "label with escapes")
    check_equal((dialog[102].cls, dialog[102].pos), ("msctls_progress32", 42), "progress bar")
    check_equal(dialog[104].visible, False, "hidden button's visibility")
    check(dialog[105].style & WS_DISABLED, f"button 105 style {dialog[105].style:#x} not disabled")
    x, y, w, h = dialog.rect
    for c in dialog.all_controls:
        cx, cy, cw, ch = c.rect
        check(x <= cx and y <= cy and cx + cw <= x + w and cy + ch <= y + h,
              f"control {c.id} at {c.rect} outside the window at {dialog.rect}")
    gui.screenshot("selftest-dialog", DIALOG)
    gui.close(DIALOG)  # a dialog takes WM_CLOSE as Cancel
    gui.gone(DIALOG)
    check_equal(program.finish().value("ended"), str(IDCANCEL), "end of dialog")


def test_driver_reports_what_it_cannot_do(gui):
    program = gui.start(SELFTEST, "dialog")
    gui.wait(DIALOG)
    cases = [
        (("click", DIALOG, 104), "control is hidden"),
        (("click", DIALOG, 105), "control is disabled"),
        (("click", DIALOG, 999), "no control 999"),
        (("list", "无此窗口"), "no window titled '无此窗口'"),
        (("wait", "无此窗口", 200), "no window titled '无此窗口' within 200 ms"),
        (("gone", DIALOG, 200), f"window titled '{DIALOG}' still there after 200 ms"),
        (("click", DIALOG), "usage:"),
    ]
    for args, message in cases:
        code, _, err = gui.driver(*args)
        check(code == 1 and message in err, f"driver {args}: exit {code}, stderr {err!r}")
    gui.close(DIALOG)
    check_equal(program.finish().values("nested"), [], "nested boxes opened by refused clicks")


def test_typed_text_reaches_the_program(gui):
    program = gui.start(SELFTEST, "dialog")
    gui.wait(DIALOG)
    text = "中文 name\\with backslash"
    gui.type(DIALOG, 101, text)
    check_equal(gui.list(DIALOG)[101].text, text, "edit after type")
    gui.click(DIALOG, IDOK)
    gui.gone(DIALOG)
    out = program.finish()
    check_equal((out.value("text"), out.value("ended")), (text, str(IDOK)), "program's result")


def test_click_that_opens_a_nested_modal_box_returns(gui):
    program = gui.start(SELFTEST, "dialog")
    gui.wait(DIALOG)
    gui.click(DIALOG, 103)  # would block until the box ends if it were sent
    gui.wait(NESTED)
    check("嵌套对话框" in gui.list(NESTED).texts(), "nested box's message")
    gui.screenshot("selftest-nested", NESTED)
    gui.click(NESTED, IDCANCEL)
    gui.gone(NESTED)
    gui.wait(DIALOG, 1000)
    gui.close(DIALOG)
    out = program.finish()
    check_equal(out.values("nested"), [str(IDCANCEL)], "nested box's answer")
