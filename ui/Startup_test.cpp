// The main window as it comes up, its layout, and the selectors that feed
// the two lists.
#include "testsupport/ui/UiTestSupport.h"

#include "ui/DirectoryListBox.h"
#include "ui/DriveComboBox.h"
#include "ui/FileListView.h"
#include "core/FolderScan.h"
#include "ui/Picture.h"
#include "ui/RowListModel.h"

#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QTest>

namespace {

// Five files that tell the type filters apart: lbm takes A.LBM, b.lbm and e.lbmx, png takes c.png,
// and d.txt turns up under neither. They are given out of order, b before A, so that the names
// compared below also show the list's own sorting. b.lbm, made from Pattern(1025, 1), is one past
// a full kilobyte for the sake of the size column.
const TWindowFixture::TFiles SourceFiles = {{"b.lbm", Pattern(1025, 1)},
                                            {"A.LBM", Pattern(1, 2)},
                                            {"c.png", Pattern(10, 3)},
                                            {"d.txt", Pattern(10, 4)},
                                            {"e.lbmx", Pattern(0, 5)}};

// Directory() gives its folder as a std::string and QCOMPARE wants one type on both sides, so the
// fixture's path is turned into UTF-8 bytes first.
std::string Bytes(const QString& text)
{
    return text.toStdString();
}

} // namespace

// Each test builds a TWindowFixture of its own, so none leans on what another left behind. The
// _data slot fills a table, and QTest calls its namesake once for each row of it.
class TStartupTest : public QObject {
    Q_OBJECT

private slots:
    void StartState()
    {
        TWindowFixture fixture(SourceFiles);
        TVantrel_Form& form = fixture.Form();

        QCOMPARE(form.windowTitle(), QString("GLIMPAK"));
        QCOMPARE(form.size(), QSize(640, 480));
        QCOMPARE(form.minimumSize(), QSize(640, 480));
        QVERIFY(form.maximumSize().width() > 640 && form.maximumSize().height() > 480);
        QVERIFY(form.windowFlags() & Qt::WindowMaximizeButtonHint);
        QVERIFY(form.windowFlags() & Qt::WindowMinimizeButtonHint);
        QVERIFY(!form.windowIcon().isNull());

        // FormCreate hands both panes the current directory, so source and output start out as the
        // same folder.
        QCOMPARE(form.Current_DirectoryListBox->Directory(), Bytes(fixture.SourceFolder()));
        QCOMPARE(form.Mix_DirectoryListBox->Directory(), Bytes(fixture.SourceFolder()));
        // Three of the five pass for lbm: letter case does not count, and e.lbmx passes too, so
        // the match is not for the exact extension.
        QCOMPARE(ListedNames(form.FLists.Current), QStringList({"A.LBM", "b.lbm", "e.lbmx"}));
        QCOMPARE(ShownNames(form.Current_ListView), ListedNames(form.FLists.Current));
        QVERIFY(form.FLists.Mix.Empty());

        QCOMPARE(form.Tag_Edit->text(), QString("50"));
        QCOMPARE(form.High_ComboBox->currentText(), QString("lbm"));
        QCOMPARE(form.FTypeIndex, 0);
        // Start-up by itself sets two of the three flags that Mixing waits for. FListFilled stays
        // 0 until a row is added, and that alone keeps the Mixing picture hidden.
        QCOMPARE(form.FSizeGiven, 1);
        QCOMPARE(form.FTypeChosen, 1);
        QCOMPARE(form.FListFilled, 0);
        // Leaves out the two banners and expects the other ten pictures hidden, five normal and
        // five lit, until a list or the flags offer them.
        for (const TPicture* pair : form.findChildren<TPicture*>())
            if (pair != form.Top_Bar && pair != form.Middle_Bar)
                QVERIFY2(!pair->isVisible(), qPrintable(pair->objectName()));
        QVERIFY(form.Top_Bar->isVisible());
        QVERIFY(form.Middle_Bar->isVisible());
        QVERIFY(!fixture.Progress().isVisible());
    }

    void RowsShowTheirColumnsAndTheStar()
    {
        TWindowFixture fixture(SourceFiles);
        const QAbstractItemModel* model = fixture.Form().Current_ListView->model();
        // A.LBM sorts into row 0, which puts b.lbm in row 1.
        const QModelIndex b = model->index(1, 0);
        QCOMPARE(b.data().toString(), QString("b.lbm"));
        // 1025 bytes are one more than 1024, and a begun kilobyte counts as a whole one: 2K, not
        // 1K.
        QCOMPARE(model->index(1, TRowListModel::Size).data().toString(), QString("2K"));
        QCOMPARE(model->index(1, TRowListModel::Folder).data().toString(), fixture.SourceFolder());
        QVERIFY(!model->index(1, TRowListModel::Date).data().toString().isEmpty());
        QVERIFY(!b.data(Qt::DecorationRole).value<QIcon>().isNull());
        QVERIFY(model->index(1, TRowListModel::Size).data(Qt::DecorationRole).isNull());
        // The value may carry a vertical part as well; the mask leaves only the horizontal bits to
        // compare.
        QCOMPARE(model->index(1, TRowListModel::Size).data(Qt::TextAlignmentRole).toInt() &
                     Qt::AlignHorizontal_Mask,
                 int(Qt::AlignRight));
    }

    void ColumnsOfBothLists()
    {
        TWindowFixture fixture(SourceFiles);
        const QStringList headers = {"이 름", "크 기", "날 짜", "폴 더"};
        // The first three columns take 250 + 67 + 96 = 413 of the list's 417 pixels. The folder
        // column is 0 wide: the model still holds its text, but it takes no room on the screen.
        const int widths[] = {250, 67, 96, 0};
        for (const TFileListView* view : {fixture.Form().Current_ListView, fixture.Form().Mix_ListView}) {
            const QHeaderView* header = view->horizontalHeader();
            for (int column = 0; column < headers.size(); ++column) {
                QCOMPARE(view->model()->headerData(column, Qt::Horizontal).toString(), headers[column]);
                QCOMPARE(header->sectionSize(column), widths[column]);
            }
            // Column 3, the folder, is left out, so its resize mode is not laid down here.
            for (int fixed : {0, 1, 2})
                QCOMPARE(header->sectionResizeMode(fixed), QHeaderView::Fixed);
            QCOMPARE(view->selectionMode(), QAbstractItemView::ExtendedSelection);
            QVERIFY(view->dragEnabled());
        }
    }

    // One row for each control: its object name, its place in the 640 x 480 window and its place
    // in the enlarged one. A control moved in CreateControls, or given another part in the pane
    // layout, needs its row changed to match.
    void ControlsSitWhereTheBannersExpectThem_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QRect>("geometry");
        // At 1000 x 700 the 220 pixels of extra height go half to each pane,
        // the 360 of extra width to the file lists and the banners.
        QTest::addColumn<QRect>("enlarged");
        // The middle banner moves down by what the upper pane gains, 247 + 110 = 357, and widens
        // by 360 to 1000, its height unchanged.
        QTest::newRow("Middle_Bar") << "Middle_Bar" << QRect(0, 247, 640, 46) << QRect(0, 357, 1000, 46);
        QTest::newRow("Top_Bar") << "Top_Bar" << QRect(0, 0, 640, 59) << QRect(0, 0, 1000, 59);
        // Both pictures of a pair have the same rectangle, so that lighting one in place of the
        // other moves nothing.
        QTest::newRow("MixingImage") << "MixingImage" << QRect(533, 12, 75, 33) << QRect(533, 12, 75, 33);
        QTest::newRow("MixingImage_On")
            << "MixingImage_On" << QRect(533, 12, 75, 33) << QRect(533, 12, 75, 33);
        QTest::newRow("AddFile") << "AddFile" << QRect(294, 249, 23, 43) << QRect(294, 359, 23, 43);
        QTest::newRow("AddFile_On") << "AddFile_On" << QRect(294, 249, 23, 43) << QRect(294, 359, 23, 43);
        QTest::newRow("AddAll") << "AddAll" << QRect(333, 249, 36, 43) << QRect(333, 359, 36, 43);
        QTest::newRow("AddAll_On") << "AddAll_On" << QRect(333, 249, 36, 43) << QRect(333, 359, 36, 43);
        QTest::newRow("Remove") << "Remove" << QRect(392, 249, 39, 43) << QRect(392, 359, 39, 43);
        QTest::newRow("Remove_On") << "Remove_On" << QRect(392, 249, 39, 43) << QRect(392, 359, 39, 43);
        QTest::newRow("RemoveAll") << "RemoveAll" << QRect(440, 249, 55, 43) << QRect(440, 359, 55, 43);
        QTest::newRow("RemoveAll_On") << "RemoveAll_On" << QRect(440, 249, 55, 43) << QRect(440, 359, 55, 43);
        QTest::newRow("Current_DriveComboBox")
            << "Current_DriveComboBox" << QRect(27, 28, 193, 23) << QRect(27, 28, 193, 23);
        QTest::newRow("Tag_Edit") << "Tag_Edit" << QRect(260, 8, 161, 24) << QRect(260, 8, 161, 24);
        QTest::newRow("High_ComboBox")
            << "High_ComboBox" << QRect(260, 33, 162, 22) << QRect(260, 33, 162, 22);
        // In the upper pane the top stays at 62 and the height grows, 183 + 110 = 293. The folder
        // list keeps its width of 219.
        QTest::newRow("Current_DirectoryListBox")
            << "Current_DirectoryListBox" << QRect(0, 62, 219, 183) << QRect(0, 62, 219, 293);
        QTest::newRow("Current_ListView")
            << "Current_ListView" << QRect(223, 62, 417, 183) << QRect(223, 62, 777, 293);
        // The lower pane both moves and grows: 294 + 110 = 404 and 186 + 110 = 296, which ends at
        // 700, the bottom edge. Across, 223 + 777 = 1000 reaches the right edge.
        QTest::newRow("Mix_ListView")
            << "Mix_ListView" << QRect(223, 294, 417, 186) << QRect(223, 404, 777, 296);
        QTest::newRow("Mix_DirectoryListBox")
            << "Mix_DirectoryListBox" << QRect(0, 294, 219, 186) << QRect(0, 404, 219, 296);
        QTest::newRow("Output_Label") << "Output_Label" << QRect(228, 255, 62, 32) << QRect(228, 365, 62, 32);
        QTest::newRow("Mix_DriveComboBox")
            << "Mix_DriveComboBox" << QRect(27, 263, 193, 23) << QRect(27, 373, 193, 23);
    }

    void ControlsSitWhereTheBannersExpectThem()
    {
        QFETCH(QString, name);
        QFETCH(QRect, geometry);
        QFETCH(QRect, enlarged);
        TWindowFixture fixture({});
        // Found by object name, so a control renamed in CreateControls fails here and not in the
        // comparisons.
        const QWidget* control = fixture.Form().findChild<QWidget*>(name);
        QVERIFY(control != nullptr);
        QCOMPARE(control->geometry(), geometry);
        // Back to front: the banners lie under everything else.
        const QObjectList& stack = fixture.Form().children();
        // A parent's children stand in stacking order, the later above the earlier. Top_Bar is
        // checked to lie above Middle_Bar, so a control above Top_Bar is above both banners and
        // not covered by either.
        if (name != "Middle_Bar" && name != "Top_Bar")
            QVERIFY(stack.indexOf(control) > stack.indexOf(fixture.Form().Top_Bar));
        QVERIFY(stack.indexOf(fixture.Form().Top_Bar) > stack.indexOf(fixture.Form().Middle_Bar));

        // The new size may need a turn of the event loop to reach the controls, so the comparison
        // is repeated until it holds or times out.
        fixture.Form().resize(1000, 700);
        QTRY_COMPARE(control->geometry(), enlarged);
        // Going back has to give the very first rectangle again, which shows that no resize leaves
        // a remainder for the next.
        fixture.Form().resize(640, 480);
        QTRY_COMPARE(control->geometry(), geometry);
    }

    void FontsAndTabOrder()
    {
        TWindowFixture fixture({});
        TVantrel_Form& form = fixture.Form();
        const struct {
            QWidget* Control;
            QString Family;
            int Pixels;
        } fonts[] = {{&form, "MS Sans Serif", 13},
                     {form.Current_DriveComboBox, "Gulim", 17},
                     {form.Mix_DriveComboBox, "Gulim", 17},
                     {form.Tag_Edit, "GulimChe", 16},
                     {form.High_ComboBox, "GulimChe", 16},
                     {form.Current_DirectoryListBox, "Gulim", 15},
                     {form.Mix_DirectoryListBox, "Gulim", 15},
                     {form.Current_ListView, "GulimChe", 13},
                     {form.Mix_ListView, "GulimChe", 13}};
        for (const auto& [control, family, pixels] : fonts) {
            // This is the family that was asked for, not the one the system found for it, so the
            // test does not need these fonts installed.
            QCOMPARE(control->font().families().value(0), family);
            QCOMPARE(control->font().pixelSize(), pixels);
            // A Korean font stands behind each Windows font.
            QVERIFY(control->font().families().size() > 1);
        }
        const QList<QWidget*> order = {form.Current_DriveComboBox,
                                       form.Tag_Edit,
                                       form.High_ComboBox,
                                       form.MixingImage,
                                       form.Current_DirectoryListBox,
                                       form.Current_ListView,
                                       form.AddFile,
                                       form.AddAll,
                                       form.Remove,
                                       form.RemoveAll,
                                       form.Mix_ListView,
                                       form.Mix_DirectoryListBox,
                                       form.Mix_DriveComboBox};
        QList<QWidget*> chain;
        QWidget* w = order.front();
        // The focus chain is a ring through the window's widgets, including ones that are not in
        // the list, which are passed over. The step limit ends the walk whatever the chain holds,
        // so a wrong chain ends in a failed comparison and not in an endless loop.
        for (int step = 0; chain.size() < order.size() && step < 1000; ++step, w = w->nextInFocusChain())
            if (order.contains(w))
                chain << w;
        QCOMPARE(chain, order);
        QCOMPARE(form.High_ComboBox->count(), 3);
        QCOMPARE(form.High_ComboBox->itemText(2), QString("lbm, png"));
        QVERIFY(!form.High_ComboBox->isEditable());
    }

    void TheWindowIsMadeFirstAndListsItsFolderOnce()
    {
        TWindowFixture fixture(SourceFiles);
        // One listing: three rows added, never a list emptied to list again.
        QCOMPARE(fixture.Form().FLists.Current.Revision(), std::uint64_t{3});

        // This window is made but the event loop has had no turn since, so the scan that
        // FormCreate asked for is still queued and the list is empty.
        TGlimpakWindows another(TestDialogs());
        TVantrel_Form& form = another.Vantrel_Form;
        QVERIFY(form.FLists.Current.Empty());
        form.show();
        Settle();
        QCOMPARE(ListedNames(form.FLists.Current), QStringList({"A.LBM", "b.lbm", "e.lbmx"}));
        // However many rescans were asked for while the window was made, only the newest passes
        // the generation test, so the count is three again.
        QCOMPARE(form.FLists.Current.Revision(), std::uint64_t{3});
    }

    void ChoosingPngRescansAndLeavesTheMixList()
    {
        TWindowFixture fixture(SourceFiles);
        TVantrel_Form& form = fixture.Form();
        // The Add pair is hidden until the source list is clicked or its selection changes, so a
        // row is clicked before Add All.
        ClickRow(form.Current_ListView, 0);
        QVERIFY(ClickPicture(form.AddAll));
        QCOMPARE(form.FLists.Mix.Count(), std::size_t{3});

        // The window is no longer being made, so the handler scans before setCurrentIndex returns
        // and the list can be compared without settling first.
        form.High_ComboBox->setCurrentIndex(1);
        QCOMPARE(form.FTypeIndex, 1);
        QCOMPARE(ListedNames(form.FLists.Current), QStringList({"c.png"}));
        QCOMPARE(form.FLists.Mix.Count(), std::size_t{3});
        form.High_ComboBox->setCurrentIndex(2);
        QCOMPARE(ListedNames(form.FLists.Current), QStringList({"A.LBM", "b.lbm", "c.png", "e.lbmx"}));
    }

    void ChoosingAnotherOutputFolderEmptiesTheMixList()
    {
        TWindowFixture fixture(SourceFiles);
        TVantrel_Form& form = fixture.Form();
        ClickRow(form.Current_ListView, 0);
        QVERIFY(ClickPicture(form.AddAll));
        QVERIFY(form.MixingImage->isVisible());

        OpenFolder(form.Mix_DirectoryListBox, QDir(fixture.Root()).dirName());
        QCOMPARE(form.Mix_DirectoryListBox->Directory(), Bytes(fixture.Root()));
        QVERIFY(form.FLists.Mix.Empty());
        // The row list is empty at once, but the view catches up in the event loop, so its names
        // are read only after this.
        Settle();
        QVERIFY(ShownNames(form.Mix_ListView).isEmpty());
        // The flag is not refreshed here, so Mixing stays offered.
        QCOMPARE(form.FListFilled, 1);
        QVERIFY(form.MixingImage->isVisible());
        // Only the output folder moved, so the source list keeps its three rows.
        QCOMPARE(ListedNames(form.FLists.Current).size(), 3);
    }

    void ADriveChoiceMovesItsFolderListToTheVolume()
    {
        TWindowFixture fixture(SourceFiles);
        TVantrel_Form& form = fixture.Form();
        ClickRow(form.Current_ListView, 0);
        QVERIFY(ClickPicture(form.AddAll));

        // Calling the handler straight acts as if the drive on show had been chosen, so the test
        // needs no second drive.
        form.Mix_DriveComboBoxChange();
        QCOMPARE(form.Mix_DirectoryListBox->Directory(), form.Mix_DriveComboBox->Drive());
        QVERIFY(form.FLists.Mix.Empty());

        form.Current_DriveComboBoxChange();
        QCOMPARE(form.Current_DirectoryListBox->Directory(), form.Current_DriveComboBox->Drive());
        // What lies in the drive's folder differs from machine to machine, so the expected names
        // come from a plain scan of that same folder for lbm, the type at index 0.
        TRowList expected;
        ScanFolder(form.Current_DriveComboBox->Drive(), itLbm, expected);
        QCOMPARE(ListedNames(form.FLists.Current), ListedNames(expected));
    }
};

GLIMPAK_WINDOW_TEST(TStartupTest)
#include "Startup_test.moc"
