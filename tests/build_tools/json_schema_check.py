#!/usr/bin/env python3
"""glimpak-pack's JSON, the plan and the manifest, against its published
JSON Schema, with a real validator: names that are UTF-8 and names that are
not, the output folder given and not, stale chunks. A document the schema
must refuse shows that the validator reads it.
   json_schema_check.py GLIMPAK_PACK SCHEMA"""
import json
import os
import subprocess
import sys
import tempfile

import jsonschema

pack, schema_path = sys.argv[1], sys.argv[2]
with open(schema_path, encoding="utf-8") as f:
    schema = json.load(f)
jsonschema.Draft202012Validator.check_schema(schema)
validator = jsonschema.Draft202012Validator(schema, format_checker=jsonschema.FormatChecker())


def fail(message):
    print("FAIL: " + message, file=sys.stderr)
    sys.exit(1)


def run(arguments, cwd):
    result = subprocess.run([pack] + arguments, cwd=cwd, capture_output=True)
    if result.returncode != 0:
        fail("glimpak-pack %s: %s" % (arguments, result.stderr.decode(errors="replace")))
    return result.stdout


def valid(document, what):
    errors = sorted(validator.iter_errors(document), key=str)
    if errors:
        fail("%s does not fit the schema: %s" % (what, errors[0]))
    return document


with tempfile.TemporaryDirectory() as work:
    images = os.path.join(work, "images")
    os.mkdir(images)
    names = [b"a.lbm", b"\xed\x95\x9c.lbm", b"latin\xe9.lbm", b"big.lbm"]
    for i, name in enumerate(names):
        with open(os.path.join(images.encode(), name), "wb") as f:
            f.write(bytes([i]) * (70000 if name == b"big.lbm" else 100 + i))
    os.makedirs(os.path.join(work, "res"))
    for stale in ("MixImage_5.dat", "MixImage_6.dat"):
        open(os.path.join(work, "res", stale), "wb").close()

    documents = {}
    for given in ([], ["-o", "res"], ["-o", os.path.join(work, "res")]):
        plan = json.loads(run(["--plan", "--format=json"] + given + ["images"], work))
        documents["plan %s" % given] = valid(plan, "the plan with %s" % given)
    run(["-y", "-q", "-o", "res", "--manifest", "m.json", "images"], work)
    with open(os.path.join(work, "m.json"), "rb") as f:
        manifest = valid(json.loads(f.read()), "the manifest")

    # What the schema promises, as a reader would use it.
    if manifest["schema"] != 1 or manifest["kind"] != "manifest":
        fail("the manifest is not of schema 1: %s" % manifest)
    if manifest["output_folder"] != "res" or manifest["loader_text_path"] != "res/MixImageText.txt":
        fail("the output folder is not as given: %s" % manifest["output_folder"])
    if manifest["stale_chunks"] != ["MixImage_5.dat", "MixImage_6.dat"]:
        fail("stale chunks: %s" % manifest["stale_chunks"])
    for image in manifest["images"]:
        if not image["source"].startswith("images/"):
            fail("a source is not as given: %s" % image["source"])
        if "name_base64" in image and "java_identifier_base64" not in image:
            fail("a Java identifier lost its bytes: %s" % image)
    identifiers = sorted(image["java_identifier"] for image in manifest["images"])
    if identifiers[:2] != ["imga", "imgbig"]:
        fail("Java identifiers: %s" % identifiers)
    for chunk in manifest["chunks"]:
        if chunk["path"] != "res/" + chunk["name"] or not os.path.isfile(os.path.join(work, chunk["path"])):
            fail("a chunk's path leads nowhere: %s" % chunk)
    # The files written are those --list-outputs names, and a manifest on
    # standard output is none of them.
    options = ["-y", "-q", "-o", "res", "--manifest", "m.json", "--depfile", "/dev/null", "images"]
    listed = run(["--list-outputs"] + options, work).decode().splitlines()
    run(options, work)
    with open(os.path.join(work, "m.json"), "rb") as f:
        written = valid(json.loads(f.read()), "the manifest with a depfile")
    if [output["path"] for output in written["outputs"]] != listed or listed[-1] != "m.json":
        fail("the outputs %s are not those --list-outputs names: %s" % (written["outputs"], listed))
    on_stdout = json.loads(run(options[:4] + ["--manifest=-", "images"], work))
    if [output["path"] for output in on_stdout["outputs"]] != listed[:-1]:
        fail("standard output is among the outputs: %s" % on_stdout["outputs"])
    if documents["plan []"]["output_folder"] != ".":
        fail("the current folder is not '.': %s" % documents["plan []"]["output_folder"])

    # The cost figures are described, so that a reader can rely on them.
    if "cost" not in manifest or any("cost" not in image for image in manifest["images"]):
        fail("the manifest carries no cost figures: %s" % manifest)
    if any("deflated" not in chunk for chunk in manifest["chunks"]):
        fail("a chunk has no deflated size: %s" % manifest["chunks"])
    # No room for a key the schema does not know, nor for a figure left out.
    for broken, what in (({k: v for k, v in manifest.items() if k != "schema"}, "without schema"),
                         (dict(manifest, schema=2), "of schema 2"),
                         (dict(manifest, surprise=1), "with an unknown key"),
                         (dict(manifest, cost={"heap_bytes": 1}), "with an unknown cost figure")):
        if validator.is_valid(broken):
            fail("the schema takes a manifest %s" % what)
print("PASS: the plan and the manifest fit the schema")
