#include "WindowFaultSupport.h"

#include "DirectoryListBox.h"
#include "FileListView.h"
#include "Picture.h"

#include <QApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QInputMethodEvent>
#include <QLineEdit>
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

QByteArray ReadWhole(const std::string& path)
{
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return "(unreadable)";
    QByteArray bytes;
    char block[65536];
    ssize_t got = 0;
    while ((got = read(fd, block, sizeof block)) > 0)
        bytes.append(block, got);
    close(fd);
    return bytes;
}

QString Target(const std::string& link)
{
    char target[4096];
    const ssize_t length = readlink(link.c_str(), target, sizeof target);
    return length < 0 ? QString() : QString::fromUtf8(target, length);
}

QString Entry(const std::string& path, bool withTimes)
{
    struct stat info {};
    if (lstat(path.c_str(), &info) != 0)
        return "gone";
    if (S_ISDIR(info.st_mode))
        return "folder";
    if (S_ISLNK(info.st_mode))
        return "link to " + Target(path);
    QString entry = FileEntry(ReadWhole(path));
    if (withTimes)
        entry += QString(", modified %1.%2")
                     .arg(info.st_mtim.tv_sec)
                     .arg(info.st_mtim.tv_nsec, 9, 10, QChar('0'));
    return entry;
}

// A name shown so that every byte can be told apart.
QString Escaped(const std::string& name)
{
    QString shown;
    for (const unsigned char c : name)
        shown += c >= 0x20 && c < 0x7F ? QString(QChar(c)) : QString("\\x%1").arg(c, 2, 16, QChar('0'));
    return shown;
}

QString Describe(const TListing::value_type& entry)
{
    return Escaped(entry.first) + ": " + entry.second;
}

} // namespace

const TListing NoFolder = {{"", "no folder"}};

TListing Listing(const QString& folder, bool withTimes)
{
    const std::string path = QFile::encodeName(folder).toStdString();
    const std::unique_ptr<DIR, TDirCloser> dir(opendir(path.c_str()));
    if (!dir)
        return NoFolder;
    TListing listing;
    while (const dirent* entry = readdir(dir.get())) {
        const std::string name = entry->d_name;
        if (name != "." && name != "..")
            listing[name] = Entry(path + "/" + name, withTimes);
    }
    return listing;
}

QString FileEntry(const QByteArray& bytes)
{
    const QByteArray sum = QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex();
    return QString("file of %1 bytes, sha256 %2").arg(bytes.size()).arg(QString::fromLatin1(sum));
}

QStringList Lines(const TListing& listing)
{
    QStringList lines;
    for (const auto& entry : listing)
        lines << Describe(entry);
    return lines;
}

QStringList Touched(const TListing& before, const TListing& after)
{
    QStringList touched;
    for (const auto& entry : after) {
        const auto was = before.find(entry.first);
        if (was == before.end() || was->second != entry.second)
            touched << Describe(entry);
    }
    return touched;
}

void WriteBytes(const std::string& path, const QByteArray& bytes)
{
    const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0 || write(fd, bytes.constData(), static_cast<std::size_t>(bytes.size())) != bytes.size())
        qFatal("cannot write %s", path.c_str());
    close(fd);
}

void AgeFiles(const QString& folder)
{
    const timespec stamp[2] = {{1000000000, 0}, {1000000000, 0}};
    for (const auto& [name, entry] : Listing(folder)) {
        const std::string path = QFile::encodeName(folder).toStdString() + "/" + name;
        if (entry.startsWith("file") && utimensat(AT_FDCWD, path.c_str(), stamp, AT_SYMLINK_NOFOLLOW) != 0)
            qFatal("cannot date %s back", path.c_str());
    }
}

TModeScope::TModeScope(const QString& path, unsigned mode, unsigned modeAfter)
    : FPath(QFile::encodeName(path).toStdString()), FModeAfter(modeAfter)
{
    if (chmod(FPath.c_str(), mode) != 0)
        qFatal("cannot change the mode of %s", FPath.c_str());
}

TModeScope::~TModeScope()
{
    chmod(FPath.c_str(), FModeAfter);
}

void TypeSize(TVantrel_Form& form, const QString& text)
{
    form.Tag_Edit->selectAll();
    for (const QChar c : text) {
        if (c.unicode() < 0x80) {
            QTest::keyClick(form.Tag_Edit, c.toLatin1());
            continue;
        }
        // Beyond ASCII there is no key: such text comes from an input method.
        QInputMethodEvent composed;
        composed.setCommitString(QString(c));
        QApplication::sendEvent(form.Tag_Edit, &composed);
    }
    QCOMPARE(form.Tag_Edit->text(), text);
}

void PrepareRun(TWindowFixture& fixture, const QString& size)
{
    TVantrel_Form& form = fixture.Form();
    OpenFolder(form.Mix_DirectoryListBox, QDir(fixture.Root()).dirName());
    OpenFolder(form.Mix_DirectoryListBox, "out");
    QCOMPARE(form.Mix_DirectoryListBox->Directory(), QFile::encodeName(fixture.OutputFolder()).toStdString());
    ClickEmptyPart(form.Current_ListView);
    QVERIFY(ClickPicture(form.AddAll));
    QCOMPARE(form.FLists.Mix.Count(), form.FLists.Current.Count());
    TypeSize(form, size);
    QVERIFY(form.MixingImage->isVisible());
}

bool HoldsFileOpenIn(const QString& folder)
{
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
    TestDialogs().WhileShown([this, &fixture](const TRecordingDialogs::TShown& box) {
        if (!fixture.Form().isEnabled())
            Problems << "main window disabled under \"" + box.Message + "\"";
        if (fixture.Progress().isVisible())
            Problems << "progress window up under \"" + box.Message + "\"";
        if (QApplication::overrideCursor() != nullptr)
            Problems << "hourglass under \"" + box.Message + "\"";
    });
}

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

TShowWatch::TShowWatch(QWidget& window, std::function<void()> shown) : FShown(std::move(shown))
{
    window.installEventFilter(this);
}

bool TShowWatch::eventFilter(QObject*, QEvent* event)
{
    if (event->type() == QEvent::Show)
        FShown();
    return false;
}

TWindowFixture::TFiles ThreeSources()
{
    return {{"a.lbm", SourceBytes('a')}, {"b.lbm", SourceBytes('b')}, {"c.lbm", SourceBytes('c')}};
}

QByteArray SourceBytes(char name)
{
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
    AgeFiles(fixture.SourceFolder());
    const TListing sources = Listing(fixture.SourceFolder(), true);
    if (failure.Spoil)
        failure.Spoil(fixture);
    bool firstShow = true;
    const TShowWatch progressShown(fixture.Progress(), [&] {
        if (firstShow && failure.AtFirstFile)
            failure.AtFirstFile(fixture);
        firstShow = false;
    });
    const TBoxWatch boxes(fixture);

    const bool clicked = ClickPicture(form.MixingImage);
    if (failure.Mend)
        failure.Mend(fixture);
    QVERIFY(clicked);

    QCOMPARE(TestDialogs().Shown.size(), 1);
    const TRecordingDialogs::TShown& shown = TestDialogs().Shown[0];
    QCOMPARE(shown.Kind, TRecordingDialogs::TKind::Error);
    QCOMPARE(shown.Caption, QString("GLIMPAK"));
    QCOMPARE(shown.Message, QString(failure.Message).replace("%1", fixture.Root()));
    QCOMPARE(boxes.Problems.join("; "), QString());
    QCOMPARE(NotAtRestAfterFailure(fixture, 3).join("; "), QString());
    QCOMPARE(Lines(Listing(fixture.OutputFolder())), Lines(failure.Output));
    QCOMPARE(Touched(sources, Listing(fixture.SourceFolder(), true)).join("; "), QString());
}
