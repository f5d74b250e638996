"""The window through AT-SPI, as a screen reader drives it: every control is
found by its role and name, the picture buttons are pressed by their action,
and what they did is read back from the accessible tree.
    screen_reader.py SOURCE_ROW   (the name of a row of the source list)"""
import subprocess
import sys
import time

import pyatspi

TIMEOUT = 20


def fail(message):
    print("FAIL: " + message, file=sys.stderr)
    sys.exit(1)


def wait_for(what, probe):
    deadline = time.monotonic() + TIMEOUT
    while time.monotonic() < deadline:
        try:
            found = probe()
        except Exception:  # the tree changes under a look at it
            found = None
        if found:
            return found
        time.sleep(0.05)
    fail("timed out waiting for " + what)


def walk(node):
    yield node
    for child in node:
        if child is not None:
            yield from walk(child)


def find(root, role, name):
    for node in walk(root):
        if node.getRoleName() == role and node.name == name:
            return node
    return None


def application():
    for app in pyatspi.Registry.getDesktop(0):
        if app is not None and app.name == "GLIMPAK":
            return app
    return None


def labelled_by(node):
    for relation in node.getRelationSet():
        if relation.getRelationType() == pyatspi.RELATION_LABELLED_BY:
            return [relation.getTarget(i).name for i in range(relation.getNTargets())]
    return []


def press(button):
    actions = button.queryAction()
    names = [actions.getName(i) for i in range(actions.nActions)]
    if "Press" not in names:
        fail(f"'{button.name}' offers no press, only {names}")
    actions.doAction(names.index("Press"))


def cells(table):
    return [node.name for node in walk(table) if node.getRoleName() == "table cell"]


def control_name(node):
    """A selector is known by its label, any other control by its name."""
    if node.getRoleName() == "combo box":
        return (labelled_by(node) or [None])[0]
    return node.name


def focused_control(frame):
    for node in frame:
        if node.getState().contains(pyatspi.STATE_FOCUSED):
            return control_name(node)
    return None


def main():
    row = sys.argv[1]
    app = wait_for("GLIMPAK on the accessibility bus", application)
    frame = wait_for("the main window", lambda: find(app, "frame", "GLIMPAK"))

    named = {
        ("text", "용량(kb) (Chunk size in kilobytes)"),
        ("list", "원본 폴더 (Source folder)"),
        ("list", "출력 폴더 (Output folder)"),
        ("table", "원본 파일 (Source files)"),
        ("table", "믹싱할 파일 (Files to mix)"),
    }
    for role, name in sorted(named):
        if find(frame, role, name) is None:
            fail(f"no {role} named '{name}'")
    selectors = sorted(name for node in walk(frame) if node.getRoleName() == "combo box"
                       for name in labelled_by(node))
    expected = sorted(["원본 드라이브 (Source drive)", "이미지타입 (Image type)", "출력 드라이브 (Output drive)"])
    if selectors != expected:
        fail(f"the selectors are labelled {selectors}")
    buttons = [node.name for node in walk(frame) if node.getRoleName() == "push button"]
    if buttons:
        fail(f"buttons offered before a list was used: {buttons}")

    source = find(frame, "table", "원본 파일 (Source files)")
    mix = find(frame, "table", "믹싱할 파일 (Files to mix)")
    names = cells(source)
    if row not in names:
        fail(f"the source list shows {names}")
    table = source.queryTable()
    rows = [table.getAccessibleAt(r, 0).name for r in range(table.nRows)]
    table.addRowSelection(rows.index(row))
    add_all = wait_for("the Add All button", lambda: find(frame, "push button", "모두 추가 (Add All)"))
    wait_for("the Add button", lambda: find(frame, "push button", "추가 (Add)"))
    if not add_all.getState().contains(pyatspi.STATE_FOCUSABLE):
        fail("Add All cannot take the focus")

    # The tab order from the first control, the picture buttons offered
    # beside the source list, the others passed over.
    order = [focused_control(frame)]
    for _ in range(9):
        subprocess.run(["xdotool", "key", "Tab"], check=True)
        wait_for("Tab to move on", lambda: focused_control(frame) != order[-1])
        order.append(focused_control(frame))
    expected = ["원본 드라이브 (Source drive)", "용량(kb) (Chunk size in kilobytes)", "이미지타입 (Image type)",
                "원본 폴더 (Source folder)", "원본 파일 (Source files)", "추가 (Add)", "모두 추가 (Add All)",
                "믹싱할 파일 (Files to mix)", "출력 폴더 (Output folder)", "출력 드라이브 (Output drive)"]
    if order != expected:
        fail(f"the tab order is {order}")

    press(add_all)
    wait_for("the rows in the mix list", lambda: row in cells(mix))
    size = find(frame, "text", "용량(kb) (Chunk size in kilobytes)")
    size.queryEditableText().setTextContents("1")
    mixing = wait_for("the Mixing button", lambda: find(frame, "push button", "믹싱 (Mixing)"))
    press(mixing)

    def completion():
        for node in walk(app):
            if node.getRoleName() in ("dialog", "alert", "frame") and any(
                    child.name == "믹싱이 모두 끝났습니다!" for child in walk(node)):
                return node
        return None

    box = wait_for("the completion message", completion)
    ok = wait_for("the OK button", lambda: next(
        (node for node in walk(box) if node.getRoleName() == "push button"), None))
    # In the user's language, Korean here, with the English meaning beneath.
    if ok.name != "확인":
        fail(f"the completion box's button reads '{ok.name}'")
    if not any(node.name == "Mixing is all done." for node in walk(box)):
        fail("the completion box gives no English meaning")
    press(ok)
    wait_for("the completion message to close", lambda: completion() is None)
    wait_for("Mixing to be withdrawn", lambda: find(frame, "push button", "믹싱 (Mixing)") is None)
    print("PASS: pressed through AT-SPI")


if __name__ == "__main__":
    main()
