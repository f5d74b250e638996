#!/usr/bin/env python3
"""glimpak-pack.exe as a user of Korean Windows meets it, under Wine started
in the Korean locale (Wine takes its ANSI and console code pages, 949 both,
from the Linux locale it starts in):
- a list that "dir /b > list.txt" wrote, in code page 949, read without a
  console (the ANSI code page) and on one (the console's code page);
- Korean text on the console shown whole, a message, the replace
  question and a manifest written to "-", and the answer typed there read.
Wine's console reads and draws on the pseudo-terminal it is started on.
   korean_windows_check.py WINE GLIMPAK_PACK_EXE LOCALE_DIR"""
import os
import pty
import select
import signal
import subprocess
import sys
import tempfile
import termios
import time

IMAGES = "이미지"
LIST = "목록.txt"
OUT = "출력"
QUESTION = "덮어씌우시겠습니까?".encode()


def fail(message):
    print("FAIL: " + message, file=sys.stderr)
    sys.exit(1)


def check(condition, message):
    if not condition:
        fail(message)


def korean_environment(locale_dir):
    return dict(os.environ, LOCPATH=locale_dir, LC_ALL="ko_KR.UTF-8", WINEDEBUG="-all")


def on_console(wine, pack, work, arguments, env, answer=None):
    """The program with all three standard streams on the console, which is
    on a pseudo-terminal; answer is typed to each question once it shows. Returns
    the status and everything the console showed."""
    pid, fd = pty.fork()
    if pid == 0:
        os.chdir(work)
        os.execve(wine, [wine, pack] + arguments, env)
    shown = b""
    answered = 0
    deadline = time.monotonic() + 120
    try:
        while True:
            check(time.monotonic() < deadline, "glimpak-pack did not end within two minutes: %r" % shown)
            ready, _, _ = select.select([fd], [], [], 0.1)
            if ready:
                try:
                    shown += os.read(fd, 65536)
                except OSError:
                    pass
            # Each question's Korean line ends so, and its prompt "(y/n)"
            # follows, which the console may break anywhere.
            asked = shown.count(QUESTION)
            if answer is not None and answered < asked and b"(y" in shown[shown.rindex(QUESTION):]:
                # Enter is a CR to the console: the terminal must not turn
                # it into a line feed, which the console takes for Ctrl+J.
                modes = termios.tcgetattr(fd)
                modes[0] &= ~termios.ICRNL
                termios.tcsetattr(fd, termios.TCSANOW, modes)
                # Typed once the console is done drawing the prompt.
                time.sleep(0.5)
                os.write(fd, answer.encode() + b"\r")
                answered += 1
            done, status = os.waitpid(pid, os.WNOHANG)
            if done:
                os.close(fd)
                return os.waitstatus_to_exitcode(status), shown.decode("utf-8", "replace")
    except SystemExit:
        os.kill(pid, signal.SIGKILL)
        os.waitpid(pid, 0)
        raise


def make_images(work):
    os.mkdir(os.path.join(work, IMAGES))
    for name, content in (("가.png", b"ga"), ("a.png", b"a")):
        with open(os.path.join(work, IMAGES, name), "wb") as f:
            f.write(content)
    # As "dir /b /s" writes the names into a file: code page 949, CR LF.
    with open(os.path.join(work, LIST), "wb") as f:
        f.write(("%s\\가.png\r\n%s\\a.png\r\n" % (IMAGES, IMAGES)).encode("cp949"))


def chunk(work):
    path = os.path.join(work, OUT, "MixImage_1.dat")
    return open(path, "rb").read() if os.path.exists(path) else None


def main():
    wine, pack, locale_dir = sys.argv[1], os.path.abspath(sys.argv[2]), sys.argv[3]
    env = korean_environment(locale_dir)
    with tempfile.TemporaryDirectory(prefix="glimpak-korean-") as work:
        make_images(work)
        arguments = ["-q", "--order=bytes", "-t", "png", "-o", OUT, "--files-from", LIST]

        # Without a console: the ANSI code page.
        run = subprocess.run([wine, pack] + arguments, cwd=work, env=env, stdin=subprocess.DEVNULL,
                             capture_output=True, timeout=120)
        check(run.returncode == 0, "a list in code page 949: status %d, %r"
              % (run.returncode, run.stderr.decode("utf-8", "replace")))
        check(chunk(work) == b"aga", "a list in code page 949 packed %r" % chunk(work))

        # On the console: its code page, and the replace question in Korean,
        # answered there.
        with open(os.path.join(work, OUT, "MixImage_1.dat"), "wb") as f:
            f.write(b"old")
        status, shown = on_console(wine, pack, work, arguments, env, answer="y")
        check(status == 0, "on the console: status %d, it showed %r" % (status, shown))
        check("이미 파일이 존재합니다." in shown and "\\%s\\MixImage_1.dat을/를" % OUT in shown
              and "\\%s\\MixImage_1.dat?" % OUT in shown,
              "the question did not show its Korean whole: %r" % shown)
        check(chunk(work) == b"aga", "the answer y replaced the chunk by %r" % chunk(work))

        # The manifest written to the console ("-") shows its Korean as the
        # messages do.
        status, shown = on_console(wine, pack, work, ["-q", "-y", "-t", "png", "-o", OUT, "--manifest", "-",
                                                      IMAGES], env)
        check(status == 0, "the manifest on the console: status %d, it showed %r" % (status, shown))
        check('"가.png"' in shown or '/가.png"' in shown,
              "the manifest on the console did not show the Korean name whole: %r" % shown)

        # A message with a Korean name, written whole.
        status, shown = on_console(wine, pack, work, ["없는폴더"], env)
        check(status == 2, "a missing source: status %d" % status)
        check("cannot access '없는폴더'" in shown, "the Korean name did not show whole: %r" % shown)
    print("code page 949 lists read without and on a console; Korean shown whole on the console, "
          "the manifest too, the question answered there")


main()
