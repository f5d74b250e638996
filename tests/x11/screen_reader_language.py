"""The window's language as a screen reader hears it: every name, description
(where Qt also gives a control's tooltip), column header and text found in
the accessible tree, of the window with rows in both lists, a marked one
among them, and of the completion box after a run pressed through AT-SPI.
    screen_reader_language.py english|korean"""
import re
import sys

from screen_reader import application, fail, find, labelled_by, press, wait_for, walk

HANGUL = re.compile("[\u1100-\u11ff\u3130-\u318f\uac00-\ud7af]")

# The names a language gives the controls used here, and some it must show.
NAMES = {
    "english": {"add all": "Add All", "mixing": "Mixing", "source": "Source files", "mix": "Files to mix",
                "size": "Chunk size in kilobytes", "done": "Mixing is all done!",
                "mark": "Warning: 'imgsky-1' is not a Java identifier",
                "shown": ["Name", "Size", "Output folder", "Source drive", "Image type",
                          "Chunk size in kilobytes, at least 1"]},
    "korean": {"add all": "모두 추가 (Add All)", "mixing": "믹싱 (Mixing)", "source": "원본 파일 (Source files)",
               "mix": "믹싱할 파일 (Files to mix)", "size": "용량(kb) (Chunk size in kilobytes)",
               "done": "믹싱이 모두 끝났습니다!", "mark": "경고 (warning): 'imgsky-1'은/는 자바 식별자가 아니어서",
               "shown": ["이 름", "크 기", "출력 폴더 (Output folder)", "원본 드라이브 (Source drive)",
                         "이미지타입 (Image type)", "용량(kb): chunk size in kilobytes, at least 1"]},
}


def texts_of(root):
    """(role, text) for every text a screen reader can be given in the tree."""
    found = []
    for node in walk(root):
        role = node.getRoleName()
        found += [(role, node.name), (role, node.description)]
        found += [(role + " label", label) for label in labelled_by(node)]
        try:
            table = node.queryTable()
        except NotImplementedError:
            table = None
        if table is not None:
            for column in range(table.nColumns):
                header = table.getColumnHeader(column)
                found.append(("column header", header.name if header is not None else ""))
        try:
            text = node.queryText()
            found.append((role + " text", text.getText(0, -1)))
        except NotImplementedError:
            pass
    return [(role, text) for role, text in found if text]


def check(texts, language, where):
    korean = [f"{role}: {text}" for role, text in texts if HANGUL.search(text)]
    if language == "english" and korean:
        fail(f"the English {where} speaks Korean:\n  " + "\n  ".join(korean))
    if language == "korean" and not korean:
        fail(f"the Korean {where} has no Korean")


def main():
    language = sys.argv[1]
    names = NAMES[language]
    app = wait_for("GLIMPAK on the accessibility bus", application)
    frame = wait_for("the main window", lambda: find(app, "frame", "GLIMPAK"))
    source = wait_for("the source list", lambda: find(frame, "table", names["source"]))
    wait_for("the source list's rows", lambda: source.queryTable().nRows > 0)
    source.queryTable().addRowSelection(0)
    press(wait_for("the Add All button", lambda: find(frame, "push button", names["add all"])))
    mix = find(frame, "table", names["mix"])
    wait_for("the mix list's rows", lambda: mix.queryTable().nRows == source.queryTable().nRows)
    # The marks land from a worker.
    wait_for("the mark of sky-1.lbm", lambda: any(node.description.startswith(names["mark"]) for node in walk(mix)))

    texts = texts_of(frame)
    check(texts, language, "window")
    missing = [shown for shown in names["shown"] if shown not in (text for _, text in texts)]
    if missing:
        fail(f"the window shows none of {missing}; it shows {sorted(set(text for _, text in texts))}")

    find(frame, "text", names["size"]).queryEditableText().setTextContents("1")
    press(wait_for("the Mixing button", lambda: find(frame, "push button", names["mixing"])))

    def completion():
        for node in walk(app):
            if node.getRoleName() in ("dialog", "alert", "frame") and any(
                    child.name == names["done"] for child in walk(node)):
                return node
        return None

    box = wait_for("the completion box", completion)
    check(texts_of(box), language, "completion box")
    ok = wait_for("the box's button", lambda: next(
        (node for node in walk(box) if node.getRoleName() == "push button"), None))
    press(ok)
    wait_for("the completion box to close", lambda: completion() is None)
    print(f"PASS: the window speaks {language}")


if __name__ == "__main__":
    main()
