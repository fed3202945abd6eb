"""Runs of the GUI module stopped at random moments: Cancel in the progress
dialog and a killed process. A cancelled run leaves no partial file and
ends with 255; after either, the same program run again extracts every
file exact."""

import random
import shutil
import time

from gui_test import TestFailure, check, check_equal
from sfx_tests import EXIT_USER_BREAK, IDCANCEL, IDOK, TITLE, SelfExtractor

TRIALS = 3
LETTERS = bytes.maketrans(bytes(range(256)), b"abcdefgh ijklmn\n" * 16)


def tree_with_a_large_file(seed, large_size=4 << 20):
    """Small files before and after one large file of text that a context
    model decodes slowly enough for a run of a few seconds."""
    rng = random.Random(seed)
    files = {f"a{i:02}/small{i}.txt": rng.randbytes(3000).translate(LETTERS) for i in range(20)}
    files["m/large.txt"] = rng.randbytes(large_size).translate(LETTERS)
    files.update({f"z{i:02}/small{i}.txt": f"late {i}\n" * (i + 1) for i in range(20)})
    return files


def make_sfx(solid, seed, large_size=4 << 20):
    # The older format puts text in PPMd blocks. Overwrite=1: the run after
    # a stopped one replaces what that left.
    extra = ["--format", "4", "-m", "3"] + (["--solid"] if solid else [])
    return SelfExtractor("Path={dest}\nOverwrite=1\n", files=tree_with_a_large_file(seed, large_size), extra=extra)


def run_time(gui, sfx, screen):
    """Seconds from Install to the end of a clean run's dialog, which is
    saved as SCREEN meanwhile."""
    program = sfx.start(gui)
    gui.wait(TITLE)
    start = time.monotonic()
    gui.click(TITLE, IDOK)
    gui.screenshot(screen, TITLE)
    gui.gone(TITLE, 90000)
    elapsed = time.monotonic() - start
    program.finish(timeout_s=90, exit_code=0)
    sfx.check_extracted()
    shutil.rmtree(sfx.dest)
    return elapsed


def partial_files(sfx):
    partial = []
    for path in sfx.dest.rglob("*") if sfx.dest.exists() else []:
        source = sfx.tree / path.relative_to(sfx.dest)
        if path.is_file() and (not source.is_file() or source.read_bytes() != path.read_bytes()):
            partial.append(str(path.relative_to(sfx.dest)))
    return partial


def rerun_completes(gui, sfx, what):
    sfx.start(gui, "-s").finish(timeout_s=90, exit_code=0)
    try:
        sfx.check_extracted()
    except TestFailure as error:
        raise TestFailure(f"{what}: the run after it: {error}")
    shutil.rmtree(sfx.dest)


def cancel_at_random_moments(gui, solid, screen):
    seed = random.randrange(1 << 30)
    rng = random.Random(seed)
    sfx = make_sfx(solid, seed)
    length = run_time(gui, sfx, screen)
    cancelled = 0
    for trial in range(TRIALS):
        moment = rng.uniform(0, length)
        what = f"seed {seed}, trial {trial}: Cancel {moment:.2f} s after Install"
        program = sfx.start(gui)
        gui.wait(TITLE)
        gui.click(TITLE, IDOK)
        time.sleep(moment)
        code, _, _ = gui.driver("click", TITLE, IDCANCEL)
        if code != 0:  # the run was over and its dialog gone
            program.finish(timeout_s=90, exit_code=0)
            sfx.check_extracted()
            shutil.rmtree(sfx.dest)
            continue
        gui.gone(TITLE)
        code = program.wait(60)
        if code == 0:  # Cancel came as the last file was done
            sfx.check_extracted()
        else:
            check_equal(code, EXIT_USER_BREAK, f"{what}: exit code")
            cancelled += 1
            check_equal(partial_files(sfx), [], f"{what}: partial files")
        rerun_completes(gui, sfx, what)
    check(cancelled > 0, f"seed {seed}: every run was over before Cancel")


def test_cancel_during_a_large_file(gui):
    cancel_at_random_moments(gui, False, "interrupt-running")


def test_cancel_during_a_large_file_solid(gui):
    cancel_at_random_moments(gui, True, "interrupt-running-solid")


def test_rerun_after_a_kill_replaces_the_partial_file(gui):
    seed = random.randrange(1 << 30)
    rng = random.Random(seed)
    # A file reaches the disk when its first 4 MiB are decoded, so the
    # large file is three times that: a kill in most of its decoding leaves
    # it partial.
    sfx = make_sfx(False, seed, 12 << 20)
    length = run_time(gui, sfx, "interrupt-before-kill")
    partial_left = 0
    for trial in range(TRIALS):
        moment = rng.uniform(0.4 * length, 0.9 * length)
        what = f"seed {seed}, trial {trial}: killed {moment:.2f} s after Install"
        program = sfx.start(gui)
        gui.wait(TITLE)
        gui.click(TITLE, IDOK)
        time.sleep(moment)
        program.kill()
        if partial_files(sfx):
            partial_left += 1
        rerun_completes(gui, sfx, what)
    check(partial_left > 0, f"seed {seed}: no kill left a partial file")
