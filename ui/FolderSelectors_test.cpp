// The folder lists and drive selectors that stand in for the Windows ones.
#include "testsupport/ui/UiTestSupport.h"

#include "ui/DirectoryListBox.h"
#include "ui/DriveComboBox.h"
#include "ui/ItemDelegate.h"
#include "ui/Volumes.h"

#include <QSignalSpy>
#include <QTest>

namespace {

// One row of a list as the tests compare it. The defaulted equality lets QCOMPARE check whole
// lists at once, order included.
struct TItem {
    QString Text;
    int Depth;
    friend bool operator==(const TItem&, const TItem&) = default;
};

// Reads back what a list holds now, top to bottom. A row without a depth reads as 0, since an
// invalid QVariant converts to 0.
QList<TItem> Items(const TDirectoryListBox& list)
{
    QList<TItem> items;
    for (int row = 0; row < list.count(); ++row)
        items.append({list.item(row)->text(), list.item(row)->data(TItemDelegate::DepthRole).toInt()});
    return items;
}

// The rows expected for the way down to a folder: "/" at depth 0, then each part one deeper than
// the last. "/tmp/x/work" gives / 0, tmp 1, x 2, work 3. Skipping empty parts drops the empty
// piece before the leading slash.
QList<TItem> Chain(const QString& folder)
{
    QList<TItem> chain{{"/", 0}};
    for (const QString& part : folder.split('/', Qt::SkipEmptyParts))
        chain.append({part, static_cast<int>(chain.size())});
    return chain;
}

// Found by argument-dependent lookup when a comparison fails, so that the report reads like
// "Maps@4" instead of naming no values. The caller frees the returned array.
char* toString(const TItem& item)
{
    return QTest::toString(item.Text + "@" + QString::number(item.Depth));
}

} // namespace

class TFolderSelectorsTest : public QObject {
    Q_OBJECT

private slots:
    void AFolderListShowsTheWayDownAndTheSubfolders()
    {
        QTemporaryDir root;
        // Of these four entries only Maps and sprites may be listed: "deep" lies a level too far
        // down, .git is hidden and title.lbm is a file.
        QDir(root.path()).mkpath("work/sprites");
        QDir(root.path()).mkpath("work/Maps/deep");
        QDir(root.path()).mkpath("work/.git");
        WriteFile(root.path() + "/work/title.lbm", "x");
        TDirectoryListBox list("list", {0, 0, 219, 183}, QIcon(), nullptr);
        QSignalSpy changes(&list, &TDirectoryListBox::Change);

        // The trailing slash has to go: the folder is reported without it.
        list.SetDirectory((root.path() + "/work/").toStdString());
        QCOMPARE(list.Directory(), (root.path() + "/work").toStdString());
        WaitForSubfolders(&list);
        QList<TItem> expected = Chain(root.path() + "/work");
        // Taken before the subfolders are appended, so it is both their depth and one more than
        // the row of "work". With a chain of four rows, the subfolders have depth 4 and the
        // current row is 3.
        const int depth = static_cast<int>(expected.size());
        expected.append({"Maps", depth});
        expected.append({"sprites", depth});
        QCOMPARE(Items(list), expected);
        QCOMPARE(list.currentRow(), depth - 1);
        // Counted after the subfolders have come in: their arrival is not a change of folder and
        // must not be signalled as one.
        QCOMPARE(changes.size(), 1);

        // Setting the folder already shown, here without the slash, signals nothing.
        list.SetDirectory((root.path() + "/work").toStdString());
        QCOMPARE(changes.size(), 1);
    }

    void DoubleClickOrEnterOpensAFolder()
    {
        QTemporaryDir root;
        QDir(root.path()).mkpath("a/b");
        TDirectoryListBox list("list", {0, 0, 219, 183}, QIcon(), nullptr);
        list.show();
        QVERIFY(QTest::qWaitForWindowExposed(&list));
        list.SetDirectory(root.path().toStdString());
        // Attached after the first SetDirectory, so only the three moves made by the user are
        // counted.
        QSignalSpy changes(&list, &TDirectoryListBox::Change);

        OpenFolder(&list, "a");
        QCOMPARE(list.Directory(), (root.path() + "/a").toStdString());
        QCOMPARE(changes.size(), 1);

        // The row "b" exists only once the subfolders have been read; without the wait, front()
        // could be called on an empty result.
        WaitForSubfolders(&list);
        list.setCurrentItem(list.findItems("b", Qt::MatchExactly).front());
        QTest::keyClick(&list, Qt::Key_Return);
        QCOMPARE(list.Directory(), (root.path() + "/a/b").toStdString());
        // Row 0 is "/", so the keypad's Enter goes from the deepest folder straight to the top.
        list.setCurrentRow(0);
        QTest::keyClick(&list, Qt::Key_Enter);
        QCOMPARE(list.Directory(), std::string("/"));
        QCOMPARE(changes.size(), 3);
    }

    // The subfolders come from a worker: a reading that ends after the list
    // moved on shows nothing, and two lists on one folder are both served.
    void OnlyTheCurrentFoldersSubfoldersAreShown()
    {
        QTemporaryDir root;
        QDir(root.path()).mkpath("first/old");
        QDir(root.path()).mkpath("second/new");
        TDirectoryListBox list("list", {0, 0, 219, 183}, QIcon(), nullptr);
        TDirectoryListBox twin("twin", {0, 0, 219, 183}, QIcon(), nullptr);
        list.SetDirectory((root.path() + "/first").toStdString());
        // Moves on without waiting for the first folder, so that its reading may still be under
        // way.
        list.SetDirectory((root.path() + "/second").toStdString());
        twin.SetDirectory((root.path() + "/second").toStdString());
        // SetDirectory returns before the subfolders are listed, which is why the tests wait
        // before they look at the rows.
        QVERIFY(!list.SubfoldersShown());
        WaitForSubfolders(&list);
        WaitForSubfolders(&twin);
        // The row "old" would show up here if the first folder's reading were taken for the
        // second's.
        QList<TItem> expected = Chain(root.path() + "/second");
        expected.append({"new", static_cast<int>(expected.size())});
        QCOMPARE(Items(list), expected);
        QCOMPARE(Items(twin), expected);
        // The first folder's reading, ended by now, left nothing behind.
        QCoreApplication::processEvents();
        QCOMPARE(Items(list), expected);
    }

    // A reading that finds nothing must still count as ended, or the wait would not finish. The
    // way down is shown even though its last folder does not exist.
    void AFolderThatCannotBeReadShowsNoSubfolders()
    {
        QTemporaryDir root;
        TDirectoryListBox list("list", {0, 0, 219, 183}, QIcon(), nullptr);
        list.SetDirectory((root.path() + "/gone").toStdString());
        WaitForSubfolders(&list);
        QCOMPARE(Items(list), Chain(root.path() + "/gone"));
    }

    // Each row is a mount as the system would report it; "folder" tells whether the mount point is
    // a directory. Between them, the refused rows fail on the type, on the path or on not being a
    // folder.
    void OnlyVolumesAUserWouldRecogniseAreOffered_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("mountPoint");
        QTest::addColumn<bool>("folder");
        QTest::addColumn<bool>("offered");
        QTest::newRow("disk") << "ext4"
                              << "/home" << true << true;
        QTest::newRow("stick") << "vfat"
                               << "/media/user/STICK" << true << true;
        QTest::newRow("network share") << "nfs4"
                                       << "/mnt/share" << true << true;
        QTest::newRow("kernel processes") << "proc"
                                          << "/proc" << true << false;
        QTest::newRow("control groups") << "cgroup2"
                                        << "/sys/fs/cgroup" << true << false;
        QTest::newRow("memory scratch") << "tmpfs"
                                        << "/dev/shm" << true << false;
        // The type is that of an ordinary disk, so only the path under /run can rule this one out.
        QTest::newRow("run-time folder") << "ext4"
                                         << "/run/credentials" << true << false;
        // Type and path both pass here, as a single file can be mounted too; only the folder flag
        // refuses it.
        QTest::newRow("bind-mounted file") << "ext4"
                                           << "/etc/hosts" << false << false;
        // "/system" begins with the letters of "/sys" but does not lie under it, so paths have to
        // be compared by whole parts.
        QTest::newRow("a name that only starts like one") << "ext4"
                                                          << "/system" << true << true;
    }

    void OnlyVolumesAUserWouldRecogniseAreOffered()
    {
        QFETCH(QString, type);
        QFETCH(QString, mountPoint);
        QFETCH(bool, folder);
        QFETCH(bool, offered);
        QCOMPARE(IsRecognisableVolume(type, mountPoint, folder), offered);
    }

    void TheVolumeHoldingAFolderIsTheDeepestMountPoint()
    {
        // "/media/a" is a textual prefix of "/media/ab", so a plain prefix test would mix up the
        // two. "/media/abc" lies under neither and falls back to "/", index 0.
        const std::vector<TVolume> volumes = {{"/", "root"}, {"/media/a", "A"}, {"/media/ab", "AB"}};
        QCOMPARE(VolumeHolding(volumes, "/home/user"), std::size_t{0});
        QCOMPARE(VolumeHolding(volumes, "/media/a"), std::size_t{1});
        QCOMPARE(VolumeHolding(volumes, "/media/a/x"), std::size_t{1});
        QCOMPARE(VolumeHolding(volumes, "/media/ab/x"), std::size_t{2});
        QCOMPARE(VolumeHolding(volumes, "/media/abc"), std::size_t{0});
    }

    void TheDriveSelectorStartsOnTheWorkingFoldersVolume()
    {
        // These are the real volumes of the machine running the test, so the expected values are
        // worked out from them and not written down.
        const std::vector<TVolume> volumes = RecognisableVolumes();
        QCOMPARE(volumes.front().MountPoint, std::string("/"));
        TDriveComboBox drives("drives", {0, 0, 193, 23}, nullptr);
        QCOMPARE(drives.count(), static_cast<int>(volumes.size()));
        QVERIFY(drives.itemText(0).startsWith("/"));
        QCOMPARE(drives.Drive(),
                 volumes[VolumeHolding(volumes, QDir::currentPath().toStdString())].MountPoint);

        QSignalSpy changes(&drives, &TDriveComboBox::Change);
        // Choosing the volume already selected is no change.
        drives.SetDriveOf(QDir::currentPath().toStdString());
        QCOMPARE(changes.size(), 0);
        // A machine may have only "/" to offer, and then there is no other drive to switch to.
        // Otherwise index 0 goes to 1 and any other index to 0, so the choice really changes.
        if (drives.count() > 1) {
            drives.setCurrentIndex(drives.currentIndex() == 0 ? 1 : 0);
            QCOMPARE(changes.size(), 1);
        }
    }
};

GLIMPAK_WINDOW_TEST(TFolderSelectorsTest)
#include "FolderSelectors_test.moc"
