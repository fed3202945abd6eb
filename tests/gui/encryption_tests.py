"""Encrypted self-extractors under Wine: the password dialog, -p, wrong
passwords and a cancelled prompt."""

from gui_test import check
from sfx_tests import ERROR_BOX, IDCANCEL, IDOK, TITLE, SelfExtractor, EXIT_USER_BREAK

PASSWORD_DIALOG = "输入密码"
PASSWORD = "秘密 pass 7"
WRONG_PASSWORD = "指定的密码不正确。"
EXIT_BAD_PASSWORD = 11
# One derivation step in a thousand of the default keeps the runs quick.
FAST_KDF = ["--kdf", "5"]


def encrypted(script="Path={dest}\n", headers=False, extra=(), older=False):
    # The older format has no derivation count to choose.
    options = ["--password", PASSWORD, *(["--format", "4"] if older else FAST_KDF), *extra]
    if headers:
        options.append("--encrypt-headers")
    return SelfExtractor(script, extra=options)


def answer_password(gui, text, screen=None):
    gui.wait(PASSWORD_DIALOG, 40000)
    gui.type(PASSWORD_DIALOG, 101, text)
    if screen:
        gui.screenshot(screen, PASSWORD_DIALOG)
    gui.click(PASSWORD_DIALOG, IDOK)
    gui.gone(PASSWORD_DIALOG)


def test_encrypted_data_asks_once_and_extracts(gui):
    sfx = encrypted(extra=["-m3", "--solid"])
    program = sfx.start(gui)
    gui.wait(TITLE)
    gui.click(TITLE, IDOK)
    answer_password(gui, PASSWORD, "sfx-password-prompt")
    gui.gone(TITLE, 60000)  # one answer serves every entry
    program.finish(timeout_s=60, exit_code=0)
    sfx.check_extracted()


def test_encrypted_headers_ask_before_the_dialog(gui):
    # The destination comes from the comment, which is encrypted too.
    sfx = encrypted("Title=加密 安装\nPath={dest}\n", headers=True, extra=["--hash", "blake2sp"])
    program = sfx.start(gui)
    answer_password(gui, PASSWORD)
    gui.wait("加密 安装")
    gui.screenshot("sfx-encrypted-headers-dialog", "加密 安装")
    gui.click("加密 安装", IDOK)
    gui.gone("加密 安装", 60000)
    program.finish(timeout_s=60, exit_code=0)
    sfx.check_extracted()


def test_older_format_with_encrypted_headers(gui):
    sfx = encrypted("Title=旧格式 加密\nPath={dest}\n", headers=True, older=True)
    program = sfx.start(gui)
    answer_password(gui, PASSWORD)
    gui.wait("旧格式 加密")
    gui.click("旧格式 加密", IDOK)
    gui.gone("旧格式 加密", 60000)
    program.finish(timeout_s=60, exit_code=0)
    sfx.check_extracted()


def test_password_switch_runs_silently(gui):
    sfx = encrypted(headers=True, extra=["-m5"])
    program = sfx.start(gui, "-s", f"-p{PASSWORD}")
    program.finish(timeout_s=60, exit_code=0)
    sfx.check_extracted()


def test_wrong_password_writes_nothing(gui):
    for headers in (False, True):
        sfx = encrypted(headers=headers)
        program = sfx.start(gui, "-s2", "-pnot the password")
        gui.wait(ERROR_BOX, 40000)  # the closing box of a run with messages
        if not headers:
            gui.screenshot("sfx-wrong-password-box", ERROR_BOX)
        gui.click(ERROR_BOX, IDOK)
        gui.gone(ERROR_BOX)
        gui.wait(TITLE)
        dialog = gui.list(TITLE)
        check(WRONG_PASSWORD in dialog[104].text, f"message list {dialog[104].text!r}")
        if not headers:
            gui.screenshot("sfx-wrong-password", TITLE)
        gui.click(TITLE, IDOK)
        program.finish(exit_code=EXIT_BAD_PASSWORD)
        written = [p for p in sfx.dest.rglob("*") if p.is_file()] if sfx.dest.exists() else []
        check(not written, f"files written with a wrong password (headers {headers}): {written}")


def test_cancelled_prompt_ends_the_run(gui):
    sfx = encrypted()
    program = sfx.start(gui)
    gui.wait(TITLE)
    gui.click(TITLE, IDOK)
    gui.wait(PASSWORD_DIALOG, 40000)
    gui.click(PASSWORD_DIALOG, IDCANCEL)
    gui.gone(PASSWORD_DIALOG)
    program.finish(timeout_s=60, exit_code=EXIT_USER_BREAK)
    written = [p for p in sfx.dest.rglob("*") if p.is_file()] if sfx.dest.exists() else []
    check(not written, f"files written without a password: {written}")
