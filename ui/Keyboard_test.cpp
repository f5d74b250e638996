// The window from the keyboard: the keys that run the picture commands, and
// only while their pictures are offered; the tooltips that name them.
#include "testsupport/ui/UiTestSupport.h"

#include "ui/DirectoryListBox.h"
#include "ui/FileListView.h"
#include "ui/Picture.h"
#include "ui/RowListModel.h"

#include <QComboBox>
#include <QImage>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QTest>

namespace {

// Three names already in sorted order, so rows 0, 1 and 2 are a, b and c throughout the tests, and
// each has its own content, so that a mixed file shows which went in and in what order.
const TWindowFixture::TFiles SourceFiles = {
    {"a.lbm", Pattern(10, 1)}, {"b.lbm", Pattern(20, 2)}, {"c.lbm", Pattern(30, 3)}};

// Puts the keyboard focus where a user's Tab or click would.
void Focus(QWidget* widget)
{
    // A widget has the focus only while its window is the active one, and activation may come
    // later through the event loop, hence the wait below.
    widget->window()->activateWindow();
    widget->setFocus(Qt::TabFocusReason);
    // Ends the whole program: a QVERIFY here would only return from this helper, and the test
    // would go on typing into the wrong widget.
    if (!QTest::qWaitFor([widget] { return widget->hasFocus(); }))
        qFatal("%s takes no focus", qPrintable(widget->objectName()));
}

// Sends one key to the widget after giving it the focus, then lets the window settle. Because it
// sets the focus itself, it cannot show where the focus went; the Tab test uses keyClick for that.
void Press(QWidget* widget, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    Focus(widget);
    QTest::keyClick(widget, key, modifiers);
    Settle();
}

// Counts the rows the view shows as selected, to be compared with what the list itself holds as
// selected. selectedRows takes only rows selected in every column, so a lone selected cell counts
// as none.
int SelectedShown(const TFileListView* view)
{
    return static_cast<int>(view->selectionModel()->selectedRows().size());
}

} // namespace

class TKeyboardTest : public QObject {
    Q_OBJECT

private slots:
    // Each row names the list that gets the key, the key with its modifiers, and the names the mix
    // list must hold afterwards. The key acts on row 1, b.lbm. The mix list starts empty for the
    // source rows and with all three files for the mix rows, so "does nothing" means an empty list
    // in one and a full list in the other.
    void KeysRunTheListCommands_data()
    {
        QTest::addColumn<bool>("inMixList");
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<QStringList>("mixAfter");
        QTest::newRow("Enter in the source list adds")
            << false << int(Qt::Key_Return) << 0 << QStringList({"b.lbm"});
        QTest::newRow("keypad Enter in the source list adds")
            << false << int(Qt::Key_Enter) << int(Qt::KeypadModifier) << QStringList({"b.lbm"});
        QTest::newRow("Insert in the source list adds")
            << false << int(Qt::Key_Insert) << 0 << QStringList({"b.lbm"});
        QTest::newRow("Delete in the source list does nothing")
            << false << int(Qt::Key_Delete) << 0 << QStringList();
        QTest::newRow("Delete in the mix list removes")
            << true << int(Qt::Key_Delete) << 0 << QStringList({"a.lbm", "c.lbm"});
        QTest::newRow("Enter in the mix list adds nothing")
            << true << int(Qt::Key_Return) << 0 << QStringList({"a.lbm", "b.lbm", "c.lbm"});
    }

    void KeysRunTheListCommands()
    {
        QFETCH(bool, inMixList);
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(QStringList, mixAfter);
        TWindowFixture fixture(SourceFiles);
        TVantrel_Form& form = fixture.Form();
        if (inMixList) {
            // The click on the empty part brings up the Add pictures without selecting a row;
            // AddAll can be clicked only once it is offered.
            ClickEmptyPart(form.Current_ListView);
            QVERIFY(ClickPicture(form.AddAll));
        }
        TFileListView* view = inMixList ? form.Mix_ListView : form.Current_ListView;
        ClickRow(view, 1);
        Press(view, static_cast<Qt::Key>(key), Qt::KeyboardModifiers(modifiers));
        QCOMPARE(ListedNames(form.FLists.Mix), mixAfter);
        // Mixing is offered exactly when the mix list holds something: hidden after Delete in the
        // source list, still shown after one of three files is removed.
        QCOMPARE(form.MixingImage->isVisible(), !mixAfter.isEmpty());
        // The picture is back at rest, as after a click.
        QVERIFY(!form.AddFile_On->isVisible() && !form.Remove_On->isVisible());
    }

    void AWithdrawnCommandDoesNotRunFromTheKeyboard()
    {
        TWindowFixture fixture(SourceFiles);
        TVantrel_Form& form = fixture.Form();
        ClickRow(form.Current_ListView, 0);
        QVERIFY(ClickPicture(form.AddFile));
        // Row 0 is still selected after the adding, so Ctrl adds row 2 to it and two rows are
        // selected. Were a key to run Add now, c.lbm would turn up in the mix list.
        ClickRow(form.Current_ListView, 2, Qt::ControlModifier);
        // Work in the mix list withdraws Add; the source list keeps its selection.
        ClickRow(form.Mix_ListView, 0);
        QVERIFY(!form.AddFile->isVisible());
        Press(form.Current_ListView, Qt::Key_Return);
        Press(form.Current_ListView, Qt::Key_Insert);
        QCOMPARE(ListedNames(form.FLists.Mix), QStringList({"a.lbm"}));
        // The selection is still there, so it was the withdrawn picture that stopped the keys and
        // not the lack of anything to add.
        QCOMPARE(SelectedRows(form.FLists.Current).size(), std::size_t{2});

        // Mixing is not offered while the size field is empty.
        form.Tag_Edit->clear();
        QVERIFY(!form.MixingImage->isVisible());
        // The mix list still holds a.lbm, so the empty field alone withholds the command. Neither
        // a box nor an output file may come of the key.
        Press(form.Tag_Edit, Qt::Key_Return, Qt::ControlModifier);
        QVERIFY(TestDialogs().Shown.isEmpty());
        QVERIFY(!QFile::exists(fixture.SourceFolder() + "/MixImage_1.dat"));
    }

    void CtrlASelectsTheWholeListAndOffersItsPair_data()
    {
        QTest::addColumn<bool>("inMixList");
        QTest::newRow("source list") << false;
        QTest::newRow("mix list") << true;
    }

    void CtrlASelectsTheWholeListAndOffersItsPair()
    {
        QFETCH(bool, inMixList);
        TWindowFixture fixture(SourceFiles);
        TVantrel_Form& form = fixture.Form();
        ClickEmptyPart(form.Current_ListView);
        QVERIFY(ClickPicture(form.AddAll));
        ClickRow(form.Current_ListView, 0);
        // Clicked last, so the Remove pair is the one on offer. In the source list's case Ctrl+A
        // therefore has to bring the Add pair back and withdraw the other.
        ClickRow(form.Mix_ListView, 0);
        TFileListView* view = inMixList ? form.Mix_ListView : form.Current_ListView;
        TRowList& list = inMixList ? form.FLists.Mix : form.FLists.Current;
        Press(view, Qt::Key_A, Qt::ControlModifier);
        // Both sides are checked, the list's own selection and the view's, since the commands and
        // the screen must agree on all three rows.
        QCOMPARE(SelectedRows(list).size(), std::size_t{3});
        QCOMPARE(SelectedShown(view), 3);
        QCOMPARE(form.AddFile->isVisible(), !inMixList);
        QCOMPARE(form.Remove->isVisible(), inMixList);
    }

    // Each row gives the row clicked first, the keys pressed in turn, the modifiers held with each
    // of them, and the names selected at the end. With Shift the clicked row stays the anchor:
    // from row 1, End selects b and c, Home selects a and b.
    void MovingKeysSelectWholeRows_data()
    {
        QTest::addColumn<int>("from");
        QTest::addColumn<QList<int>>("keys");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<QStringList>("selected");
        QTest::newRow("Down") << 0 << QList<int>{Qt::Key_Down} << 0 << QStringList{"b.lbm"};
        QTest::newRow("Up") << 2 << QList<int>{Qt::Key_Up} << 0 << QStringList{"b.lbm"};
        QTest::newRow("End goes to the last row")
            << 0 << QList<int>{Qt::Key_End} << 0 << QStringList{"c.lbm"};
        QTest::newRow("Home goes to the first row")
            << 2 << QList<int>{Qt::Key_Home} << 0 << QStringList{"a.lbm"};
        // Right must neither select a single cell nor leave the row, so that Down still goes from
        // a.lbm to b.lbm.
        QTest::newRow("Right and Down keep to whole rows")
            << 0 << QList<int>{Qt::Key_Right, Qt::Key_Down} << 0 << QStringList{"b.lbm"};
        QTest::newRow("Shift+End") << 1 << QList<int>{Qt::Key_End} << int(Qt::ShiftModifier)
                                   << QStringList{"b.lbm", "c.lbm"};
        QTest::newRow("Shift+Home") << 1 << QList<int>{Qt::Key_Home} << int(Qt::ShiftModifier)
                                    << QStringList{"a.lbm", "b.lbm"};
        QTest::newRow("Shift+Down twice") << 0 << QList<int>{Qt::Key_Down, Qt::Key_Down}
                                          << int(Qt::ShiftModifier) << QStringList{"a.lbm", "b.lbm", "c.lbm"};
    }

    void MovingKeysSelectWholeRows()
    {
        QFETCH(int, from);
        QFETCH(QList<int>, keys);
        QFETCH(int, modifiers);
        QFETCH(QStringList, selected);
        TWindowFixture fixture(SourceFiles);
        TVantrel_Form& form = fixture.Form();
        ClickRow(form.Current_ListView, from);
        for (const int key : keys)
            Press(form.Current_ListView, static_cast<Qt::Key>(key), Qt::KeyboardModifiers(modifiers));
        QStringList names;
        // The names come in list order, not in the order they were selected: Shift+Home from b.lbm
        // gives a, then b.
        for (const TFileRow& row : SelectedRows(form.FLists.Current))
            names << QString::fromStdString(row.Name);
        QCOMPARE(names, selected);
        // A row selected in only some of its columns would be missing from this count.
        QCOMPARE(SelectedShown(form.Current_ListView), selected.size());
    }

    // The keyboard's place is framed across every column of its row.
    void TheKeyboardsRowIsFramedWhole()
    {
        TWindowFixture fixture(SourceFiles);
        TFileListView* view = fixture.Form().Current_ListView;
        ClickRow(view, 0);
        // Ctrl+Down moves the keyboard's place without selecting.
        Press(view, Qt::Key_Down, Qt::ControlModifier);
        QCOMPARE(view->currentIndex().row(), 1);
        // Row 0 stays selected while row 1 is current. The row examined below is thus an
        // unselected one, and a selection colour that changes with the focus cannot pass for the
        // frame.
        QCOMPARE(SelectedShown(view), 1);
        const QImage focused = view->viewport()->grab().toImage();
        fixture.Form().Tag_Edit->setFocus();
        QTRY_VERIFY(!view->hasFocus());
        const QImage unfocused = view->viewport()->grab().toImage();
        const int top = view->visualRect(view->currentIndex()).top();
        for (int column = TRowListModel::Name; column <= TRowListModel::Date; ++column) {
            // The middle of the column, on the top line of the row: a frame around one cell alone
            // would change the picture in that column and leave the others alike.
            const int x = view->columnViewportPosition(column) + view->columnWidth(column) / 2;
            QVERIFY2(focused.pixel(x, top) != unfocused.pixel(x, top), qPrintable(QString::number(column)));
        }
    }

    void CtrlEnterMixesFromAnywhereInTheWindow_data()
    {
        QTest::addColumn<int>("key");
        QTest::newRow("Ctrl+Enter") << int(Qt::Key_Return);
        QTest::newRow("Ctrl+keypad Enter") << int(Qt::Key_Enter);
    }

    void CtrlEnterMixesFromAnywhereInTheWindow()
    {
        QFETCH(int, key);
        TWindowFixture fixture(SourceFiles);
        TVantrel_Form& form = fixture.Form();
        ClickEmptyPart(form.Current_ListView);
        QVERIFY(ClickPicture(form.AddAll));
        // The focus is in the size field, away from both lists, so the key has to work for the
        // whole window.
        Press(form.Tag_Edit, static_cast<Qt::Key>(key), Qt::ControlModifier);
        // The output is the three files' contents joined in mix list order, a, b, c.
        QCOMPARE(ReadFile(fixture.SourceFolder() + "/MixImage_1.dat"),
                 Pattern(10, 1) + Pattern(20, 2) + Pattern(30, 3));
        QCOMPARE(TestDialogs().Shown.size(), 1);
        QCOMPARE(TestDialogs().Shown[0].Kind, TRecordingDialogs::TKind::Completion);
        // The command is withdrawn once the run is over.
        QVERIFY(!form.MixingImage->isVisible());
    }

    void ThePictureButtonsNameTheirCommandAndKey()
    {
        // No files are needed: the tips are set whether or not the pictures are offered. Where a
        // tip names two steps, as in "Ctrl+A, Enter", they are pressed one after the other.
        TWindowFixture fixture({});
        TVantrel_Form& form = fixture.Form();
        const std::pair<TPicture*, QString> tips[] = {
            {form.AddFile, "추가 (Add): Enter, Insert"},
            {form.AddAll, "모두 추가 (Add All): Ctrl+A, Enter"},
            {form.Remove, "제거 (Remove): Delete"},
            {form.RemoveAll, "모두 제거 (Remove All): Ctrl+A, Delete"},
            {form.MixingImage, "믹싱 시작 (Start mixing): Ctrl+Enter"},
        };
        for (const auto& [picture, tip] : tips)
            QCOMPARE(picture->toolTip(), tip);
    }

    // Tab reaches the picture buttons offered, beside their lists, and
    // passes over the others; Space on one runs its command, and the focus
    // stays on it.
    void TabReachesTheOfferedPicturesAndSpacePressesThem()
    {
        TWindowFixture fixture(SourceFiles);
        TVantrel_Form& form = fixture.Form();
        Focus(form.Current_ListView);
        // From here Tab goes to the widget that should have the focus by now, without setting it
        // first, so each step builds on the one before.
        QTest::keyClick(form.Current_ListView, Qt::Key_Tab);
        QVERIFY2(form.Mix_ListView->hasFocus(), "no picture is offered before a list is used");

        ClickRow(form.Current_ListView, 0);
        Focus(form.Current_ListView);
        QTest::keyClick(form.Current_ListView, Qt::Key_Tab);
        QVERIFY(form.AddFile->hasFocus());
        QTest::keyClick(form.AddFile, Qt::Key_Tab);
        QVERIFY(form.AddAll->hasFocus());
        QTest::keyClick(form.AddAll, Qt::Key_Space);
        Settle();
        // Only row 0 is selected, so a count of three shows that Space ran Add All and not Add.
        QCOMPARE(form.FLists.Mix.Count(), std::size_t{3});
        QVERIFY(form.AddAll->hasFocus());
        QVERIFY(form.MixingImage->isVisible());
        QTest::keyClick(form.AddAll, Qt::Key_Tab);
        QVERIFY2(form.Mix_ListView->hasFocus(), "the Remove pair is not offered");

        // The mixing picture was passed over above although it is visible: its place in the Tab
        // order is after this box, not beside the lists.
        Focus(form.High_ComboBox);
        QTest::keyClick(form.High_ComboBox, Qt::Key_Tab);
        QVERIFY(form.MixingImage->hasFocus());
    }
};

GLIMPAK_WINDOW_TEST(TKeyboardTest)
#include "Keyboard_test.moc"
