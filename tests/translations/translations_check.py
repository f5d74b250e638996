"""The translations are whole and current: each .ts holds exactly the texts
the window's code marks for translation (as tools/update_translations.sh
finds them with lupdate), each with a finished, non-empty translation that
keeps the source's %1-style places, and lrelease compiles it with none
unfinished.
    translations_check.py SOURCE_ROOT LUPDATE LRELEASE TS..."""
import os
import re
import subprocess
import sys
import tempfile
import xml.etree.ElementTree as ET


def messages(ts):
    """(context, source) -> the message element, for every message."""
    found = {}
    for context in ET.parse(ts).getroot().iter("context"):
        name = context.findtext("name")
        for message in context.iter("message"):
            found[(name, message.findtext("source"))] = message
    return found


def places(text):
    return sorted(set(re.findall(r"%(?:\d+|n)", text)))


def translation_faults(key, message):
    translation = message.find("translation")
    if translation is None:
        return ["no translation"]
    if translation.get("type"):
        return [f"the translation is {translation.get('type')}"]
    forms = [form.text or "" for form in translation.iter("numerusform")]
    if message.get("numerus") != "yes":
        forms = [translation.text or ""]
    faults = []
    for form in forms:
        if not form.strip():
            faults.append("an empty translation")
        elif places(form) != places(key[1]):
            faults.append(f"'{form}' has the places {places(form)}, the source {places(key[1])}")
    return faults


def main():
    root, lupdate, lrelease, *files = sys.argv[1:]
    failures = []
    with tempfile.TemporaryDirectory() as work:
        for ts in files:
            name = os.path.basename(ts)
            fresh = os.path.join(work, name)
            subprocess.run([os.path.join(root, "tools/update_translations.sh"), fresh], check=True,
                           env=dict(os.environ, LUPDATE=lupdate))
            marked, shipped = messages(fresh), messages(ts)
            if not marked:
                failures.append(f"{name}: lupdate found no text in the code")
            for key in sorted(marked.keys() - shipped.keys()):
                failures.append(f"{name}: the code's {key} is missing")
            for key in sorted(shipped.keys() - marked.keys()):
                failures.append(f"{name}: {key} is no longer in the code")
            for key, message in sorted(shipped.items()):
                failures += [f"{name}: {key}: {fault}" for fault in translation_faults(key, message)]
            report = subprocess.run([lrelease, ts, "-qm", os.path.join(work, name + ".qm")],
                                    capture_output=True, text=True, check=True).stdout
            counts = re.search(r"Generated (\d+) translation\(s\) \((\d+) finished and (\d+) unfinished\)",
                               report)
            if counts is None or counts.group(3) != "0" or int(counts.group(1)) < len(shipped):
                failures.append(f"{name}: lrelease says: {report.strip()}")
            if "untranslated" in report:
                failures.append(f"{name}: lrelease says: {report.strip()}")
            print(f"{name}: {len(shipped)} texts, {report.strip().splitlines()[-1].strip()}")
    for failure in failures:
        print("FAIL: " + failure, file=sys.stderr)
    sys.exit(1 if failures else 0)


main()
