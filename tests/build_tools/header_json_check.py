#!/usr/bin/env python3
"""glimpak-pack's plan and manifest for images whose headers claim extreme
sizes, against the published JSON Schema with a real validator: the decoded
sizes never overflow, a header that tells no size is counted apart, and a
class name that is not ASCII still gives a valid document.
   header_json_check.py GLIMPAK_PACK SCHEMA"""
import json
import os
import struct
import subprocess
import sys
import tempfile

import jsonschema

pack, schema_path = sys.argv[1], sys.argv[2]
with open(schema_path, encoding="utf-8") as f:
    validator = jsonschema.Draft202012Validator(json.load(f))
CEILING = 2**63 - 1


def fail(message):
    print("FAIL: " + message, file=sys.stderr)
    sys.exit(1)


def png(width, height):
    ihdr = struct.pack(">II", width, height) + bytes([8, 6, 0, 0, 0])
    return b"\x89PNG\r\n\x1a\n" + struct.pack(">I", 13) + b"IHDR" + ihdr + b"CRC!" + b"\0" * 40


def ilbm(width, height):
    return b"FORM" + struct.pack(">I", 60) + b"ILBMBMHD" + struct.pack(">IHH", 20, width, height) + b"\0" * 40


# name, bytes, the size the header tells (None: it tells none).
CASES = [
    ("a_1x1.png", png(1, 1), (1, 1)),
    ("b_pngmax.png", png(2147483647, 2147483647), (2147483647, 2147483647)),
    ("c_beyond.png", png(4294967295, 4294967295), (4294967295, 4294967295)),
    ("d_wide.png", png(4294967295, 1), (4294967295, 1)),
    ("e_nowidth.png", png(0, 5), None),
    ("f_short.png", png(1, 1)[:20], None),
    ("g_nowidth.lbm", ilbm(0, 200), None),
    ("h_noheight.lbm", ilbm(320, 0), None),
    ("i_ilbmmax.lbm", ilbm(65535, 65535), (65535, 65535)),
    ("j_gif.png", b"GIF89a" + b"\0" * 40, None),
]


def decoded(size, bits):
    return min(size[0] * size[1] * bits // 8, CEILING)


def check(document, what):
    errors = sorted(validator.iter_errors(document), key=str)
    if errors:
        fail("%s does not fit the schema: %s" % (what, errors[0]))
    images = {image["name"]: image for image in document["images"]}
    for name, _, size in CASES:
        cost = images[name]["cost"]
        if size is None:
            expected = {"width": None, "height": None, "decoded_bytes_16bpp": None, "decoded_bytes_32bpp": None}
        else:
            expected = {"width": size[0], "height": size[1], "decoded_bytes_16bpp": decoded(size, 16),
                        "decoded_bytes_32bpp": decoded(size, 32)}
        if cost != expected:
            fail("%s: %s costs %s, not %s" % (what, name, cost, expected))
    total = document["cost"]
    known = [size for _, _, size in CASES if size is not None]
    for bits in (16, 32):
        expected = min(sum(size[0] * size[1] * bits // 8 for size in known), CEILING)
        if total["decoded_bytes_%dbpp" % bits] != expected:
            fail("%s: %d bits per pixel total %s, not %s" % (what, bits, total["decoded_bytes_%dbpp" % bits],
                                                              expected))
    unknown = sum(1 for _, _, size in CASES if size is None)
    if total["images_of_unknown_size"] != unknown:
        fail("%s: %s images of unknown size, not %s" % (what, total["images_of_unknown_size"], unknown))


def run(arguments, cwd):
    result = subprocess.run([pack] + arguments, cwd=cwd, capture_output=True)
    # Warnings of the odd images are expected; a failure is not.
    if result.returncode != 0:
        fail("glimpak-pack %s: exit %d: %s" % (arguments, result.returncode, result.stderr.decode(errors="replace")))
    return result


with tempfile.TemporaryDirectory() as work:
    images = os.path.join(work, "images")
    os.mkdir(images)
    for name, data, _ in CASES:
        with open(os.path.join(images, name), "wb") as f:
            f.write(data)
    for loader in ([], ["--java-class=com.game.Spr\u00f6ites"], ["--java-class=\ud55c\uae00"]):
        plan = json.loads(run(["--type=both", "--plan", "--format=json"] + loader + ["images"], work).stdout)
        check(plan, "the plan with %s" % loader)
        out = os.path.join(work, "out%d" % len(os.listdir(work)))
        run(["--type=both", "-y", "-q", "-o", out, "--manifest", out + ".json"] + loader + ["images"], work)
        with open(out + ".json", "rb") as f:
            manifest = json.loads(f.read())
        check(manifest, "the manifest with %s" % loader)
        if not os.path.isfile(os.path.join(out, manifest["loader_text"])):
            fail("the manifest names a loader that is not there: %s" % manifest["loader_text"])
print("PASS: extreme headers give plans and manifests that fit the schema, with sizes that never overflow")
