// The window meeting permission faults as an ordinary user meets them. Root
// ignores permission bits, so this program runs as an unprivileged user (see
// core/RunUnprivileged.sh) and fails as root rather than pass without testing
// anything.
#include "testsupport/ui/WindowFaultSupport.h"

#include "ui/DirectoryListBox.h"
#include "ui/FileListView.h"

#include <QApplication>
#include <QDir>
#include <QTest>

#include <cstdlib>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace {

using TAction = std::function<void(TWindowFixture&)>;

// The path is taken relative to the fixture's root, so one helper serves both source and output.
// It acts only when called with a fixture, and a mode that cannot be set ends the program.
TAction Chmod(const QString& relative, unsigned mode)
{
    return [relative, mode](TWindowFixture& fixture) {
        if (chmod(QFile::encodeName(fixture.Root() + "/" + relative).constData(), mode) != 0)
            qFatal("cannot change the mode of %s", qPrintable(relative));
    };
}

// The file is written first and made read-only afterwards; the other way round, an ordinary user
// could not write it.
TAction ReadOnlyOld(const QString& relative, const QByteArray& bytes)
{
    return [relative, bytes](TWindowFixture& fixture) {
        WriteFile(fixture.Root() + "/" + relative, bytes);
        Chmod(relative, 0444)(fixture);
    };
}

// Mend restores the mode where Spoil changed that of a source or a folder. The read-only output
// files go without it, since deleting a file depends on the permissions of its folder, not on its
// own. Their old bytes must survive the failed run.
const std::vector<std::pair<const char*, TFailureCase>>& Failures()
{
    static const std::vector<std::pair<const char*, TFailureCase>> failures = {
        {"source file unreadable",
         {.Spoil = Chmod("src/b.lbm", 0),
          .Mend = Chmod("src/b.lbm", 0644),
          .Message = "Cannot open file %1/src/b.lbm.",
          .Output = {{"MixImage_1.dat", FileEntry(SourceBytes('a'))}}}},
        {"output folder not writable",
         {.Spoil = Chmod("out", 0555),
          .Mend = Chmod("out", 0755),
          .Message = "Cannot create file %1/out/MixImage_1.dat.",
          .Output = {}}},
        // A file that cannot be opened for update is not asked about.
        {"chunk file read-only",
         {.Spoil = ReadOnlyOld("out/MixImage_1.dat", "old chunk"),
          .Message = "Cannot create file %1/out/MixImage_1.dat.",
          .Output = {{"MixImage_1.dat", FileEntry("old chunk")}}}},
        {"text file read-only",
         {.Spoil = ReadOnlyOld("out/MixImageText.txt", "old text"),
          .Message = "Cannot create file %1/out/MixImageText.txt.",
          .Output = {{"MixImageText.txt", FileEntry("old text")}}}},
    };
    return failures;
}

// The user this runs as inherits no environment (the wrapper starts it with
// a bare one): the window gets the display-less platform, and Qt and the font
// cache a private home and run-time folder.
std::string PrivateEnvironment()
{
    const char* temp = std::getenv("TMPDIR");
    std::string place = std::string(temp != nullptr ? temp : "/tmp") + "/glimpak-ui-user-XXXXXX";
    // mkdtemp replaces the six X characters inside the string itself, so from here on it holds the
    // real folder name.
    if (mkdtemp(place.data()) == nullptr)
        qFatal("cannot create a private folder");
    // The last argument 0 keeps a value that is already set, so a caller can still choose another
    // platform or home.
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    setenv("XDG_RUNTIME_DIR", place.c_str(), 0);
    setenv("HOME", place.c_str(), 0);
    return place;
}

} // namespace

class TWindowPermissionTest : public QObject {
    Q_OBJECT

private slots:
    // Qt Test runs this before the other slots and skips them all if it fails. The effective user
    // is the one asked for, as file access is judged by it.
    void initTestCase() { QVERIFY2(geteuid() != 0, "permission cases must run as an ordinary user"); }

    void AFailedRunSaysWhyAndLeavesTheWindowsAtRest_data()
    {
        QTest::addColumn<int>("index");
        for (std::size_t i = 0; i < Failures().size(); ++i)
            QTest::newRow(Failures()[i].first) << static_cast<int>(i);
    }

    void AFailedRunSaysWhyAndLeavesTheWindowsAtRest()
    {
        QFETCH(int, index);
        RunFailureCase(Failures()[static_cast<std::size_t>(index)].second);
    }

    void AFolderThatCannotBeListedShowsNoFilesAndNoMessage_data()
    {
        QTest::addColumn<unsigned>("mode");
        // Mode 0300 grants writing and entering but not reading, so the folder can be entered
        // while its names stay hidden.
        QTest::newRow("entered but not listed") << 0300u;
        QTest::newRow("not even entered") << 0u;
    }

    void AFolderThatCannotBeListedShowsNoFilesAndNoMessage()
    {
        QFETCH(unsigned, mode);
        TWindowFixture fixture({{"a.lbm", Pattern(10, 1)}, {"locked/b.lbm", Pattern(10, 2)}});
        TVantrel_Form& form = fixture.Form();
        // Made before the lock, while it is still possible. Were the folder readable, "inner"
        // would appear below "locked" and the check on the last entry would fail.
        QVERIFY(QDir(fixture.SourceFolder()).mkpath("locked/inner"));
        // Declared after the fixture and so destroyed before it, also when a failed check returns
        // early.
        const TModeScope locked(fixture.SourceFolder() + "/locked", mode, 0755);

        OpenFolder(form.Current_DirectoryListBox, "locked");

        QCOMPARE(form.Current_DirectoryListBox->Directory(),
                 QFile::encodeName(fixture.SourceFolder() + "/locked").toStdString());
        // The folder is the last entry: no subfolders under it.
        const TDirectoryListBox& list = *form.Current_DirectoryListBox;
        WaitForSubfolders(&list);
        QCOMPARE(list.item(list.count() - 1)->text(), QString("locked"));
        QCOMPARE(list.currentRow(), list.count() - 1);
        QVERIFY(form.FLists.Current.Empty());
        QCOMPARE(ShownNames(form.Current_ListView), QStringList());
        QCOMPARE(TestDialogs().Shown.size(), 0);
        QVERIFY(QApplication::overrideCursor() == nullptr);
    }
};

// The environment has to be ready before RunWindowTest, because Qt picks its platform when the
// application object is created. The private folder is removed once the tests have returned.
int main(int argc, char** argv)
{
    const std::string place = PrivateEnvironment();
    const int status = RunWindowTest(argc, argv, [](int count, char** arguments) {
        TWindowPermissionTest test;
        return QTest::qExec(&test, count, arguments);
    });
    std::error_code ignored;
    // With an error code given, a failed removal does not throw, and the test status is returned
    // unchanged.
    std::filesystem::remove_all(place, ignored);
    return status;
}

#include "WindowPermission_test.moc"
