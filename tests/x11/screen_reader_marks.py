"""The mix list's marks and the progress window through AT-SPI: a marked
row's name cell says why in its description, an unmarked one says nothing,
and the progress bar has a name. A name with a right-to-left override in it
is heard with the override's code, as it is shown.
    screen_reader_marks.py MARKED_ROW... -- FINE_ROW..."""
import sys

import pyatspi

from screen_reader import application, fail, find, press, wait_for, walk


def main():
    marked = sys.argv[1:sys.argv.index("--")]
    fine = sys.argv[sys.argv.index("--") + 1:]
    app = wait_for("GLIMPAK on the accessibility bus", application)
    frame = wait_for("the main window", lambda: find(app, "frame", "GLIMPAK"))
    source = find(frame, "table", "원본 파일 (Source files)")
    mix = find(frame, "table", "믹싱할 파일 (Files to mix)")
    overridden = "abc\\u202Egpj.lbm"
    wait_for(f"the source row {overridden}", lambda: any(
        node.name == overridden for node in walk(source) if node.getRoleName() == "table cell"))
    source.queryTable().addRowSelection(0)
    press(wait_for("the Add All button", lambda: find(frame, "push button", "모두 추가 (Add All)")))

    def name_cells():
        table = mix.queryTable()
        return {table.getAccessibleAt(r, 0).name: table.getAccessibleAt(r, 0) for r in range(table.nRows)}

    wait_for("the rows in the mix list", lambda: set(marked + fine) <= set(name_cells()))

    def described(name):
        return name_cells()[name].description

    for name in marked:
        wait_for(f"a warning on {name}", lambda: described(name).startswith("경고 (warning): "))
        print(f"{name}: {described(name)}")
    for name in fine:
        if described(name):
            fail(f"{name} is described as '{described(name)}'")
    size = find(frame, "text", "용량(kb) (Chunk size in kilobytes)")
    size.queryEditableText().setTextContents("1")
    press(wait_for("the Mixing button", lambda: find(frame, "push button", "믹싱 (Mixing)")))
    bar = wait_for("the progress bar", lambda: next(
        (node for node in walk(app) if node.getRoleName() == "progress bar"), None))
    if bar.name != "전체 진행 상태 (Overall progress)":
        fail(f"the progress bar is named '{bar.name}'")
    print(f"progress bar: {bar.name}")
    press(wait_for("the Cancel button", lambda: next(
        (node for node in walk(app) if node.getRoleName() == "push button" and node.name == "취소 (Cancel)"),
        None)))
    print("PASS: marks and progress heard through AT-SPI")


main()
