// The window under bad input and I/O faults met for real: each failure is
// told in the standard error box with its exact text and leaves the windows
// at rest, nothing is written that should not be, and no source is touched.
// The permission faults are in WindowPermission_test.
#include "testsupport/ui/WindowFaultSupport.h"

#include "ui/ChunkSizeCheck.h"

#include "ui/DirectoryListBox.h"
#include "ui/FileListView.h"
#include "core/LoaderText.h"
#include "ui/Picture.h"
#include "ui/RowListModel.h"
#include "testsupport/LoaderCuts.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QTest>

#include <unistd.h>
#include <utility>
#include <vector>

namespace {

using TKind = TRecordingDialogs::TKind;

// Returns an action rather than acting at once, so that a table built before any fixture exists
// can hold it. A fault that cannot be set up ends the program through qFatal, since the case would
// otherwise test an ordinary run.
std::function<void(TWindowFixture&)> Remove(const QString& relative)
{
    return [relative](TWindowFixture& fixture) {
        const QString path = fixture.Root() + "/" + relative;
        if (!(QFileInfo(path).isDir() ? QDir(path).removeRecursively() : QFile::remove(path)))
            qFatal("cannot remove %s", qPrintable(path));
    };
}

std::function<void(TWindowFixture&)> MakeFolder(const QString& relative)
{
    return [relative](TWindowFixture& fixture) {
        if (!QDir(fixture.Root()).mkdir(relative))
            qFatal("cannot make %s", qPrintable(relative));
    };
}

// On Linux /dev/full can be opened, but each write to it fails for want of space. This puts a link
// to it under the name of an output file; the expected listing then shows the link itself still in
// place.
std::function<void(TWindowFixture&)> LinkToFullDisk(const QString& relative)
{
    return [relative](TWindowFixture& fixture) {
        if (symlink("/dev/full", QFile::encodeName(fixture.Root() + "/" + relative).constData()) != 0)
            qFatal("cannot link %s", qPrintable(relative));
    };
}

// What a run that stopped at its first file leaves: the first chunk, empty,
// and no loader text.
const TListing OnlyAnEmptyChunk = {{"MixImage_1.dat", FileEntry({})}};

// A size that is no number is refused before the run writes anything.
TFailureCase NotANumber(const QString& size)
{
    // An empty Output means that nothing at all may be in the output folder. The message quotes
    // the size exactly as typed, blanks included, so "50 " must come back with its trailing blank.
    return {.Size = size, .Message = "'" + size + "' is not a valid integer value.", .Output = {}};
}

// The cases of a failing run, each with its fault, the exact message and what remains in the
// output folder. Files finished before the fault stay: when b.lbm is gone, chunk 1 still holds the
// bytes of a.lbm, but there is no loader text. With size 1, a.lbm fills chunk 1 alone, which is
// why a link at chunk 2 is met only after the first chunk is written.
const std::vector<std::pair<const char*, TFailureCase>>& Failures()
{
    // Built at the first call and kept, so the data function and the test see the same rows in the
    // same order, and an index from one is valid in the other.
    static const std::vector<std::pair<const char*, TFailureCase>> failures = {
        {"source file vanished since the scan",
         {.Spoil = Remove("src/b.lbm"),
          .Message = "Cannot open file %1/src/b.lbm.",
          .Output = {{"MixImage_1.dat", FileEntry(SourceBytes('a'))}}}},
        {"output folder removed after it was chosen",
         {.Spoil = Remove("out"),
          .Message = "Cannot create file %1/out/MixImage_1.dat.",
          .Output = NoFolder}},
        {"a folder where the chunk file goes",
         {.Spoil = MakeFolder("out/MixImage_1.dat"),
          .Message = "Cannot create file %1/out/MixImage_1.dat.",
          .Output = {{"MixImage_1.dat", "folder"}}}},
        {"a folder where the text file goes",
         {.Spoil = MakeFolder("out/MixImageText.txt"),
          .Message = "Cannot create file %1/out/MixImageText.txt.",
          .Output = {{"MixImageText.txt", "folder"}}}},
        {"a link where chunk 2 goes",
         {.Size = "1",
          .Spoil = LinkToFullDisk("out/MixImage_2.dat"),
          .Message = "Cannot create file %1/out/MixImage_2.dat.",
          .Output = {{"MixImage_1.dat", FileEntry(SourceBytes('a'))}, {"MixImage_2.dat", "link:/dev/full"}}}},
        {"output folder removed during the run",
         {.AtFirstFile = Remove("out"),
          .Message = "Cannot write file %1/out/MixImage_1.dat.",
          .Output = NoFolder}},
        {"size with a letter O for a zero", NotANumber("5O")},
        {"size with a trailing blank", NotANumber("50 ")},
        {"size of blanks only", NotANumber("   ")},
        {"size in full-width digits", NotANumber("５０")},
        {"size one beyond the 32-bit range", NotANumber("2147483648")},
        {"size with a sign before the hexadecimal prefix", NotANumber("-$10")},
    };
    return failures;
}

// Reads the texts from the model and not from the painted view, so rows scrolled out of sight
// count too.
QStringList ShownColumn(const TFileListView* view, int column)
{
    QStringList texts;
    for (int row = 0; row < view->model()->rowCount(); ++row)
        texts << view->model()->index(row, column).data().toString();
    return texts;
}

// Decodes the way Qt decodes file names, which makes the result comparable with the names shown
// even when the bytes are not valid text.
QString Decoded(const std::string& name)
{
    return QFile::decodeName(QByteArray::fromStdString(name));
}

// Chunk files are numbered from 1, so a caller looping from 0 has to add one.
QByteArray Chunk(TWindowFixture& fixture, int number)
{
    return ReadFile(fixture.OutputFolder() + QString("/MixImage_%1.dat").arg(number));
}

} // namespace

// A Q_OBJECT class defined in a source file needs its moc output included at the end of that same
// file. Each slot whose name ends in _data feeds rows to the slot of the same name without the
// ending.
class TWindowFaultsTest : public QObject {
    Q_OBJECT

private slots:
    void AFailedRunSaysWhyAndLeavesTheWindowsAtRest_data()
    {
        QTest::addColumn<int>("index");
        // Only the index travels through the test table: a column's type must be known to Qt's
        // meta type system, and an int is, so the case structure needs no registration.
        for (std::size_t i = 0; i < Failures().size(); ++i)
            QTest::newRow(Failures()[i].first) << static_cast<int>(i);
    }

    void AFailedRunSaysWhyAndLeavesTheWindowsAtRest()
    {
        QFETCH(int, index);
        RunFailureCase(Failures()[static_cast<std::size_t>(index)].second);
    }

    // The sizes read by the scan must not decide the offsets or the chunk split. The files grow,
    // shrink and become empty after the list is made, and both the chunks and the loader text have
    // to match the bytes found at packing time.
    void SourcesChangedSinceTheScanArePackedAsTheyAreNow()
    {
        TWindowFixture fixture({{"a.lbm", Pattern(600, 1)},
                                {"b.lbm", Pattern(5000, 2)},
                                {"c.lbm", Pattern(300, 3)},
                                {"d.lbm", {}}});
        TVantrel_Form& form = fixture.Form();
        // Sizes are shown in whole kilobytes rounded up: 600 and 300 bytes both give 1K, 5000
        // gives 5K, and only an empty file gives 0K.
        QCOMPARE(ShownColumn(form.Current_ListView, TRowListModel::Size),
                 QStringList({"1K", "5K", "1K", "0K"}));
        // This has to come before the files are rewritten, or the run would start from a list that
        // already knows the new sizes.
        PrepareRun(fixture, "1");
        const QByteArray grown = Pattern(3000, 4);
        const QByteArray shrunk = Pattern(20, 5);
        WriteFile(fixture.SourceFolder() + "/a.lbm", grown);
        WriteFile(fixture.SourceFolder() + "/b.lbm", shrunk);
        WriteFile(fixture.SourceFolder() + "/c.lbm", {});
        AgeAll(fixture.SourceFolder());
        // Taken after the rewrites, so that the comparison at the end finds changes made by the
        // run and not those made by the test itself.
        const TListing sources = Listing(fixture.SourceFolder(), true);

        QVERIFY(ClickPicture(form.MixingImage));

        QCOMPARE(TestDialogs().Shown.size(), 1);
        QCOMPARE(TestDialogs().Shown[0].Kind, TKind::Completion);
        // The grown file alone is over the limit; the shrunk one no longer
        // fits beside it; the emptied ones take no room.
        const QByteArray text = ReadFile(fixture.OutputFolder() + "/MixImageText.txt");
        // The limit is one kilobyte. The 3000 bytes of a.lbm do not fit even in the empty first
        // chunk, so that chunk is left with no bytes and a.lbm goes into chunk 2. Adding 20 bytes
        // there would again pass the limit, so b.lbm opens chunk 3.
        QCOMPARE(Lines(Listing(fixture.OutputFolder())), Lines({{"MixImage_1.dat", FileEntry({})},
                                                                {"MixImage_2.dat", FileEntry(grown)},
                                                                {"MixImage_3.dat", FileEntry(shrunk)},
                                                                {"MixImageText.txt", FileEntry(text)}}));
        // The numbers are the chunk in the array name, then offset and length. The empty c.lbm and
        // d.lbm both start at 20, just behind the 20 bytes of b.lbm, and have length 0.
        for (const char* line : {"\timga = Image.createImage(ByteImage_2, 0, 3000);\r\n",
                                 "\timgb = Image.createImage(ByteImage_3, 0, 20);\r\n",
                                 "\timgc = Image.createImage(ByteImage_3, 20, 0);\r\n",
                                 "\timgd = Image.createImage(ByteImage_3, 20, 0);\r\n"})
            QVERIFY2(text.contains(line), line);
        QCOMPARE(Touched(sources, Listing(fixture.SourceFolder(), true)), std::vector<std::string>());
        // The list shown afresh after the run has the sizes of now.
        QCOMPARE(ShownColumn(form.Current_ListView, TRowListModel::Size),
                 QStringList({"3K", "1K", "0K", "0K"}));
    }

    // Covers two sides of a vanished folder: packing from it fails with an error box, while
    // browsing to it merely shows an empty list.
    void ASourceFolderRemovedWhileShownFailsThePackingOnly()
    {
        TWindowFixture::TFiles files = ThreeSources();
        files.emplace_back("shown/x.lbm", Pattern(100, 7));
        files.emplace_back("shown/y.lbm", Pattern(200, 8));
        TWindowFixture fixture(files);
        TVantrel_Form& form = fixture.Form();
        OpenFolder(form.Current_DirectoryListBox, "shown");
        PrepareRun(fixture, "50");
        QVERIFY(QDir(fixture.SourceFolder() + "/shown").removeRecursively());
        Settle();
        // Nothing looks at the folder again until it is listed afresh.
        QCOMPARE(ShownNames(form.Current_ListView), QStringList({"x.lbm", "y.lbm"}));
        // Has to exist before the click, because the error box comes and goes while the click is
        // being handled.
        const TBoxWatch boxes(fixture);

        QVERIFY(ClickPicture(form.MixingImage));

        QCOMPARE(TestDialogs().Shown.size(), 1);
        QCOMPARE(TestDialogs().Shown[0].Kind, TKind::Error);
        QCOMPARE(TestDialogs().Shown[0].Message,
                 "Cannot open file " + fixture.SourceFolder() + "/shown/x.lbm.");
        // Comparing the joined problems with an empty string makes a failing test print what was
        // wrong, where a plain check for emptiness would not.
        QCOMPARE(boxes.Problems.join("; "), QString());
        QCOMPARE(NotAtRestAfterFailure(fixture, 2).join("; "), QString());
        // The first chunk is created before the first source is opened, so a failure at x.lbm
        // leaves it behind empty.
        QCOMPARE(Lines(Listing(fixture.OutputFolder())), Lines(OnlyAnEmptyChunk));

        // Choosing folders in the folder list again, the removed one too,
        // lists what is there without a word.
        QVERIFY(QDir(fixture.SourceFolder()).mkdir("later"));
        // The folder list still has its entry for the removed folder, so it can be chosen; the
        // file list must then drop x.lbm and y.lbm.
        OpenFolder(form.Current_DirectoryListBox, "shown");
        QCOMPARE(ShownNames(form.Current_ListView), QStringList());
        OpenFolder(form.Current_DirectoryListBox, "src");
        QCOMPARE(ShownNames(form.Current_ListView), QStringList({"a.lbm", "b.lbm", "c.lbm"}));
        // Moving up to src lists its subfolders afresh, and the removed one must be gone from
        // them.
        QVERIFY(form.Current_DirectoryListBox->findItems("shown", Qt::MatchExactly).isEmpty());
        // Removed while it is shown: the folder's watch may list it afresh
        // at any turn, so the click goes where the name was seen.
        WaitForSubfolders(form.Current_DirectoryListBox);
        const QList<QListWidgetItem*> later = form.Current_DirectoryListBox->findItems("later",
                                                                                       Qt::MatchExactly);
        // Guards the call to front() below, which is undefined on an empty list.
        QCOMPARE(later.size(), 1);
        // The position is taken while the item certainly exists. Once the folder is removed, a
        // fresh listing may delete the item and leave the pointer dangling, so only the point is
        // used from here on.
        const QPoint laterCentre = form.Current_DirectoryListBox->visualItemRect(later.front()).center();
        QVERIFY(QDir(fixture.SourceFolder() + "/later").removeRecursively());
        QTest::mouseClick(form.Current_DirectoryListBox->viewport(), Qt::LeftButton, {}, laterCentre);
        QTest::mouseDClick(form.Current_DirectoryListBox->viewport(), Qt::LeftButton, {}, laterCentre);
        Settle();
        // The list box goes to the folder although it no longer exists, and the file list is
        // empty. The one dialog counted below is still the error from the packing run.
        QCOMPARE(form.Current_DirectoryListBox->Directory(),
                 QFile::encodeName(fixture.SourceFolder() + "/later").toStdString());
        QCOMPARE(ShownNames(form.Current_ListView), QStringList());
        QCOMPARE(TestDialogs().Shown.size(), 1);
        QVERIFY(QApplication::overrideCursor() == nullptr);
    }

    // Follows names through listing, packing and the loader text as raw bytes. Among them are
    // bytes that are not valid UTF-8, a line feed, a quote, a backslash, a leading dash, a name
    // starting with a dot and one without any dot. The long name has 251 + 4 = 255 bytes, the
    // usual limit for one name on Linux file systems.
    void OddNamesAreListedPackedAndCutBackOutByteForByte()
    {
        const std::vector<std::string> names = {"\xff\xfe\x80.lbm",
                                                "new\nline.lbm",
                                                "quote\".lbm",
                                                "back\\slash.lbm",
                                                "-leading.lbm",
                                                std::string(251, 'n') + ".lbm",
                                                "\xed\x95\x9c\xea\xb8\x80.lbm",
                                                "lbmwithoutdot",
                                                ".dot.lbm"};
        // The folder is there from the start, the names only reach it later:
        // the fixture spells its names as text, which not all of these are.
        TWindowFixture fixture(TWindowFixture::TFiles{{"odd/not listed.txt", QByteArray()}});
        TVantrel_Form& form = fixture.Form();
        // Kept as bytes, so that names which are not valid text can be appended without a trip
        // through QString.
        const std::string folder = QFile::encodeName(fixture.SourceFolder()).toStdString() + "/odd";
        std::map<std::string, QByteArray> bytes;
        for (std::size_t i = 0; i < names.size(); ++i) {
            // Lengths run from 100 to 108 and each pattern has its own seed, so a cut at the wrong
            // offset or of the wrong file does not pass unnoticed.
            bytes[names[i]] = Pattern(100 + static_cast<int>(i), 10 + static_cast<int>(i));
            WriteFile(folder + "/" + names[i], bytes[names[i]].toStdString());
        }
        AgeAll(fixture.SourceFolder() + "/odd");
        const TListing sources = Listing(fixture.SourceFolder() + "/odd", true);
        OpenFolder(form.Current_DirectoryListBox, "odd");

        // Equal counts also prove that "not listed.txt", which lies in the same folder, was left
        // out.
        QCOMPARE(form.FLists.Current.Count(), names.size());
        const QStringList shown = ShownNames(form.Current_ListView);
        for (const std::string& name : names) {
            // The list is asked for the exact bytes, the view for their decoded text; a name lost
            // in either one fails here.
            QVERIFY2(form.FLists.Current.ContainsName(name), name.c_str());
            QVERIFY2(shown.contains(Decoded(name)), name.c_str());
        }
        PrepareRun(fixture, "50");
        // The order of the mix list is noted before the run, because the cuts in the loader text
        // are matched to files by position.
        std::vector<std::string> packed;
        for (std::size_t i = 0; i < form.FLists.Mix.Count(); ++i)
            packed.push_back(form.FLists.Mix.Row(i).Name);

        QVERIFY(ClickPicture(form.MixingImage));

        QCOMPARE(TestDialogs().Shown.size(), 1);
        QCOMPARE(TestDialogs().Shown[0].Kind, TKind::Completion);
        const std::string text = ReadFile(fixture.OutputFolder() + "/MixImageText.txt").toStdString();
        const std::vector<TCut> cuts = Cuts(text);
        // Must hold before the loop, which uses one index for both vectors.
        QCOMPARE(cuts.size(), packed.size());
        // One chunk is enough: the nine files come to 936 bytes, far below the 50 kilobyte limit.
        const QByteArray chunk = Chunk(fixture, 1);
        for (std::size_t i = 0; i < packed.size(); ++i) {
            // The name goes into the text as it is; text mode turns its own
            // line feed into CR LF like every other.
            QString base = QString::fromLatin1(QByteArray::fromStdString(BaseName(packed[i])));
            // Latin-1 maps each byte to one character, so this compares byte for byte even where
            // the name is not valid UTF-8. "new\nline" is expected as "new\r\nline".
            QCOMPARE(QString::fromLatin1(QByteArray::fromStdString(cuts[i].Base)),
                     base.replace("\n", "\r\n"));
            QVERIFY2(chunk.mid(cuts[i].Offset, cuts[i].Length) == bytes.at(packed[i]), packed[i].c_str());
        }
        QCOMPARE(Touched(sources, Listing(fixture.SourceFolder() + "/odd", true)),
                 std::vector<std::string>());
        QCOMPARE(form.FLists.Current.Count(), names.size());
    }

    // The largest size, $7FFFFFFF, is 2147483647 kilobytes, which counted in bytes is far beyond
    // 32 bits. Finding all three sources in one chunk shows that the limit does not wrap round to
    // a small number. At one kilobyte, a.lbm stands alone, while b.lbm and c.lbm fit together.
    void SizeTextsThatAreNumbersSetTheChunkLimit_data()
    {
        const QByteArray a = SourceBytes('a');
        const QByteArray b = SourceBytes('b');
        const QByteArray c = SourceBytes('c');
        QTest::addColumn<QString>("size");
        QTest::addColumn<QList<QByteArray>>("chunks");
        QTest::newRow("largest, in hexadecimal after blanks")
            << "  $7FFFFFFF" << QList<QByteArray>{a + b + c};
        QTest::newRow("one kilobyte with an x prefix") << "x1" << QList<QByteArray>{a, b + c};
    }

    void SizeTextsThatAreNumbersSetTheChunkLimit()
    {
        QFETCH(QString, size);
        QFETCH(QList<QByteArray>, chunks);
        TWindowFixture fixture(ThreeSources());
        PrepareRun(fixture, size);

        QVERIFY(ClickPicture(fixture.Form().MixingImage));

        QCOMPARE(TestDialogs().Shown.size(), 1);
        QCOMPARE(TestDialogs().Shown[0].Kind, TKind::Completion);
        for (int i = 0; i < chunks.size(); ++i)
            QCOMPARE(Chunk(fixture, i + 1), chunks[i]);
        // One number past the last expected chunk must be free: with two chunks expected,
        // MixImage_3.dat may not exist.
        QVERIFY(!QFile::exists(fixture.OutputFolder() + QString("/MixImage_%1.dat").arg(chunks.size() + 1)));
    }

    // Two kinds of refusal are told apart. "5O" is no number at all, whereas -2147483648 is the
    // smallest 32-bit integer and so is read as a number, then refused for being below one.
    void ASizeTheWindowCannotUseIsRefusedBeforeAnyQuestion_data()
    {
        QTest::addColumn<QString>("size");
        QTest::addColumn<QString>("message");
        const QString belowOne = QString::fromUtf8(SizeBelowOneMessage);
        QTest::newRow("a letter for a digit") << "5O"
                                              << "'5O' is not a valid integer value.";
        QTest::newRow("zero") << "0" << belowOne;
        QTest::newRow("negative") << "-5" << belowOne;
        QTest::newRow("negative after blanks") << "  -2147483648" << belowOne;
    }

    // The error box comes at once: no question is asked, no earlier output
    // goes, no chunk is written, and the mix list stays for a mended size.
    void ASizeTheWindowCannotUseIsRefusedBeforeAnyQuestion()
    {
        QFETCH(QString, size);
        QFETCH(QString, message);
        TWindowFixture fixture(ThreeSources());
        TVantrel_Form& form = fixture.Form();
        PrepareRun(fixture, size);
        // Old output gives the run something to ask about and to overwrite; in an empty folder,
        // the absence of questions would prove nothing.
        WriteFile(fixture.OutputFolder() + "/MixImage_1.dat", "old chunk");
        WriteFile(fixture.OutputFolder() + "/MixImageText.txt", "old text");
        AgeAll(fixture.OutputFolder());
        const TListing before = Listing(fixture.OutputFolder(), true);
        // One yes for each old file. If the size were checked too late, these answers would let
        // the run go on and replace the files, which the listing below would show.
        TestDialogs().AnswerConfirm(true);
        TestDialogs().AnswerConfirm(true);
        int progressShown = 0;
        const TShowWatch progress(fixture.Progress(), [&] { ++progressShown; });

        QVERIFY(ClickPicture(form.MixingImage));

        QCOMPARE(TestDialogs().Shown.size(), 1);
        QCOMPARE(TestDialogs().Shown[0].Kind, TKind::Error);
        QCOMPARE(TestDialogs().Shown[0].Message, message);
        QCOMPARE(Lines(Listing(fixture.OutputFolder(), true)), Lines(before));
        QCOMPARE(progressShown, 0);
        QVERIFY(form.isEnabled());
        QCOMPARE(form.FLists.Mix.Count(), std::size_t{3});
        QVERIFY(form.MixingImage->isVisible());
    }

    // The chunk file is asked about first, the text file second, and the first no ends the
    // questions. The rows therefore hold one and two answers, and the number of dialogs must equal
    // the number of answers.
    void ARefusedOverwriteChangesNothing_data()
    {
        QTest::addColumn<QList<bool>>("answers");
        QTest::newRow("no to the chunk file") << QList<bool>{false};
        QTest::newRow("yes to the chunk file, no to the text file") << QList<bool>{true, false};
    }

    void ARefusedOverwriteChangesNothing()
    {
        QFETCH(QList<bool>, answers);
        TWindowFixture fixture(ThreeSources());
        TVantrel_Form& form = fixture.Form();
        PrepareRun(fixture, "1");
        WriteFile(fixture.OutputFolder() + "/MixImage_1.dat", "old chunk");
        // At size 1 the run would also reach chunk 2, yet no question is expected for it: the
        // second row allows just the two for chunk 1 and the text file.
        WriteFile(fixture.OutputFolder() + "/MixImage_2.dat", "old second chunk");
        WriteFile(fixture.OutputFolder() + "/MixImageText.txt", "old text");
        AgeAll(fixture.OutputFolder());
        const TListing expected = Listing(fixture.OutputFolder(), true);
        for (const bool yes : answers)
            TestDialogs().AnswerConfirm(yes);
        int progressShown = 0;
        const TShowWatch progress(fixture.Progress(), [&] { ++progressShown; });

        QVERIFY(ClickPicture(form.MixingImage));

        QCOMPARE(Lines(Listing(fixture.OutputFolder(), true)), Lines(expected));
        QCOMPARE(TestDialogs().Shown.size(), answers.size());
        for (const auto& shown : TestDialogs().Shown)
            QCOMPARE(shown.Kind, TKind::Confirm);
        // The questions come before the progress window is shown, so a refusal must leave it
        // unseen.
        QCOMPARE(progressShown, 0);
        QVERIFY(form.isEnabled());
        QCOMPARE(form.FLists.Mix.Count(), std::size_t{3});
        QCOMPARE(form.FListFilled, 1);
        QVERIFY(form.MixingImage->isVisible());
    }
};

GLIMPAK_WINDOW_TEST(TWindowFaultsTest)
#include "WindowFaults_test.moc"
