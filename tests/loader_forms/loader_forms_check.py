#!/usr/bin/env python3
"""The loader text of each form, byte for byte, for a table of odd file
names, against the files in EXPECTED (written by glimpak-pack 1.0.0 before
its forms became templates):
   loader_forms_check.py GLIMPAK_PACK EXPECTED [--write]
--write makes the expected files from the GLIMPAK_PACK given instead."""
import os
import struct
import subprocess
import sys
import tempfile

pack, expected, write = sys.argv[1], sys.argv[2], sys.argv[3:] == ["--write"]

# Names a game's files may have that a template could garble: escapes,
# characters javac leaves out or reads otherwise, quotes, the template's own
# markers, dots, keywords, no dot at all, and names that declare alike.
NAMES = [
    "a.png", "b.c.d.png", "_x.png", "$y.png", "\u00e9t\u00e9.png", "\u4e2d\u6587.png", "\\u0041b.png",
    "\\u00e9.png", "a\u200bb.png", "ab.png", "\U0001F600.png", "class.png", "1abc.png", "sp ace.png",
    'q"uote.png', "back\\slash.png", "a-b.png", "x.png", "X.png", "\u0130i.png", "nodot", "img.png",
    "tab\tname.png", "\u00a0nb.png", "Z\u0301.png", "0.png", "_.png", "${base}.png", "@@ x.png", "%s.png",
    "}{.png", "\\uuuu0042.png",
]


def png(width, height):
    ihdr = struct.pack(">II", width, height) + bytes([8, 6, 0, 0, 0])
    return b"\x89PNG\r\n\x1a\n" + struct.pack(">I", 13) + b"IHDR" + ihdr + b"CRC!"


# Each case: its name and glimpak-pack's options. The sizes put the images
# over several chunks at -s 1; every third one is a PNG of 2000x2000 pixels,
# past a heap budget of 1000 KB.
CASES = [
    ("fragment", ["-s", "1"]),
    ("fragment-guarded", ["-s", "1", "--heap-budget=1000", "--resource-path=/\u00e9t\u00e9/img/"]),
    ("fragment-one-chunk", ["--resource-path=/x y"]),
    ("class", ["-s", "1", "--java-class=Sprites"]),
    ("class-package", ["--java-class=com.example.\u00e9t\u00e9.Sprites", "--resource-path=/img"]),
]


def fail(message):
    print("FAIL: " + message, file=sys.stderr)
    sys.exit(1)


def run(work, options):
    src = os.path.join(work, "src")
    out = os.path.join(work, "out")
    os.makedirs(src)
    for i, name in enumerate(NAMES):
        with open(os.path.join(src, name), "wb") as f:
            f.write((png(2000, 2000) if i % 3 == 0 else b"") + bytes(range(256)) * (i % 7) + bytes(i))
    result = subprocess.run([pack, "--order=bytes", "-y", "-q", "-t", "both", "-o", out, *options, src],
                            capture_output=True, env=dict(os.environ, LC_ALL="C.UTF-8"), check=False)
    if result.returncode != 0:
        fail(f"{options}: exit {result.returncode}: {result.stderr.decode(errors='replace')}")
    loader = [name for name in os.listdir(out) if not name.endswith(".dat")]
    if len(loader) != 1:
        fail(f"{options}: expected one loader file, found {loader}")
    with open(os.path.join(out, loader[0]), "rb") as f:
        text = f.read()
    return loader[0], text


failed = []
for case, options in CASES:
    with tempfile.TemporaryDirectory() as work:
        name, got = run(work, options)
    path = os.path.join(expected, case + "." + name)
    if write:
        with open(path, "wb") as f:
            f.write(got)
        continue
    with open(path, "rb") as f:
        want = f.read()
    if got != want:
        at = next((i for i, (a, b) in enumerate(zip(got, want)) if a != b), min(len(got), len(want)))
        failed.append(f"{case}.{name} differs at byte {at}: {got[at - 40:at + 40]!r} "
                      f"instead of {want[at - 40:at + 40]!r}")
if failed:
    fail("\n".join(failed))
