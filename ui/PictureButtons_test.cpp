// The picture buttons: how a pair answers the mouse, which pairs are offered
// after work in either list, and when Mixing is offered.
#include "testsupport/ui/UiTestSupport.h"

#include "ui/FileListView.h"
#include "ui/Picture.h"

#include <QItemSelectionModel>
#include <QLineEdit>
#include <QTest>

namespace {

// The tests count on the source list showing these in this order: row 1 is b.lbm.
const TWindowFixture::TFiles SourceFiles = {
    {"a.lbm", Pattern(10, 1)}, {"b.lbm", Pattern(20, 2)}, {"c.lbm", Pattern(30, 3)}};

// A pair at rest: the normal picture shows and its lit look is hidden. A press turns both round,
// so this is false until the release has been handled.
bool Offered(const TPicture* normal, const TPicture* lit)
{
    return normal->isVisible() && !lit->isVisible();
}

} // namespace

// Each test builds its own window over a set of files, drives it with simulated clicks and keys,
// and then reads both the pictures on screen and the form's lists, so that what is offered and
// what was done are checked together.
class TPictureButtonsTest : public QObject {
    Q_OBJECT

private slots:
    // Four rows cross two mouse buttons with two places of release; all must end in the same
    // result. The button travels as an int and is cast back in the test.
    void PressLightsThePictureAndReleaseRunsTheCommand_data()
    {
        QTest::addColumn<int>("button");
        QTest::addColumn<bool>("releaseElsewhere");
        QTest::newRow("left button, released on the picture") << int(Qt::LeftButton) << false;
        QTest::newRow("left button, released over the list") << int(Qt::LeftButton) << true;
        QTest::newRow("right button, released on the picture") << int(Qt::RightButton) << false;
        QTest::newRow("right button, released over the list") << int(Qt::RightButton) << true;
    }

    void PressLightsThePictureAndReleaseRunsTheCommand()
    {
        QFETCH(int, button);
        QFETCH(bool, releaseElsewhere);
        const auto mouseButton = static_cast<Qt::MouseButton>(button);
        TWindowFixture fixture(SourceFiles);
        TVantrel_Form& form = fixture.Form();
        ClickRow(form.Current_ListView, 1);

        // Press and release are sent apart so that the state between them can be checked: the lit
        // look is up and nothing has been added yet.
        QTest::mousePress(form.AddFile, mouseButton);
        QVERIFY(form.AddFile_On->isVisible());
        QVERIFY(!form.AddFile->isVisible());
        QVERIFY(form.FLists.Mix.Empty());

        // The press has hidden AddFile, so the list beneath the pointer may be what receives the
        // release. The picture still learns of it through the event filter it put on the
        // application.
        if (releaseElsewhere)
            QTest::mouseRelease(form.Current_ListView->viewport(), mouseButton, {}, QPoint(5, 5));
        else
            QTest::mouseRelease(form.AddFile, mouseButton);
        // The release only queues MouseUp, so the command's result can be checked only after the
        // event loop has run.
        Settle();
        QVERIFY(Offered(form.AddFile, form.AddFile_On));
        QCOMPARE(ListedNames(form.FLists.Mix), QStringList({"b.lbm"}));
        QVERIFY(form.MixingImage->isVisible());
    }

    void AReleaseOutsideThePictureStillBelongsToIt()
    {
        TWindowFixture fixture(SourceFiles);
        TVantrel_Form& form = fixture.Form();
        ClickRow(form.Current_ListView, 0);
        QTest::mousePress(form.AddAll, Qt::LeftButton);
        // The point lies 200 pixels left of the picture's own corner, well outside it, yet the
        // command must run and add all three files.
        QTest::mouseRelease(form.AddAll, Qt::LeftButton, {}, QPoint(-200, 150));
        Settle();
        QCOMPARE(form.FLists.Mix.Count(), std::size_t{3});
        // One release, one command: a later release elsewhere runs nothing.
        ClickRow(form.Mix_ListView, 0);
        // The click before this selected a row and brought up the Remove pair, so a Remove set off
        // by this release would leave two rows instead of three.
        QTest::mouseRelease(form.Top_Bar, Qt::LeftButton);
        Settle();
        QVERIFY(Offered(form.Remove, form.Remove_On));
        QCOMPARE(form.FLists.Mix.Count(), std::size_t{3});
    }

    void EachPairHasItsCommand()
    {
        TWindowFixture fixture(SourceFiles);
        TVantrel_Form& form = fixture.Form();
        ClickRow(form.Current_ListView, 0);
        QVERIFY(ClickPicture(form.AddAll));
        QCOMPARE(ListedNames(form.FLists.Mix), QStringList({"a.lbm", "b.lbm", "c.lbm"}));

        ClickRow(form.Mix_ListView, 0);
        // Control adds row 2 to the selected row 0, so Remove takes a.lbm and c.lbm and leaves
        // b.lbm.
        ClickRow(form.Mix_ListView, 2, Qt::ControlModifier);
        QTest::mousePress(form.Remove, Qt::LeftButton);
        QVERIFY(form.Remove_On->isVisible());
        QTest::mouseRelease(form.Remove, Qt::LeftButton);
        Settle();
        QCOMPARE(ListedNames(form.FLists.Mix), QStringList({"b.lbm"}));
        QVERIFY(Offered(form.Remove, form.Remove_On));

        QTest::mousePress(form.RemoveAll, Qt::LeftButton);
        QVERIFY(form.RemoveAll_On->isVisible());
        QVERIFY(!form.RemoveAll->isVisible());
        QTest::mouseRelease(form.RemoveAll, Qt::LeftButton);
        Settle();
        QVERIFY(form.FLists.Mix.Empty());
        QVERIFY(Offered(form.RemoveAll, form.RemoveAll_On));
        QVERIFY(!form.MixingImage->isVisible());
    }

    void TheLastListWorkedInDecidesWhichPairIsOffered()
    {
        TWindowFixture fixture(SourceFiles);
        TVantrel_Form& form = fixture.Form();
        // Both checks look at all eight pictures, so a lit look left showing from either pair
        // fails them as well as a wrong offer.
        const auto addOffered = [&] {
            return Offered(form.AddFile, form.AddFile_On) && Offered(form.AddAll, form.AddAll_On) &&
                   !form.Remove->isVisible() && !form.RemoveAll->isVisible() &&
                   !form.Remove_On->isVisible() && !form.RemoveAll_On->isVisible();
        };
        const auto removeOffered = [&] {
            return Offered(form.Remove, form.Remove_On) && Offered(form.RemoveAll, form.RemoveAll_On) &&
                   !form.AddFile->isVisible() && !form.AddAll->isVisible() && !form.AddFile_On->isVisible() &&
                   !form.AddAll_On->isVisible();
        };

        // A click that hits no row already counts as work in that list.
        ClickEmptyPart(form.Current_ListView);
        QVERIFY(addOffered());
        ClickEmptyPart(form.Mix_ListView);
        QVERIFY(removeOffered());
        ClickRow(form.Current_ListView, 0);
        QVERIFY(addOffered());
        QVERIFY(ClickPicture(form.AddAll));
        // Adding rows to the mix list is no work in it.
        QVERIFY(addOffered());

        // A selection change from the keyboard counts like a click.
        form.Mix_ListView->selectionModel()->setCurrentIndex(form.Mix_ListView->model()->index(0, 0),
                                                             QItemSelectionModel::NoUpdate);
        // NoUpdate made row 0 current without touching the selection, so this key moves on to row
        // 1 and makes the selection change being tested.
        QTest::keyClick(form.Mix_ListView, Qt::Key_Down);
        Settle();
        QVERIFY(IsSelected(form.FLists.Mix, 1));
        QVERIFY(removeOffered());
        QTest::keyClick(form.Current_ListView, Qt::Key_Down);
        Settle();
        QVERIFY(addOffered());
    }

    void MixingIsOfferedOnlyWhenTheToolIsReady()
    {
        TWindowFixture fixture(SourceFiles);
        TVantrel_Form& form = fixture.Form();
        // The tag field must already hold text here, since adding one file is enough to bring
        // Mixing out below.
        QVERIFY(!form.MixingImage->isVisible());
        ClickRow(form.Current_ListView, 0);
        QVERIFY(ClickPicture(form.AddFile));
        QVERIFY(form.MixingImage->isVisible());
        QVERIFY(!form.MixingImage_On->isVisible());

        form.Tag_Edit->setFocus();
        form.Tag_Edit->selectAll();
        QTest::keyClick(form.Tag_Edit, Qt::Key_Backspace);
        // FSizeGiven tells whether the field holds text: 0 once it is emptied, 1 again after a
        // single character. The mix list keeps its row throughout, so the field alone makes Mixing
        // go and come back.
        QCOMPARE(form.FSizeGiven, 0);
        QVERIFY(!form.MixingImage->isVisible());
        // Any text will do here; the run judges whether it is a number.
        QTest::keyClicks(form.Tag_Edit, "x");
        QCOMPARE(form.FSizeGiven, 1);
        QVERIFY(form.MixingImage->isVisible());

        ClickRow(form.Mix_ListView, 0);
        QVERIFY(ClickPicture(form.Remove));
        // The reverse case: the field still holds its text, and losing the last row is enough to
        // withdraw Mixing.
        QCOMPARE(form.FListFilled, 0);
        QVERIFY(!form.MixingImage->isVisible());
    }

    // The flag must follow the rows in the mix list, not the fact that AddAll ran: with no files
    // to add it stays 0.
    void AddAllFromAnEmptyFolderLeavesMixingAsTheMixListSays()
    {
        TWindowFixture fixture({});
        TVantrel_Form& form = fixture.Form();
        ClickEmptyPart(form.Current_ListView);
        QVERIFY(ClickPicture(form.AddAll));
        QCOMPARE(form.FListFilled, 0);
        QVERIFY(!form.MixingImage->isVisible());
    }
};

GLIMPAK_WINDOW_TEST(TPictureButtonsTest)
#include "PictureButtons_test.moc"
