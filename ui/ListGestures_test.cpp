// Rows moving between the two lists: the picture commands, drag and drop in
// both directions, the view and the row list agreeing on the selection, and
// rescans that overtake one another.
#include "testsupport/ui/UiTestSupport.h"

#include "ui/DirectoryListBox.h"
#include "ui/FileListView.h"
#include "ui/Picture.h"
#include "ui/RowListModel.h"

#include <QComboBox>
#include <QDragEnterEvent>
#include <QItemSelectionModel>
#include <QMimeData>
#include <QTest>
#include <QUrl>

namespace {

// File i is named with i padded to three digits and holds Pattern(i, i), so i = 7 with "png" gives
// f007.png. The padding makes name order equal number order up to 999, which lets the tests write
// their expected lists in plain counting order. The contents depend on i, so an output file can be
// traced back to its source.
TWindowFixture::TFiles NumberedFiles(int count, const QString& extension)
{
    TWindowFixture::TFiles files;
    for (int i = 0; i < count; ++i)
        files.emplace_back(QString("f%1.%2").arg(i, 3, 10, QChar('0')).arg(extension), Pattern(i, i));
    return files;
}

// Row n of the sorted source list is f00n.lbm, so the row numbers passed to ClickRow can be read
// as names: row 3 is f003.lbm.
const TWindowFixture::TFiles FiveFiles = NumberedFiles(5, "lbm");

// The selection as the view holds it. The selection model gives no promise about the order of its
// rows, hence the sort before the names are compared with a list in name order.
QStringList SelectedShown(const TFileListView* view)
{
    QStringList names;
    for (const QModelIndex& row : view->selectionModel()->selectedRows())
        names << row.data().toString();
    names.sort();
    return names;
}

// The selection as the row list holds it, which is what the commands work on. Nothing is sorted
// here, so a comparison also checks the order SelectedRows gives.
QStringList SelectedInList(TRowList& list)
{
    QStringList names;
    for (const TFileRow& row : SelectedRows(list))
        names << QString::fromStdString(row.Name);
    return names;
}

} // namespace

// Each test builds its own window over a fresh set of files. State is read from two sides: FLists
// holds the rows themselves, the views show them through their models. The view may lag behind the
// list until events are handled, so Settle() comes before what is shown gets compared.
class TListGesturesTest : public QObject {
    Q_OBJECT

private slots:
    // While a folder is being listed, new rows are sorted in between two
    // paints: a press selects the row the user saw under the pointer.
    // Rows that sort above the painted ones, fewer and more than the view
    // has shown so far, sorted in already or still waiting to be.
    void APressSelectsTheRowPaintedUnderThePointer_data()
    {
        QTest::addColumn<QStringList>("arrived");
        QTest::addColumn<bool>("sortedIn");
        // The view has two rows painted, b.lbm and c.lbm: one arrival is fewer than that, three
        // are more.
        QTest::newRow("one row") << QStringList({"a.lbm"}) << true;
        QTest::newRow("more rows than shown") << QStringList({"a1.lbm", "a2.lbm", "a3.lbm"}) << true;
        QTest::newRow("rows not sorted in yet") << QStringList({"a1.lbm", "a2.lbm", "a3.lbm"}) << false;
    }

    void APressSelectsTheRowPaintedUnderThePointer()
    {
        QFETCH(QStringList, arrived);
        QFETCH(bool, sortedIn);
        TWindowFixture fixture({{"b.lbm", Pattern(10, 1)}, {"c.lbm", Pattern(10, 2)}});
        TVantrel_Form& form = fixture.Form();
        TFileListView* view = form.Current_ListView;
        Settle();
        // repaint() draws at once, where update() would only ask for it. The press is judged by
        // what was last painted, so b.lbm must be on screen as the first row before anything
        // arrives.
        view->viewport()->repaint();
        // Measured while row 0 is still b.lbm. After the arrivals the same spot would belong to
        // a.lbm or a1.lbm if the press were looked up in the new order.
        const QRect firstRow = view->visualRect(view->model()->index(0, TRowListModel::Name));
        for (const QString& name : arrived)
            form.FLists.Current.Add(
                TFileRow{name.toStdString(), "1K", "", fixture.SourceFolder().toStdString()});
        // Sorts the arrivals in without a repaint, so list and screen disagree. Without this call
        // they are still waiting when the press comes.
        if (sortedIn)
            form.FLists.Current.Settle();

        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, firstRow.center());
        Settle();

        QCOMPARE(SelectedInList(form.FLists.Current), QStringList({"b.lbm"}));
        // Once painted, the rows are where they are drawn again.
        view->scrollToTop();
        view->viewport()->repaint();
        // Now that the new order is painted, the same top row means the first arrival: a.lbm in
        // the first case, a1.lbm in the others.
        ClickRow(view, 0);
        QCOMPARE(SelectedInList(form.FLists.Current), QStringList({arrived.front()}));
    }

    void AddCopiesTheSelectedRowsOnce()
    {
        TWindowFixture fixture(FiveFiles);
        TVantrel_Form& form = fixture.Form();
        // Picked from the bottom up, so that f001 before f003 below shows list order and not click
        // order.
        ClickRow(form.Current_ListView, 3);
        ClickRow(form.Current_ListView, 1, Qt::ControlModifier);
        QCOMPARE(SelectedInList(form.FLists.Current), QStringList({"f001.lbm", "f003.lbm"}));
        QVERIFY(ClickPicture(form.AddFile));
        // The second press finds both rows in the mix list already and must add nothing.
        QVERIFY(ClickPicture(form.AddFile));
        Settle();
        QCOMPARE(ShownNames(form.Mix_ListView), QStringList({"f001.lbm", "f003.lbm"}));
        QCOMPARE(form.FLists.Mix.Row(0).Folder, fixture.SourceFolder().toStdString());

        // Two of the five rows are in the mix list already; only the other three may be added, and
        // the result must match the source order.
        QVERIFY(ClickPicture(form.AddAll));
        Settle();
        QCOMPARE(ShownNames(form.Mix_ListView), ListedNames(form.FLists.Current));
        // Add All selects every source row, and the view shows it so.
        QCOMPARE(SelectedShown(form.Current_ListView), ListedNames(form.FLists.Current));
        // FListFilled is 1 while the mix list has rows and 0 once the last is gone, as the
        // removing tests check.
        QCOMPARE(form.FListFilled, 1);
    }

    // Add All of many rows goes in over several turns of the event loop. The
    // mix list shows its old rows until all are in, and a second Add All or
    // a Remove All meanwhile acts as it would after the whole adding.
    void AddingManyRowsTakesTurnsAndEndsAsOneAdding()
    {
        TWindowFixture fixture(FiveFiles);
        TVantrel_Form& form = fixture.Form();
        Settle();
        // Rows put in the list directly: enough to take a few turns.
        for (int i = 0; i < 200000; ++i)
            form.FLists.Current.Add(TFileRow{"r" + std::to_string(i) + ".lbm", "1", "", "/nowhere"});
        // Flushed before the names are taken, so that the order to compare with is the final one
        // and no row is still waiting to be sorted in.
        form.Current_ListView->Model()->Flush();
        const std::vector<std::string> all = Names(form.FLists.Current);
        // Counts what the view's model offers, not what the list holds; the two differ while an
        // adding is under way.
        const auto shown = [&form] { return form.Mix_ListView->model()->rowCount(); };

        // The handlers are called directly and the test does not turn the event loop before its
        // check, so the adding is caught while unfinished.
        form.AddAllMouseDown();
        form.AddAllMouseUp();
        QVERIFY(form.FLists.Mix.Adding());
        // Each pass checks that nothing shows yet, then gives the adding one turn. The turn that
        // completes it ends the loop, so the rows it brings are not held against the zero. The
        // bound on turns makes an adding that never ends fail instead of hanging.
        for (int turn = 0; form.FLists.Mix.Adding(); ++turn) {
            QCOMPARE(shown(), 0);
            QCoreApplication::processEvents();
            QVERIFY(turn < 100000);
        }
        Settle();
        QCOMPARE(static_cast<std::size_t>(shown()), all.size());
        QVERIFY(Names(form.FLists.Mix) == all);

        form.RemoveAllMouseDown();
        form.RemoveAllMouseUp();
        form.AddAllMouseDown();
        form.AddAllMouseUp();
        QVERIFY(form.FLists.Mix.Adding());
        // Were the second adding to start over beside the first, rows would come out double or out
        // of order; the count and the names below rule out both.
        form.AddAllMouseDown(); // again, while the first is going in
        form.AddAllMouseUp();
        Settle();
        QVERIFY(!form.FLists.Mix.Adding());
        QCOMPARE(static_cast<std::size_t>(shown()), all.size());
        QVERIFY(Names(form.FLists.Mix) == all);

        form.RemoveAllMouseDown();
        form.RemoveAllMouseUp();
        form.AddAllMouseDown();
        form.AddAllMouseUp();
        // The removal must also cover the rows not yet in: if it only cleared those present, the
        // remaining turns would fill the list again.
        form.RemoveAllMouseDown(); // while the adding is under way
        form.RemoveAllMouseUp();
        Settle();
        QVERIFY(!form.FLists.Mix.Adding());
        QCOMPARE(shown(), 0);
        QVERIFY(form.FLists.Mix.Empty());
        QVERIFY(form.MixingImage->isHidden());
    }

    void RemoveDeletesTheSelectedMixRows()
    {
        TWindowFixture fixture(FiveFiles);
        TVantrel_Form& form = fixture.Form();
        ClickRow(form.Current_ListView, 0);
        QVERIFY(ClickPicture(form.AddAll));
        ClickRow(form.Mix_ListView, 1);
        ClickRow(form.Mix_ListView, 2, Qt::ShiftModifier);
        // Shift extends the selection from row 1 to row 2 and Ctrl adds row 4, so f001, f002 and
        // f004 go. A gap in the selection checks that removing one row does not shift the removal
        // of the next.
        ClickRow(form.Mix_ListView, 4, Qt::ControlModifier);
        QVERIFY(ClickPicture(form.Remove));
        Settle();
        QCOMPARE(ShownNames(form.Mix_ListView), QStringList({"f000.lbm", "f003.lbm"}));
        QVERIFY(SelectedShown(form.Mix_ListView).isEmpty());
        QCOMPARE(ListedNames(form.FLists.Current).size(), 5);

        QVERIFY(ClickPicture(form.RemoveAll));
        Settle();
        QVERIFY(ShownNames(form.Mix_ListView).isEmpty());
        QCOMPARE(form.FListFilled, 0);
    }

    void DeselectingInTheViewDeselectsInTheList()
    {
        TWindowFixture fixture(FiveFiles);
        TVantrel_Form& form = fixture.Form();
        ClickRow(form.Current_ListView, 0);
        ClickRow(form.Current_ListView, 4, Qt::ShiftModifier);
        QCOMPARE(SelectedInList(form.FLists.Current).size(), 5);
        // Ctrl on a selected row takes out just that row, leaving four of five. The plain click
        // after it replaces the whole selection, so the list must drop rows as well as gain one.
        ClickRow(form.Current_ListView, 2, Qt::ControlModifier);
        QCOMPARE(SelectedInList(form.FLists.Current),
                 QStringList({"f000.lbm", "f001.lbm", "f003.lbm", "f004.lbm"}));
        ClickRow(form.Current_ListView, 2);
        QCOMPARE(SelectedInList(form.FLists.Current), QStringList({"f002.lbm"}));
    }

    void DraggingSourceRowsOntoTheMixListAddsThem()
    {
        TWindowFixture fixture(FiveFiles);
        TVantrel_Form& form = fixture.Form();
        ClickRow(form.Current_ListView, 2);
        ClickRow(form.Current_ListView, 0, Qt::ControlModifier);
        // The offscreen platform cannot run a real drag, so the drop arrives
        // as the view reports it, with the source a real drag carries.
        emit form.Mix_ListView->DragDrop(form.Current_ListView);
        QCOMPARE(ListedNames(form.FLists.Mix), QStringList({"f000.lbm", "f002.lbm"}));
        QVERIFY(form.MixingImage->isVisible());
        // Mix rows dropped on the mix list are all there already.
        ClickRow(form.Mix_ListView, 0);
        // The signal's argument is the view the rows came from; that decides what a drop does.
        // Here it is the mix list itself, so no row may be doubled.
        emit form.Mix_ListView->DragDrop(form.Mix_ListView);
        QCOMPARE(ListedNames(form.FLists.Mix), QStringList({"f000.lbm", "f002.lbm"}));
    }

    void DraggingMixRowsOntoTheSourceListRemovesThem()
    {
        TWindowFixture fixture(FiveFiles);
        TVantrel_Form& form = fixture.Form();
        ClickRow(form.Current_ListView, 0);
        QVERIFY(ClickPicture(form.AddAll));
        ClickRow(form.Mix_ListView, 1);
        ClickRow(form.Mix_ListView, 3, Qt::ControlModifier);
        // The source list as target means removal from the mix list; the source rows stay, still
        // five.
        emit form.Current_ListView->DragDrop(form.Mix_ListView);
        QCOMPARE(ListedNames(form.FLists.Mix), QStringList({"f000.lbm", "f002.lbm", "f004.lbm"}));
        QCOMPARE(ListedNames(form.FLists.Current).size(), 5);

        // Three rows are left, so 0 to 2 is all of them: emptying the list by dragging must reset
        // FListFilled and hide the mixing picture just as Remove All does.
        ClickRow(form.Mix_ListView, 0);
        ClickRow(form.Mix_ListView, 2, Qt::ShiftModifier);
        emit form.Current_ListView->DragDrop(form.Mix_ListView);
        QCOMPARE(form.FListFilled, 0);
        QVERIFY(!form.MixingImage->isVisible());
    }

    void SourceRowsDroppedOnTheSourceListComeStraightBack()
    {
        TWindowFixture fixture(FiveFiles);
        TVantrel_Form& form = fixture.Form();
        ClickRow(form.Current_ListView, 1);
        emit form.Current_ListView->DragDrop(form.Current_ListView);
        Settle();
        QCOMPARE(ShownNames(form.Current_ListView), ListedNames(form.FLists.Current));
        QCOMPARE(ListedNames(form.FLists.Current).size(), 5);
        // The lost selection is the trace of the rows being listed again; the test of drops from
        // outside relies on the reverse.
        QVERIFY(SelectedInList(form.FLists.Current).isEmpty());
    }

    void ADropFromOutsideTheProgramDoesNothing()
    {
        TWindowFixture fixture(FiveFiles);
        TVantrel_Form& form = fixture.Form();
        ClickRow(form.Current_ListView, 0);
        QVERIFY(ClickPicture(form.AddFile));
        // Both lists have a selection, so a drop mistaken for one from inside would show: on the
        // source list it would take f000.lbm out of the mix list.
        ClickRow(form.Mix_ListView, 0);
        // The events keep only a pointer to this data, so it has to outlive both passes of the
        // loop.
        QMimeData files;
        files.setUrls({QUrl::fromLocalFile(fixture.SourceFolder() + "/f004.lbm")});

        for (TFileListView* view : {form.Mix_ListView, form.Current_ListView}) {
            const QPoint centre = view->viewport()->rect().center();
            QDragEnterEvent enter(centre, Qt::CopyAction | Qt::MoveAction, &files, Qt::LeftButton, {});
            QCoreApplication::sendEvent(view->viewport(), &enter);
            QVERIFY(enter.isAccepted());
            // Never a move: the file manager would delete what it offered.
            QCOMPARE(enter.dropAction(), Qt::CopyAction);
            QDropEvent drop(centre, Qt::CopyAction | Qt::MoveAction, &files, Qt::LeftButton, {});
            QCoreApplication::sendEvent(view->viewport(), &drop);
            QCOMPARE(drop.dropAction(), Qt::CopyAction);
            Settle();
        }
        QCOMPARE(ListedNames(form.FLists.Mix), QStringList({"f000.lbm"}));
        QCOMPARE(ListedNames(form.FLists.Current).size(), 5);
        // Not even the selections change: the source list was not listed afresh.
        QCOMPARE(SelectedInList(form.FLists.Current), QStringList({"f000.lbm"}));
        QCOMPARE(SelectedInList(form.FLists.Mix), QStringList({"f000.lbm"}));
    }

    void ANewerRescanOvertakesARunningOne_data()
    {
        QTest::addColumn<bool>("changeFolder");
        QTest::newRow("another type chosen mid-scan") << false;
        QTest::newRow("another folder chosen mid-scan") << true;
    }

    void ANewerRescanOvertakesARunningOne()
    {
        QFETCH(bool, changeFolder);
        TWindowFixture::TFiles files = NumberedFiles(300, "lbm");
        for (auto& file : NumberedFiles(7, "png"))
            files.push_back(file);
        // The x keeps these names apart from the 300 in the source folder: a row left over from
        // the overtaken scan cannot pass for one of the new folder.
        for (auto& [name, bytes] : NumberedFiles(4, "lbm"))
            files.emplace_back("other/x" + name, bytes);
        TWindowFixture fixture(files);
        TVantrel_Form& form = fixture.Form();

        // The scan handles pending events as it starts, which is where the
        // user's next choice comes in.
        int nested = 0;
        // Queued, so the call waits until events are handled. It is posted before the scan starts
        // and is therefore pending when the scan first looks.
        QMetaObject::invokeMethod(
            &form,
            [&] {
                ++nested;
                if (changeFolder)
                    OpenFolder(form.Current_DirectoryListBox, "other");
                else
                    form.High_ComboBox->setCurrentIndex(1);
            },
            Qt::QueuedConnection);
        form.RescanSource();
        Settle();
        QCOMPARE(nested, 1);
        const QStringList expected = changeFolder
                                         ? QStringList({"xf000.lbm", "xf001.lbm", "xf002.lbm", "xf003.lbm"})
                                         : QStringList({"f000.png", "f001.png", "f002.png", "f003.png",
                                                        "f004.png", "f005.png", "f006.png"});
        QCOMPARE(ListedNames(form.FLists.Current), expected);
        // Exact lists on both sides: one f000.lbm left from the first scan, or a row listed twice,
        // would fail the comparison.
        QCOMPARE(ShownNames(form.Current_ListView), expected);
    }

    void MixingPressedMidScanRunsSafely()
    {
        TWindowFixture fixture(NumberedFiles(300, "lbm"));
        TVantrel_Form& form = fixture.Form();
        ClickRow(form.Current_ListView, 0);
        QVERIFY(ClickPicture(form.AddFile));
        OpenFolder(form.Mix_DirectoryListBox, QDir(fixture.Root()).dirName());
        OpenFolder(form.Mix_DirectoryListBox, "out");
        QVERIFY(ClickPicture(form.AddFile));

        // A QVERIFY that fails in here leaves only the lambda; the failure is recorded, but the
        // test body goes on.
        QMetaObject::invokeMethod(
            &form, [&] { QVERIFY(ClickPicture(form.MixingImage)); }, Qt::QueuedConnection);
        form.RescanSource();
        Settle();
        // The mix list held just f000.lbm, so the first chunk must be that file's contents,
        // Pattern(0, 0).
        QCOMPARE(ReadFile(fixture.OutputFolder() + "/MixImage_1.dat"), Pattern(0, 0));
        QCOMPARE(TestDialogs().Shown.size(), 1);
        const QStringList names = ListedNames(form.FLists.Current);
        QCOMPARE(names.size(), 300);
        // The count alone would miss one row lost and another doubled; 300 distinct names among
        // 300 rows excludes it.
        QCOMPARE(QSet<QString>(names.begin(), names.end()).size(), 300);
        QVERIFY(form.FLists.Mix.Empty());
        QVERIFY(form.isEnabled());
    }
};

GLIMPAK_WINDOW_TEST(TListGesturesTest)
#include "ListGestures_test.moc"
