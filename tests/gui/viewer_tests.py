"""The description and the licence as a user without an HTML engine sees
them: under Wine (no engine for its browser control) the dialogs' text
controls show the plain rendering in place of the browser."""

import time

from gui_test import check, check_equal
from sfx_tests import IDCANCEL, LICENSE_TITLE, TITLE, SelfExtractor, EXIT_USER_BREAK

# The browser's wait for a document that never comes, per viewer, and
# Wine's start-up: far below this.
SHOWN_WITHIN_S = 20

DESCRIPTION = """Text
{
<h1>Demo 2.0</h1>
<p>Installs <b>Demo</b> &amp; its tools.</p>
<ul>
<li>Fast &lt;really&gt;</li>
<li>Small</li>
</ul>
<script>document.write("never shown")</script>
}
"""


def test_description_fallback_reads_well(gui):
    sfx = SelfExtractor("Path={dest}\n" + DESCRIPTION)
    started = time.monotonic()
    program = sfx.start(gui)
    gui.wait(TITLE, SHOWN_WITHIN_S * 1000)
    check(time.monotonic() - started < SHOWN_WITHIN_S, "the dialog took too long")
    shown = gui.list(TITLE)[104]
    check(shown.visible, "description placeholder hidden")
    text = shown.text.replace("\r\n", "\n").replace("\r", "\n")
    check_equal(text, "Demo 2.0\nInstalls Demo & its tools.\n\n\u2022 Fast <really>\n\u2022 Small\n",
                "plain description")
    gui.screenshot("viewer-description-fallback", TITLE)
    gui.click(TITLE, IDCANCEL)
    program.finish(exit_code=EXIT_USER_BREAK)


def test_licence_fallback_drops_markup(gui):
    sfx = SelfExtractor(f"License={LICENSE_TITLE}\n{{\n<b>Licence</b> &amp; terms\n}}\nPath={{dest}}\n")
    program = sfx.start(gui)
    gui.wait(LICENSE_TITLE, SHOWN_WITHIN_S * 1000)
    licence = gui.list(LICENSE_TITLE)[101]
    check(licence.visible, "licence placeholder hidden")
    check_equal(licence.text.strip(), "Licence & terms", "plain licence")
    gui.screenshot("viewer-licence-fallback", LICENSE_TITLE)
    gui.click(LICENSE_TITLE, IDCANCEL)
    program.finish(exit_code=EXIT_USER_BREAK)


def test_no_browser_control_at_all(gui):
    # Without the browser library the viewer has no control to host: the
    # placeholder keeps the text from the start.
    sfx = SelfExtractor("Path={dest}\nText=<p>Plain <b>enough</b>.</p>\n")
    program = sfx.start(gui, env={"WINEDLLOVERRIDES": "mscoree,mshtml,ieframe="})
    gui.wait(TITLE, SHOWN_WITHIN_S * 1000)
    shown = gui.list(TITLE)[104]
    check(shown.visible, "description placeholder hidden")
    check_equal(shown.text.strip(), "Plain enough.", "plain description")
    gui.click(TITLE, IDCANCEL)
    program.finish(exit_code=EXIT_USER_BREAK)
