#!/usr/bin/env python3
"""Tab in a real interactive bash on a pseudo-terminal, with the completion of
glimpak-pack loaded: each line is typed, Tab pressed, then Enter, and the
words the shell then hands to glimpak-pack (a function here that prints
them) must be the completed names: a folder ends in "/" so that Tab goes on
into it, and a name with blanks comes back as one word.
  completion_tab_check.py COMPLETION_FILE"""
import os
import pty
import select
import sys
import tempfile
import time

PROMPT = "READY> "


def read_until(fd, marker, timeout=10.0):
    text = ""
    end = time.monotonic() + timeout
    while marker not in text:
        left = end - time.monotonic()
        if left <= 0:
            raise SystemExit("FAIL: bash did not answer; it said: " + repr(text))
        ready, _, _ = select.select([fd], [], [], left)
        if ready:
            text += os.read(fd, 4096).decode("utf-8", "replace")
    return text


def main():
    completion = os.path.realpath(sys.argv[1])
    with tempfile.TemporaryDirectory() as work:
        for folder in ("res", "src", "my images/sub dir", "my images/two"):
            os.makedirs(os.path.join(work, folder))
        for name in ("readme.txt", "my images/a b.png"):
            open(os.path.join(work, name), "w").close()

        pid, fd = pty.fork()
        if pid == 0:
            os.chdir(work)
            env = {"PATH": os.environ["PATH"], "HOME": work, "TERM": "dumb", "INPUTRC": "/dev/null",
                   "PS1": PROMPT, "LC_ALL": "C"}
            os.execvpe("bash", ["bash", "--norc", "--noprofile", "-i"], env)
        read_until(fd, PROMPT)
        # The markers are written split, so that bash's echo of the typed
        # line never holds them.
        os.write(fd, (". '%s'; glimpak-pack() { printf '<%%s>' \"$@\"; echo ' DO''NE'; }; echo SET''UP\n"
                      % completion).encode())
        read_until(fd, "SETUP")
        cases = [
            ("glimpak-pack -o r", "<-o><res/>"),
            ("glimpak-pack --out=s", "<--out=src/>"),
            ("glimpak-pack --java-out=s", "<--java-out=src/>"),
            ("glimpak-pack -y my", "<-y><my images/>"),
            ("glimpak-pack -y my\\ images/a", "<-y><my images/a b.png>"),
            ("glimpak-pack -y 'my images/s", "<-y><my images/sub dir/>"),
            ("glimpak-pack --depfile=rea", "<--depfile=readme.txt>"),
        ]
        failures = []
        for typed, wanted in cases:
            os.write(fd, typed.encode() + b"\t")
            time.sleep(0.3)
            os.write(fd, b"\r")
            said = read_until(fd, " DONE")
            printed = [line[: -len(" DONE")] for line in said.replace("\r", "\n").split("\n")
                       if line.startswith("<") and line.endswith(" DONE")]
            if wanted not in printed:
                failures.append("%s<Tab> gave %r, not %s" % (typed, printed, wanted))
        os.write(fd, b"exit\n")
        os.waitpid(pid, 0)
    if failures:
        raise SystemExit("FAIL: " + "\n".join(failures))
    print("PASS: Tab in bash completes folders with / and names with blanks")


main()
