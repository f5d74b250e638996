#!/usr/bin/env python3
"""glimpak-pack's progress line on a real pseudo-terminal of 40 columns
never wraps, and after the terminal is made 30 columns wide in the middle of
the run (the kernel sends SIGWINCH) it keeps within the new width.
   progress_width_check.py GLIMPAK_PACK"""
import fcntl
import os
import pty
import select
import struct
import sys
import tempfile
import termios


def fail(message):
    print("FAIL: " + message, file=sys.stderr)
    sys.exit(1)


def set_width(fd, columns):
    fcntl.ioctl(fd, termios.TIOCSWINSZ, struct.pack("HHHH", 24, columns, 0, 0))


def read_until(fd, seen, wanted):
    while wanted not in seen:
        ready, _, _ = select.select([fd], [], [], 30)
        if not ready:
            fail("no %r from glimpak-pack within 30 s; it showed %r" % (wanted, seen))
        try:
            chunk = os.read(fd, 65536)
        except OSError:
            chunk = b""
        if not chunk:
            return seen
        seen += chunk
    return seen


pack = sys.argv[1]
with tempfile.TemporaryDirectory() as work:
    images = os.path.join(work, "images")
    os.mkdir(images)
    with open(os.path.join(images, "a.lbm"), "wb") as f:
        f.write(b"a")
    # Sparse: every byte to copy, which keeps the run busy while the
    # terminal changes.
    with open(os.path.join(images, "b.lbm"), "wb") as f:
        f.truncate(256 << 20)
    for i in range(40):
        with open(os.path.join(images, "c%02d.lbm" % i), "wb") as f:
            f.write(b"c")

    pid, fd = pty.fork()
    if pid == 0:
        os.chdir(work)
        # 40 columns before glimpak-pack starts, which may read the width
        # before this test's side would have had its turn.
        set_width(0, 40)
        # A chunk size above the big file, so that no warning comes between.
        os.execv(pack, [pack, "-y", "-s", "300000", "-o", "out", "images"])
    shown = read_until(fd, b"", b"1/42 files")
    set_width(fd, 30)
    shown = read_until(fd, shown, b"packed 42 files")
    _, status = os.waitpid(pid, 0)
    if os.waitstatus_to_exitcode(status) != 0:
        fail("glimpak-pack failed: %r" % shown)

progress = shown[:shown.index(b"packed 42 files")]
lines = [line for part in progress.split(b"\r\n") for line in part.split(b"\r") if line]
if not lines:
    fail("no progress was shown: %r" % shown)
for line in lines:
    if len(line) > 39:
        fail("a progress line of %d columns on a terminal of 40: %r" % (len(line), line))
if len(lines[-1].rstrip()) > 29 or b"42/42 files" not in lines[-1]:
    fail("the last progress line does not fit 30 columns: %r" % lines[-1])
print("PASS: the progress line fits the terminal, also after it changed")
