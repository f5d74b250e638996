#!/usr/bin/env python3
"""glimpak-pack.exe under Wine, on a console, meets Ctrl+C as a user presses
it: the run finishes the file in hand and stops with status 130; a second
press aborts it in the middle of the file. Wine's console reads its keys
from the pseudo-terminal it is started on, so the byte Ctrl+C types there
reaches the program as CTRL_C_EVENT.
   console_interrupt_check.py WINE GLIMPAK_PACK_EXE"""
import os
import pty
import select
import signal
import sys
import tempfile
import time

CTRL_C = b"\x03"
SMALL = 1000


def fail(message):
    print("FAIL: " + message, file=sys.stderr)
    sys.exit(1)


def check(condition, message):
    if not condition:
        fail(message)


def start(wine, pack, work, arguments):
    """The program with its console on a pseudo-terminal and its output in
    files, so that what it says is read as it wrote it."""
    pid, fd = pty.fork()
    if pid == 0:
        # The pseudo-terminal is all the child has to say a failure on.
        sys.stderr = sys.stdout
        os.chdir(work)
        out = os.open("stdout", os.O_WRONLY | os.O_CREAT | os.O_TRUNC)
        err = os.open("stderr", os.O_WRONLY | os.O_CREAT | os.O_TRUNC)
        os.dup2(out, 1)
        os.dup2(err, 2)
        os.execv(wine, [wine, pack] + arguments)
    return pid, fd


def wait_for_long_file(pid, chunk):
    """Returns once the long file is being copied into the chunk."""
    deadline = time.monotonic() + 60
    while not (os.path.exists(chunk) and os.path.getsize(chunk) > SMALL):
        check(time.monotonic() < deadline, "the long file was never being copied")
        done, _ = os.waitpid(pid, os.WNOHANG)
        check(done == 0, "glimpak-pack ended before the long file was copied")
        # Polled: the chunk's size is the only sign from outside.
        time.sleep(0.01)


def press_ctrl_c(fd):
    """Types Ctrl+C and returns once the console has taken it, which it
    shows as ^C: Windows empties the console's input on Ctrl+C, so a second
    press typed before that would be lost."""
    os.write(fd, CTRL_C)
    shown = b""
    deadline = time.monotonic() + 30
    while b"^C" not in shown:
        check(time.monotonic() < deadline, "the console never took Ctrl+C; it showed %r" % shown)
        ready, _, _ = select.select([fd], [], [], 0.1)
        if ready:
            try:
                shown += os.read(fd, 65536)
            except OSError:
                return  # the console went with the program


def press_until_it_ends(pid, fd):
    """Ctrl+C again and again until the program ends. Wine drops a console
    event that comes while the one before is still being delivered, and
    nothing outside the program shows when that is over; so the second
    press is repeated, which is what a user does too. Returns the status."""
    deadline = time.monotonic() + 120
    while True:
        press_ctrl_c(fd)
        stop = time.monotonic() + 0.5
        while time.monotonic() < stop:
            done, status = os.waitpid(pid, os.WNOHANG)
            if done:
                os.close(fd)
                return os.waitstatus_to_exitcode(status)
            check(time.monotonic() < deadline, "glimpak-pack did not end within two minutes")
            ready, _, _ = select.select([fd], [], [], 0.05)
            if ready:
                try:
                    os.read(fd, 65536)
                except OSError:
                    pass


def finish(pid, fd):
    """The exit status; the console's output is read meanwhile, so that it
    never fills."""
    deadline = time.monotonic() + 120
    while True:
        done, status = os.waitpid(pid, os.WNOHANG)
        if done:
            os.close(fd)
            return os.waitstatus_to_exitcode(status)
        check(time.monotonic() < deadline, "glimpak-pack did not end within two minutes")
        ready, _, _ = select.select([fd], [], [], 0.1)
        if ready:
            try:
                os.read(fd, 65536)
            except OSError:
                pass


def read(path):
    with open(path, "rb") as f:
        return f.read().decode("utf-8", "replace")


def run_with_presses(wine, pack, long_length, presses):
    """a.lbm, the long b.lbm and c.lbm into one chunk; one press, or more,
    typed while b.lbm is being copied. Returns the status, the outputs and the
    folder's state."""
    with tempfile.TemporaryDirectory(prefix="glimpak-console-") as work:
        return run_in(wine, pack, work, long_length, presses)


def run_in(wine, pack, work, long_length, presses):
    src = os.path.join(work, "src")
    os.mkdir(src)
    os.mkdir(os.path.join(work, "out"))
    with open(os.path.join(src, "a.lbm"), "wb") as f:
        f.write(b"a" * SMALL)
    # Sparse: no disk, but every byte to copy.
    with open(os.path.join(src, "b.lbm"), "wb") as f:
        f.truncate(long_length)
    with open(os.path.join(src, "c.lbm"), "wb") as f:
        f.write(b"c" * SMALL)
    chunk = os.path.join(work, "out", "MixImage_1.dat")
    pid, fd = start(wine, pack, work, ["--yes", "--size", "8388608", "--out", "out", "src"])
    try:
        wait_for_long_file(pid, chunk)
        press_ctrl_c(fd)
        status = finish(pid, fd) if presses == 1 else press_until_it_ends(pid, fd)
    except SystemExit:
        # A failed check leaves no program running.
        try:
            if os.waitpid(pid, os.WNOHANG)[0] == 0:
                os.kill(pid, signal.SIGKILL)
                os.waitpid(pid, 0)
        except ChildProcessError:
            pass  # already ended and waited for
        raise
    result = {
        "status": status,
        "out": read(os.path.join(work, "stdout")),
        "err": read(os.path.join(work, "stderr")),
        "chunk": os.path.getsize(chunk) if os.path.exists(chunk) else -1,
        "text": os.path.exists(os.path.join(work, "out", "MixImageText.txt")),
        # As the program names it: Wine shows the Unix root as drive Z:.
        "folder": "Z:" + os.path.join(work, "out").replace("/", "\\"),
    }
    return result


def main():
    wine, pack = sys.argv[1], os.path.abspath(sys.argv[2])

    # One press: b.lbm is finished, c.lbm is not begun.
    long_length = 256 << 20
    once = run_with_presses(wine, pack, long_length, 1)
    check(once["status"] == 130, "one Ctrl+C: status %d, %r" % (once["status"], once["err"]))
    check(once["err"] == "glimpak-pack: interrupted by SIGINT after 2 files of 3; "
          "MixImageText.txt covers the files packed\n", "one Ctrl+C said %r" % once["err"])
    check(once["out"] == "packed 2 files into 1 chunk, %d bytes, in %s\n" % (SMALL + long_length, once["folder"]),
          "one Ctrl+C reported %r" % once["out"])
    check(once["chunk"] == SMALL + long_length, "one Ctrl+C left a chunk of %d bytes" % once["chunk"])
    check(once["text"], "one Ctrl+C left no MixImageText.txt")

    # A second press: the copy stops in the middle of b.lbm.
    huge = 4 << 30
    twice = run_with_presses(wine, pack, huge, 2)
    check(twice["status"] == 130, "two Ctrl+C: status %d, %r" % (twice["status"], twice["err"]))
    # Before it, the warnings that a 4 GiB image does not fit a Java int.
    check(twice["err"].endswith("int\nglimpak-pack: Interrupted: the output in %s is incomplete\n"
                                % twice["folder"]), "two Ctrl+C said %r" % twice["err"])
    check(twice["out"] == "", "two Ctrl+C reported %r" % twice["out"])
    check(not twice["text"], "two Ctrl+C left a MixImageText.txt")
    check(SMALL <= twice["chunk"] < SMALL + huge, "two Ctrl+C: b.lbm was copied to its end")
    print("one Ctrl+C finished the file in hand, two aborted it; status 130 each time")


main()
