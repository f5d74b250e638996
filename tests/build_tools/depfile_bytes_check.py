#!/usr/bin/env python3
"""Every byte in an image name, through glimpak-pack --depfile and the real
make and ninja. A name glimpak-pack accepts, each tool reads back as exactly
that file, and an empty rule of each keeps make going once the file is
removed. A name it refuses, neither as it is, nor after a backslash, nor
after a '$' do both tools read back, so that the refusal takes nothing they
could have named.
   depfile_bytes_check.py GLIMPAK_PACK"""
import os
import shutil
import subprocess
import sys
import tempfile

pack = sys.argv[1]


def fail(message):
    print("FAIL: " + message, file=sys.stderr)
    sys.exit(1)


def run(command, cwd):
    result = subprocess.run(command, cwd=cwd, capture_output=True)
    return result.returncode, result.stdout + result.stderr


def name_of(byte):
    return b"x" + bytes([byte]) + b"y.lbm"


def accepted(work, name):
    """Whether glimpak-pack takes the name into a depfile; writes nothing."""
    path = os.path.join(work, b"one", name)
    with open(path, "wb") as f:
        f.write(b"x")
    status, said = run([pack, "--list-outputs", "--depfile", "d.d", b"one/" + name], work)
    os.remove(path)
    if status not in (0, 2):
        fail("glimpak-pack on %r: %r" % (name, said))
    return status == 0


def make_reads(project):
    """The prerequisites make reads from pack.d, joined by blanks."""
    with open(os.path.join(project, b"check.mk"), "wb") as f:
        f.write(b"res/MixImageText.txt:\n\t$(file >seen,$^)\ninclude pack.d\n")
    status, said = run(["make", "-B", "-f", "check.mk"], project)
    if status != 0:
        return None
    with open(os.path.join(project, b"seen"), "rb") as f:
        return f.read()


def ninja_reads(project):
    status, said = run(["ninja", "-t", "deps"], project)
    return [line[4:] for line in said.split(b"\n")[1:] if line.strip()] if status == 0 else None


def project_with(work, names, depfile=None):
    """Images named so in imgs/, and make's and ninja's build files; with
    depfile, a ninja rule that hands that text over instead of packing."""
    project = tempfile.mkdtemp(dir=work)
    os.mkdir(os.path.join(project, b"imgs"))
    for name in names:
        with open(os.path.join(project, b"imgs", name), "wb") as f:
            f.write(b"image " + name)
    command = b'"' + pack.encode() + b'" -y -q -o res --depfile pack.d imgs'
    with open(os.path.join(project, b"Makefile"), "wb") as f:
        f.write(b"res/MixImageText.txt:\n\t" + command + b"\n-include pack.d\n")
    if depfile is not None:
        with open(os.path.join(project, b"given.d"), "wb") as f:
            f.write(depfile)
        command = b"mkdir -p res && cp given.d pack.d && touch res/MixImageText.txt"
    with open(os.path.join(project, b"build.ninja"), "wb") as f:
        f.write(b"rule pack\n  command = " + command + b"\n  depfile = pack.d\n  deps = gcc\n"
                b"build res/MixImageText.txt: pack\n")
    return project


with tempfile.TemporaryDirectory() as temporary:
    work = temporary.encode()
    os.mkdir(os.path.join(work, b"one"))
    candidates = [b for b in range(1, 256) if b not in (0, ord("/"))]
    taken = [b for b in candidates if accepted(work, name_of(b))]
    refused = [b for b in candidates if b not in taken]

    # All accepted names in one folder, packed by make and by ninja; a plain
    # one stays when they are removed, since no image at all is a failure.
    names = sorted(name_of(b) for b in taken) + [b"keep.lbm"]
    expected = [b"imgs"] + [b"imgs/" + n for n in names]
    for tool in ("make", "ninja"):
        project = project_with(work, names)
        status, said = run([tool], project)
        if status != 0:
            fail("%s with every accepted byte: %r" % (tool, said))
        if tool == "ninja":
            read = ninja_reads(project)
            if sorted(read or []) != sorted(expected):
                fail("ninja reads other names: %r" % sorted(set(read or []) ^ set(expected)))
        else:
            # make joins the names with blanks; every one but the folder
            # starts a new "imgs/".
            read = make_reads(project)
            parts = sorted(read.rstrip(b"\n").split(b" imgs/")) if read is not None else None
            if parts != sorted([b"imgs"] + names):
                fail("make reads other names: %r" % read)
        for name in names[:-1]:
            os.remove(os.path.join(project, b"imgs", name))
        status, said = run([tool], project)
        if status != 0:
            fail("%s after every accepted image was removed: %r" % (tool, said))

    # Each refused name, in every spelling the tools have an escape for.
    for byte in refused:
        name = name_of(byte)
        for spelling in (bytes([byte]), b"\\" + bytes([byte]), b"$" + bytes([byte])):
            written = b"x" + spelling + b"y.lbm"
            depfile = (b"res/MixImageText.txt: \\\n imgs/" + written + b"\n\nimgs/" + written + b":\n")
            project = project_with(work, [name], depfile)
            with open(os.path.join(project, b"pack.d"), "wb") as f:
                f.write(depfile)
            by_make = make_reads(project) == b"imgs/" + name + b"\n"
            if by_make:
                os.remove(os.path.join(project, b"imgs", name))
                by_make = run(["make", "-f", "check.mk"], project)[0] == 0
                with open(os.path.join(project, b"imgs", name), "wb") as f:
                    f.write(b"x")
            os.remove(os.path.join(project, b"pack.d"))
            by_ninja = run(["ninja"], project)[0] == 0 and ninja_reads(project) == [b"imgs/" + name]
            if by_make and by_ninja:
                fail("byte 0x%02x is refused, but make and ninja both read %r" % (byte, written))
        shutil.rmtree(project)
print("PASS: %d bytes taken, %d refused: %s" % (len(taken), len(refused),
                                               " ".join("%02x" % b for b in refused)))
