// The source list following its folder: F5, opening the folder shown again,
// and the folder's own changes, told at most once a second.
#include "testsupport/ui/UiTestSupport.h"

#include "ui/DirectoryListBox.h"
#include "ui/FileListView.h"
#include "ui/FolderWatch.h"
#include "ui/Picture.h"

#include <QDir>
#include <QElapsedTimer>
#include <QTest>

namespace {

const TWindowFixture::TFiles TwoFiles = {{"a.lbm", Pattern(10, 1)}, {"b.lbm", Pattern(20, 2)}};

// The mix list filled from the source list, so that a refresh can be seen
// to leave it alone.
void FillMixList(TVantrel_Form& form)
{
    ClickRow(form.Current_ListView, 0);
    if (!ClickPicture(form.AddAll))
        qFatal("Add All is not offered");
    Settle();
}

} // namespace

class TSourceRefreshTest : public QObject {
    Q_OBJECT

private slots:
    void F5AndOpeningTheFolderAgainListItAfresh_data()
    {
        QTest::addColumn<bool>("byKey");
        QTest::newRow("F5") << true;
        QTest::newRow("the folder shown opened again") << false;
    }

    void F5AndOpeningTheFolderAgainListItAfresh()
    {
        QFETCH(bool, byKey);
        TWindowFixture fixture(TwoFiles);
        TVantrel_Form& form = fixture.Form();
        FillMixList(form);
        WriteFile(fixture.SourceFolder() + "/c.lbm", Pattern(30, 3));
        QVERIFY(QDir(fixture.SourceFolder()).mkdir("new"));

        if (byKey) {
            form.activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(&form));
            QTest::keyClick(form.Current_ListView, Qt::Key_F5);
        } else {
            OpenFolder(form.Current_DirectoryListBox, "src");
        }
        Settle();

        // At once, before the folder's own watch could have told of it.
        QCOMPARE(ShownNames(form.Current_ListView), QStringList({"a.lbm", "b.lbm", "c.lbm"}));
        QCOMPARE(ListedNames(form.FLists.Mix), QStringList({"a.lbm", "b.lbm"}));
        // Add All selected the whole list; the files still there stay selected.
        QCOMPARE(form.FLists.Current.SelectedPositions(), (std::vector<std::size_t>{0, 1}));
        if (!byKey) {
            WaitForSubfolders(form.Current_DirectoryListBox);
            QVERIFY(!form.Current_DirectoryListBox->findItems("new", Qt::MatchExactly).isEmpty());
        }
    }

    void TheSourceListFollowsItsFolderByItself()
    {
        TWindowFixture fixture(TwoFiles);
        TVantrel_Form& form = fixture.Form();
        FillMixList(form);
        WriteFile(fixture.SourceFolder() + "/c.lbm", Pattern(30, 3));
        QVERIFY(QFile::remove(fixture.SourceFolder() + "/a.lbm"));
        QTRY_COMPARE_WITH_TIMEOUT(ShownNames(form.Current_ListView), QStringList({"b.lbm", "c.lbm"}), 5000);
        QCOMPARE(ListedNames(form.FLists.Mix), QStringList({"a.lbm", "b.lbm"}));
        QCOMPARE(form.FLists.Current.SelectedPositions(), (std::vector<std::size_t>{0}));
    }

    // A burst of new files shorter than a second is told of once, when the
    // folder has gone quiet, not once at its start and again after it.
    void ABurstIsToldOfOnce()
    {
        TTempDir folder;
        TFolderWatch watch;
        QVERIFY(watch.Watch(folder.Path()));
        int told = 0;
        connect(&watch, &TFolderWatch::Changed, [&] { ++told; });
        QElapsedTimer writing;
        writing.start();
        for (int written = 0; writing.elapsed() < 300; ++written) {
            WriteFile(QString::fromStdString(folder / ("f" + std::to_string(written))), "x");
            QTest::qWait(2);
        }
        QTest::qWait(TFolderWatch::IntervalMs + 500);
        QCOMPARE(told, 1);
    }

    // Files written one after another for two seconds are told of about
    // once a second, the last of them too.
    void AFolderChangingWithoutPauseIsToldOfOnceASecond()
    {
        TTempDir folder;
        TFolderWatch watch;
        watch.Watch(folder.Path());
        QElapsedTimer writing;
        QList<qint64> told;
        connect(&watch, &TFolderWatch::Changed, [&] { told << writing.elapsed(); });
        writing.start();
        int written = 0;
        while (writing.elapsed() < 2000) {
            WriteFile(QString::fromStdString(folder / ("f" + std::to_string(written++))), "x");
            QTest::qWait(5);
        }
        const qint64 lastWrite = writing.elapsed();
        QTest::qWait(TFolderWatch::IntervalMs + 300);

        const QString seen = QString("told at %1 ms of %2 files written until %3 ms")
                                 .arg([&] {
                                     QStringList times;
                                     for (const qint64 t : told)
                                         times << QString::number(t);
                                     return times.join(", ");
                                 }())
                                 .arg(written)
                                 .arg(lastWrite);
        QVERIFY2(!told.isEmpty() && told.back() >= lastWrite,
                 qPrintable("the last changes were never told: " + seen));
        for (qsizetype i = 1; i < told.size(); ++i)
            QVERIFY2(told[i] - told[i - 1] >= TFolderWatch::IntervalMs - 50, qPrintable(seen));
    }
};

GLIMPAK_WINDOW_TEST(TSourceRefreshTest)
#include "SourceRefresh_test.moc"
