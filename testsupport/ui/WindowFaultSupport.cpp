/*
 * Takes a run that is meant to fail through the real window and checks what it leaves behind.
 * RunFailureCase prepares the form, lets the case's hooks disturb the folders before and during
 * the run, and then compares the error box, the windows, the output folder and the sources with
 * what is expected. TBoxWatch looks at the windows while a box is up, NotAtRestAfterFailure once
 * it has gone. Open files are found through /proc, so this needs Linux.
 */
#include "testsupport/ui/WindowFaultSupport.h"

#include "ui/DirectoryListBox.h"
#include "ui/FileListView.h"
#include "ui/Picture.h"

#include <QApplication>
#include <QDir>
#include <QTest>

#include <dirent.h>
#include <fcntl.h>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

namespace {

struct TDirCloser {
    void operator()(DIR* dir) const { closedir(dir); }
};

QString Target(const std::string& link)
{
    char target[4096];
    const ssize_t length = readlink(link.c_str(), target, sizeof target);
    // readlink adds no terminating zero, hence the explicit length. Entries that are no links,
    // such as "." and "..", give an empty string, which matches no folder.
    return length < 0 ? QString() : QString::fromUtf8(target, length);
}

} // namespace

TModeScope::TModeScope(const QString& path, unsigned mode, unsigned modeAfter)
    : FPath(QFile::encodeName(path).toStdString()), FModeAfter(modeAfter)
{
    if (chmod(FPath.c_str(), mode) != 0)
        qFatal("cannot change the mode of %s", FPath.c_str());
}

TModeScope::~TModeScope()
{
    // Sets the mode the caller named, not the one found at the start, which is never read.
    chmod(FPath.c_str(), FModeAfter);
}

bool HoldsFileOpenIn(const QString& folder)
{
    // The slash keeps "/tmp/x/out2" from counting as inside "/tmp/x/out".
    const QString prefix = folder + "/";
    const std::unique_ptr<DIR, TDirCloser> descriptors(opendir("/proc/self/fd"));
    if (!descriptors)
        qFatal("cannot list /proc/self/fd");
    while (const dirent* fd = readdir(descriptors.get()))
        if (Target(std::string("/proc/self/fd/") + fd->d_name).startsWith(prefix))
            return true;
    return false;
}

TBoxWatch::TBoxWatch(TWindowFixture& fixture)
{
    // Replaces any earlier WhileShown callback. It refers to this object and the fixture, so both
    // must live as long as boxes can appear.
    TestDialogs().WhileShown([this, &fixture](const TRecordingDialogs::TShown& box) {
        if (!fixture.Form().isEnabled())
            Problems << "main window disabled under \"" + box.Message + "\"";
        if (fixture.Progress().isVisible())
            Problems << "progress window up under \"" + box.Message + "\"";
        if (QApplication::overrideCursor() != nullptr)
            Problems << "hourglass under \"" + box.Message + "\"";
    });
}

// Gathers each deviation instead of stopping at the first; an empty list means all is at rest.
QStringList NotAtRestAfterFailure(TWindowFixture& fixture, std::size_t mixRows)
{
    TVantrel_Form& form = fixture.Form();
    QStringList problems;
    if (!form.isEnabled())
        problems << "main window disabled";
    if (fixture.Progress().isVisible())
        problems << "progress window up";
    if (QApplication::overrideCursor() != nullptr)
        problems << "hourglass";
    if (HoldsFileOpenIn(fixture.OutputFolder()))
        problems << "an output file left open";
    if (form.FLists.Mix.Count() != mixRows)
        problems << QString("mix list holds %1 rows").arg(form.FLists.Mix.Count());
    if (form.FListFilled != 1)
        problems << "FListFilled cleared";
    if (!form.MixingImage->isVisible() || form.MixingImage_On->isVisible())
        problems << "Mixing not offered as before";
    return problems;
}

TWindowFixture::TFiles ThreeSources()
{
    return {{"a.lbm", SourceBytes('a')}, {"b.lbm", SourceBytes('b')}, {"c.lbm", SourceBytes('c')}};
}

QByteArray SourceBytes(char name)
{
    // Sizes and seeds both differ, so mixed-up contents show. Any letter other than a or b gets
    // the bytes of c.
    switch (name) {
    case 'a':
        return Pattern(600, 1);
    case 'b':
        return Pattern(500, 2);
    default:
        return Pattern(300, 3);
    }
}

void RunFailureCase(const TFailureCase& failure)
{
    TWindowFixture fixture(ThreeSources());
    TVantrel_Form& form = fixture.Form();
    PrepareRun(fixture, failure.Size);
    if (QTest::currentTestFailed())
        return;
    AgeAll(fixture.SourceFolder());
    // The base for the last check below: taken after AgeAll, so that its effect is not blamed on
    // the run, and before Spoil.
    const TListing sources = Listing(fixture.SourceFolder(), true);
    if (failure.Spoil)
        failure.Spoil(fixture);
    // The hook must run once, even if the progress window is shown again later.
    bool firstShow = true;
    const TShowWatch progressShown(fixture.Progress(), [&] {
        if (firstShow && failure.AtFirstFile)
            failure.AtFirstFile(fixture);
        firstShow = false;
    });
    const TBoxWatch boxes(fixture);

    // The run takes place inside this call. Its result is checked only after Mend, because a
    // failed QVERIFY returns at once and would leave the folders unmended.
    const bool clicked = ClickPicture(form.MixingImage);
    if (failure.Mend)
        failure.Mend(fixture);
    QVERIFY(clicked);

    // Boxes shown during PrepareRun count here too, though TBoxWatch did not see them.
    QCOMPARE(TestDialogs().Shown.size(), 1);
    const TRecordingDialogs::TShown& shown = TestDialogs().Shown[0];
    QCOMPARE(shown.Kind, TRecordingDialogs::TKind::Error);
    QCOMPARE(shown.Caption, QString("GLIMPAK"));
    QCOMPARE(shown.Message, QString(failure.Message).replace("%1", fixture.Root()));
    QCOMPARE(boxes.Problems.join("; "), QString());
    QCOMPARE(NotAtRestAfterFailure(fixture, 3).join("; "), QString());
    QCOMPARE(Lines(Listing(fixture.OutputFolder())), Lines(failure.Output));
    QCOMPARE(Touched(sources, Listing(fixture.SourceFolder(), true)), std::vector<std::string>());
}
