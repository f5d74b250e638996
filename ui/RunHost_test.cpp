// Whole packing runs started from the window: what they write, what they ask
// and say, the progress window, Cancel, and the windows at rest afterwards.
#include "testsupport/ui/UiTestSupport.h"

#include "ui/DirectoryListBox.h"
#include "ui/EnglishMeaning.h"
#include "ui/FileListView.h"
#include "ui/LeftoverChunks.h"
#include "ui/Picture.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>

#include <fcntl.h>
#include <unistd.h>

namespace {

using TKind = TRecordingDialogs::TKind;

// Sized to split at chunk size "1": a and b together make 1100 bytes and do not share a chunk,
// while b and c make 800 and do. At "50" the 1400 bytes go into one chunk.
const TWindowFixture::TFiles ThreeFiles = {
    {"a.lbm", Pattern(600, 1)}, {"b.lbm", Pattern(500, 2)}, {"c.lbm", Pattern(300, 3)}};

// The number is padded to two digits, so p02 sorts before p10 and name order is packing order up
// to 100 files. At 100 bytes each, file i starts at offset i * 100 of a single chunk.
TWindowFixture::TFiles ManyFiles(int count)
{
    TWindowFixture::TFiles files;
    for (int i = 0; i < count; ++i)
        files.emplace_back(QString("p%1.lbm").arg(i, 2, 10, QChar('0')), Pattern(100, i));
    return files;
}

// Checks, while a box is up, that the run has already put the windows back.
struct TAtRest {
    bool MainEnabled;
    bool ProgressShown;
    bool Hourglass;
};

// Reads the state at the moment of the call, so it belongs inside a WhileShown callback; after the
// click returns it would show only how things ended.
TAtRest LookAtWindows(TWindowFixture& fixture)
{
    return {fixture.Form().isEnabled(), fixture.Progress().isVisible(),
            QApplication::overrideCursor() != nullptr};
}

// Expects bare line feeds; text that already had a carriage return before them would get a second
// one.
QByteArray Crlf(const char* text)
{
    return QByteArray(text).replace("\n", "\r\n");
}

} // namespace

// A packing test builds its own fixture, fills the mix list with PrepareRun, which also takes the
// text for the chunk size, and clicks MixingImage. The checks follow straight after the click, so
// the run and its boxes are over by then; anything to be observed or answered during the run has
// to be set up before the click.
class TRunHostTest : public QObject {
    Q_OBJECT

private slots:
    // Follows one run from start to finish: the bar's reports sample the windows during packing,
    // the completion box samples them once packing is over, and the rest is checked after the
    // click.
    void AWholeRunPacksTheMixListAndComesBackToRest()
    {
        TWindowFixture fixture(ThreeFiles);
        TVantrel_Form& form = fixture.Form();
        PrepareRun(fixture, "1");
        QList<int> progress;
        bool windowsDuringRun = true;
        connect(fixture.Progress().All_ProgressBar, &QProgressBar::valueChanged, [&](int value) {
            progress << value;
            const QPoint offCentre = fixture.Progress().geometry().center() - form.geometry().center();
            // The windows are judged only at reports above 0, and the result is accumulated with
            // &&, so a single bad report fails the test.
            if (value > 0)
                windowsDuringRun = windowsDuringRun && fixture.Progress().isVisible() && !form.isEnabled() &&
                                   offCentre.isNull();
        });
        TAtRest atCompletion{};
        TestDialogs().WhileShown([&](const auto&) { atCompletion = LookAtWindows(fixture); });

        QVERIFY(ClickPicture(form.MixingImage));

        const QString out = fixture.OutputFolder();
        // The first chunk holds a alone and the second holds b and c end to end, which is why c is
        // read from offset 500 in the text below. A third chunk would mean the split went wrong.
        QCOMPARE(ReadFile(out + "/MixImage_1.dat"), Pattern(600, 1));
        QCOMPARE(ReadFile(out + "/MixImage_2.dat"), Pattern(500, 2) + Pattern(300, 3));
        QVERIFY(!QFile::exists(out + "/MixImage_3.dat"));
        const QByteArray text = ReadFile(out + "/MixImageText.txt");
        QVERIFY(text.startsWith(Crlf("Image imga;\nImage imgb;\nImage imgc;\n\nInputStream is = null;\n")));
        QVERIFY(text.contains(Crlf("\timga = Image.createImage(ByteImage_1, 0, 600);\n"
                                   "\tByteImage_1 = null;\n")));
        QVERIFY(text.contains(Crlf("\timgb = Image.createImage(ByteImage_2, 0, 500);\n"
                                   "\timgc = Image.createImage(ByteImage_2, 500, 300);\n")));
        // Equal counts mean that no line feed stands without its carriage return.
        QCOMPARE(text.count("\n"), text.count("\r\n"));

        // Whole percentages after 0, 1, 2 and 3 of three files: 100 / 3 gives 33 and 200 / 3 gives
        // 66, both rounded down.
        QCOMPARE(progress, QList<int>({0, 33, 66, 100}));
        QVERIFY(windowsDuringRun);
        QCOMPARE(TestDialogs().Shown.size(), 1);
        QCOMPARE(TestDialogs().Shown[0].Kind, TKind::Completion);
        QCOMPARE(TestDialogs().Shown[0].Message, QString("믹싱이 모두 끝났습니다!"));
        QCOMPARE(TestDialogs().Shown[0].Caption, QString("확인"));
        QVERIFY(atCompletion.MainEnabled);
        QVERIFY(!atCompletion.ProgressShown);

        QVERIFY(!fixture.Progress().isVisible());
        QVERIFY(form.isEnabled());
        QVERIFY(QApplication::overrideCursor() == nullptr);
        // The packed files leave the mix list and are listed in the source list again, and both
        // Mixing pictures are hidden because there is nothing left to pack.
        QVERIFY(form.FLists.Mix.Empty());
        QCOMPARE(ListedNames(form.FLists.Current), QStringList({"a.lbm", "b.lbm", "c.lbm"}));
        QCOMPARE(form.FListFilled, 0);
        QVERIFY(!form.MixingImage->isVisible());
        QVERIFY(!form.MixingImage_On->isVisible());
    }

    // The answers are given in the order the questions come. The second row is the telling one: a
    // yes to the chunk file must not cost it when the text file is then refused, so nothing may be
    // replaced before both answers are in.
    void ExistingOutputIsReplacedOnlyAfterAYes_data()
    {
        QTest::addColumn<bool>("textExists");
        QTest::addColumn<QList<bool>>("answers");
        QTest::addColumn<bool>("chunkKept");
        QTest::addColumn<bool>("textKept");
        QTest::newRow("no to the chunk file") << true << QList<bool>{false} << true << true;
        QTest::newRow("yes to the chunk file, no to the text file")
            << true << QList<bool>{true, false} << true << true;
        QTest::newRow("yes to both") << true << QList<bool>{true, true} << false << false;
        QTest::newRow("yes to the only one there") << false << QList<bool>{true} << false << false;
    }

    void ExistingOutputIsReplacedOnlyAfterAYes()
    {
        QFETCH(bool, textExists);
        QFETCH(QList<bool>, answers);
        QFETCH(bool, chunkKept);
        QFETCH(bool, textKept);
        TWindowFixture fixture(ThreeFiles);
        TVantrel_Form& form = fixture.Form();
        PrepareRun(fixture, "50");
        const QString chunk = fixture.OutputFolder() + "/MixImage_1.dat";
        const QString text = fixture.OutputFolder() + "/MixImageText.txt";
        // The chunk file is there in every row, so the first question is always about it; the text
        // file exists only where the row says so.
        WriteFile(chunk, "old chunk");
        if (textExists)
            WriteFile(text, "old text");
        for (bool yes : answers)
            TestDialogs().AnswerConfirm(yes);

        QVERIFY(ClickPicture(form.MixingImage));

        QList<TRecordingDialogs::TShown> questions;
        for (const auto& shown : TestDialogs().Shown)
            if (shown.Kind == TKind::Confirm)
                questions << shown;
        // As many questions as answers: a no ends the asking, and a file that is not there is not
        // asked about.
        QCOMPARE(questions.size(), answers.size());
        QCOMPARE(questions[0].Message, "이미 파일이 존재합니다.\n" + chunk + "을/를 \n덮어씌우시겠습니까?");
        if (questions.size() > 1)
            QCOMPARE(questions[1].Message,
                     "이미 파일이 존재합니다.\n" + text + "을/를 \n덮어씌우시겠습니까?");
        const bool refused = answers.contains(false);
        QCOMPARE(ReadFile(chunk) == "old chunk", chunkKept);
        // True for each of the rows, since a chunk is kept exactly when the run was refused.
        // Either way the file must exist, which catches a run that removes the old one and writes
        // none.
        QCOMPARE(QFile::exists(chunk), chunkKept || !refused);
        if (textExists)
            QCOMPARE(ReadFile(text) == "old text", textKept);
        // A refused run ends before the windows are touched.
        QCOMPARE(form.FLists.Mix.Count(), refused ? std::size_t{3} : std::size_t{0});
        // After a refusal the list and the Mixing picture stay as they were, so the user can start
        // again without choosing the files anew.
        QCOMPARE(form.MixingImage->isVisible(), refused);
        QCOMPARE(TestDialogs().Shown.back().Kind, refused ? TKind::Confirm : TKind::Completion);
        QVERIFY(form.isEnabled());
        QVERIFY(!fixture.Progress().isVisible());
    }

    // Chunks 2 to 4 of an earlier, longer run lie in the output folder; the
    // run packs one chunk. The kept column names the chunks that must stay.
    void LeftoverChunksGoAfterOneYesUnlessASourceIsOne_data()
    {
        QTest::addColumn<QString>("shared");
        QTest::addColumn<bool>("answer");
        QTest::addColumn<QString>("asked");
        QTest::addColumn<QStringList>("kept");
        QTest::newRow("yes") << QString() << true << "MixImage_2.dat ~ MixImage_4.dat (3개)" << QStringList{};
        QTest::newRow("no") << QString() << false << "MixImage_2.dat ~ MixImage_4.dat (3개)"
                            << QStringList{"2", "3", "4"};
        QTest::newRow("one is a source's other name")
            << "hard link" << true << "MixImage_2.dat, MixImage_4.dat (2개)" << QStringList{"3"};
        QTest::newRow("a source links to one")
            << "symbolic link" << true << "MixImage_2.dat, MixImage_4.dat (2개)" << QStringList{"3"};
    }

    void LeftoverChunksGoAfterOneYesUnlessASourceIsOne()
    {
        QFETCH(QString, shared);
        QFETCH(bool, answer);
        QFETCH(QString, asked);
        QFETCH(QStringList, kept);
        TWindowFixture fixture(ThreeFiles);
        const QString out = fixture.OutputFolder();
        // Each old chunk names its own number, so no two have the same contents.
        for (const char* n : {"2", "3", "4"})
            WriteFile(out + "/MixImage_" + n + ".dat", QByteArray("old chunk ") + n);
        const QByteArray source = QFile::encodeName(fixture.SourceFolder() + "/b.lbm");
        const QByteArray third = QFile::encodeName(out + "/MixImage_3.dat");
        // The hard link makes chunk 3 a second name for b.lbm. The symbolic case moves b.lbm's
        // bytes into the output folder and leaves a link in the source folder, so removing chunk 3
        // there would destroy the source.
        if (shared == "hard link") {
            QCOMPARE(::unlink(third.constData()), 0);
            QCOMPARE(::link(source.constData(), third.constData()), 0);
        } else if (shared == "symbolic link") {
            QCOMPARE(::rename(source.constData(), third.constData()), 0);
            QCOMPARE(::symlink(third.constData(), source.constData()), 0);
        }
        // Read after the links are made and before the run, to be compared with the source
        // afterwards.
        const QByteArray sourceBytes = ReadFile(fixture.SourceFolder() + "/b.lbm");
        PrepareRun(fixture, "50");
        TestDialogs().AnswerConfirm(answer);

        QVERIFY(ClickPicture(fixture.Form().MixingImage));

        QList<TRecordingDialogs::TShown> questions;
        for (const auto& shown : TestDialogs().Shown)
            if (shown.Kind == TKind::Confirm)
                questions << shown;
        // One question covers the whole set, however many chunks are left over.
        QCOMPARE(questions.size(), 1);
        QCOMPARE(questions[0].Message,
                 "출력 폴더에 이전 실행의 파일이 남아 있습니다.\n" + asked + "\n지우시겠습니까?");
        QVERIFY(EnglishMeaning(questions[0].Message).endsWith("from an earlier, longer run. Remove them?"));
        // The run completes whichever way the question is answered; a no keeps the old chunks but
        // does not stop the packing.
        QCOMPARE(TestDialogs().Shown.back().Kind, TKind::Completion);
        for (const char* n : {"2", "3", "4"})
            QCOMPARE(QFile::exists(out + "/MixImage_" + n + ".dat"), kept.contains(n));
        QVERIFY(QFile::exists(out + "/MixImage_1.dat"));
        QCOMPARE(ReadFile(fixture.SourceFolder() + "/b.lbm"), sourceBytes);
        // Nothing set aside is left behind.
        QCOMPARE(QDir(out).entryList(QDir::Files | QDir::Hidden | QDir::System).size(), 2 + kept.size());
    }

    // Neighbouring numbers are written as first ~ last, others one by one. With six separate
    // numbers the first five are named and dots stand for the rest, while the count in brackets
    // still gives all six.
    void TheLeftoversQuestionNamesWhatGoes_data()
    {
        QTest::addColumn<QList<int>>("numbers");
        QTest::addColumn<QString>("names");
        QTest::addColumn<QString>("english");
        QTest::newRow("one") << QList<int>{5} << "MixImage_5.dat (1개)"
                             << "MixImage_5.dat (1 file)";
        QTest::newRow("a range") << QList<int>{2, 3, 4} << "MixImage_2.dat ~ MixImage_4.dat (3개)"
                                 << "MixImage_2.dat ~ MixImage_4.dat (3 files)";
        QTest::newRow("gaps") << QList<int>{2, 4, 6, 8, 10, 12}
                              << "MixImage_2.dat, MixImage_4.dat, MixImage_6.dat, MixImage_8.dat, "
                                 "MixImage_10.dat, ... (6개)"
                              << "MixImage_2.dat, MixImage_4.dat, MixImage_6.dat, MixImage_8.dat, "
                                 "MixImage_10.dat, ... (6 files)";
    }

    void TheLeftoversQuestionNamesWhatGoes()
    {
        QFETCH(QList<int>, numbers);
        QFETCH(QString, names);
        QFETCH(QString, english);
        // Calls the wording directly, without a window or a run. The English text is looked up
        // from the finished Korean question, so a change to the Korean wording has to keep
        // EnglishMeaning able to recognise it.
        const QString question = LeftoverQuestion({numbers.begin(), numbers.end()});
        QCOMPARE(question, "출력 폴더에 이전 실행의 파일이 남아 있습니다.\n" + names + "\n지우시겠습니까?");
        QCOMPARE(EnglishMeaning(question),
                 "The output folder still holds " + english + " from an earlier, longer run. Remove them?");
    }

    // Chunk 9 lies beyond the single chunk this run writes, so a run that was not cancelled would
    // have it as a leftover to ask about.
    void ACancelledRunAsksNothingAboutLeftovers()
    {
        TWindowFixture fixture(ManyFiles(20));
        const QString out = fixture.OutputFolder();
        WriteFile(out + "/MixImage_9.dat", "old chunk");
        PrepareRun(fixture, "50");
        TProgress_Form& progress = fixture.Progress();
        // Heard as the run next handles events, as a real click is.
        TShowWatch watch(progress, [&] {
            QMetaObject::invokeMethod(
                &progress, [&] { QTest::mouseClick(progress.Cancel_Button, Qt::LeftButton); },
                Qt::QueuedConnection);
        });

        QVERIFY(ClickPicture(fixture.Form().MixingImage));

        for (const auto& shown : TestDialogs().Shown)
            QVERIFY(shown.Kind != TKind::Confirm);
        QVERIFY(QFile::exists(out + "/MixImage_9.dat"));
        // All twenty files would make 2000 bytes. Fewer shows that the cancel really cut the run
        // short, without which the missing question would prove nothing.
        QVERIFY(ReadFile(out + "/MixImage_1.dat").size() < 20 * 100);
    }

    // A click posted at the report of file n is handled when the next file is already in hand, and
    // that file is still finished, so packed is cancelAfter + 1: 0 gives 1 and 3 gives 4.
    void CancelFinishesTheFileInHandAndPacksNoMore_data()
    {
        QTest::addColumn<int>("cancelAfter");
        QTest::addColumn<int>("packed");
        QTest::newRow("as the progress window first shows") << 0 << 1;
        QTest::newRow("after the third file") << 3 << 4;
    }

    void CancelFinishesTheFileInHandAndPacksNoMore()
    {
        QFETCH(int, cancelAfter);
        QFETCH(int, packed);
        const int total = 30;
        TWindowFixture fixture(ManyFiles(total));
        TVantrel_Form& form = fixture.Form();
        PrepareRun(fixture, "50");
        TProgress_Form& progress = fixture.Progress();
        // The click waits in the queue until the run next handles pending
        // events, as a real click does.
        const auto clickCancelSoon = [&] {
            QMetaObject::invokeMethod(
                &progress, [&] { QTest::mouseClick(progress.Cancel_Button, Qt::LeftButton); },
                Qt::QueuedConnection);
        };
        int reports = 0;
        // With 30 files each one moves the whole percentage (3, 6, 10 and so on), so there is one
        // signal per file and counting signals counts files. The count starts at 1, so a
        // cancelAfter of 0 never matches here and is served by the show watch below.
        connect(progress.All_ProgressBar, &QProgressBar::valueChanged, [&](int value) {
            if (value > 0 && ++reports == cancelAfter)
                clickCancelSoon();
        });
        TShowWatch firstShow(progress, [&] {
            if (cancelAfter == 0)
                clickCancelSoon();
        });

        QVERIFY(ClickPicture(form.MixingImage));

        QByteArray expected;
        for (int i = 0; i < packed; ++i)
            expected += Pattern(100, i);
        QCOMPARE(ReadFile(fixture.OutputFolder() + "/MixImage_1.dat"), expected);
        const QByteArray text = ReadFile(fixture.OutputFolder() + "/MixImageText.txt");
        QCOMPARE(text.count("Image imgp"), packed);
        // The last file packed must be declared with its right place in the chunk: for 4 files
        // that is imgp03 at offset 300.
        QVERIFY(text.contains(QString("\timgp%1 = Image.createImage(ByteImage_1, %2, 100);\r\n")
                                  .arg(packed - 1, 2, 10, QChar('0'))
                                  .arg((packed - 1) * 100)
                                  .toUtf8()));
        // The closing brace shows that the text file was finished properly, not broken off at the
        // cancel.
        QVERIFY(text.endsWith("\r\n}\r\n"));
        // The bar stays at the share really packed, 4 * 100 / 30 = 13 or 1 * 100 / 30 = 3, and
        // does not jump to 100.
        QCOMPARE(progress.All_ProgressBar->value(), packed * 100 / total);
        // A cancelled run ends with the same completion message as a full one, and the files it
        // did not reach leave the mix list too.
        QCOMPARE(TestDialogs().Shown.size(), 1);
        QCOMPARE(TestDialogs().Shown[0].Message, QString("믹싱이 모두 끝났습니다!"));
        QVERIFY(!progress.isVisible());
        QVERIFY(form.isEnabled());
        QVERIFY(form.FLists.Mix.Empty());
    }

    // The release is queued when the progress window shows, so it is delivered while the first run
    // handles events. A second run would bring up a further box or change the chunk, and both are
    // checked.
    void AMixingReleaseThatArrivesDuringARunStartsNoSecondRun()
    {
        TWindowFixture fixture(ThreeFiles);
        TVantrel_Form& form = fixture.Form();
        PrepareRun(fixture, "50");
        TShowWatch firstShow(fixture.Progress(), [&] {
            QMetaObject::invokeMethod(
                form.MixingImage, [&] { emit form.MixingImage->MouseUp(); }, Qt::QueuedConnection);
        });

        QVERIFY(ClickPicture(form.MixingImage));

        QCOMPARE(TestDialogs().Shown.size(), 1);
        QCOMPARE(TestDialogs().Shown[0].Kind, TKind::Completion);
        QCOMPARE(ReadFile(fixture.OutputFolder() + "/MixImage_1.dat"),
                 Pattern(600, 1) + Pattern(500, 2) + Pattern(300, 3));
    }

    void ANameThatIsNotUtf8IsShownDecodedAndPackedByItsBytes()
    {
        TWindowFixture fixture(ThreeFiles);
        TVantrel_Form& form = fixture.Form();
        // "가.lbm" in the Korean code page of the systems the tool came from.
        const std::string name = "\xB0\xA1.lbm";
        const std::string path = fixture.SourceFolder().toStdString() + "/" + name;
        // Created with the system call so that the name reaches the file system byte for byte,
        // without passing through QString.
        const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        QVERIFY(fd >= 0);
        QCOMPARE(write(fd, "old", 3), 3);
        close(fd);
        // The file was added behind the window's back; after the combo box changes, the list is
        // expected to hold it as a fourth row.
        form.High_ComboBox->setCurrentIndex(2);
        Settle();
        QCOMPARE(form.FLists.Current.Count(), std::size_t{4});
        QVERIFY(form.FLists.Current.ContainsName(name));
        QVERIFY(ShownNames(form.Current_ListView).contains(QFile::decodeName(name.c_str())));

        PrepareRun(fixture, "50");
        QVERIFY(ClickPicture(form.MixingImage));
        const QByteArray text = ReadFile(fixture.OutputFolder() + "/MixImageText.txt");
        // The declaration carries the name's original bytes, not the decoded form that the view
        // shows.
        const QByteArray declaration = "Image img\xB0\xA1;\r\n";
        QVERIFY(text.startsWith(declaration));
        QVERIFY(ReadFile(fixture.OutputFolder() + "/MixImage_1.dat").contains("old"));
    }

    // Checks the window without a run: first its fixed look, then each way a user might try to
    // close it, and last that Cancel only asks for a stop.
    void TheProgressWindowCannotBeClosedByTheUser()
    {
        TWindowFixture fixture({});
        TProgress_Form& progress = fixture.Progress();
        QCOMPARE(progress.windowTitle(), QString("진행 상태"));
        QCOMPARE(progress.size(), QSize(281, 103));
        // Equal minimum and maximum sizes are what keep the user from resizing it.
        QCOMPARE(progress.minimumSize(), progress.maximumSize());
        const Qt::WindowFlags flags = progress.windowFlags();
        QVERIFY(flags & Qt::CustomizeWindowHint);
        QVERIFY(!(flags & (Qt::WindowCloseButtonHint | Qt::WindowMinimizeButtonHint |
                           Qt::WindowMaximizeButtonHint | Qt::WindowSystemMenuHint)));
        QCOMPARE(progress.All_ProgressBar->geometry(), QRect(16, 8, 249, 25));
        QCOMPARE(progress.All_ProgressBar->maximum(), 100);
        QCOMPARE(progress.All_Label->geometry(), QRect(16, 40, 304, 13));
        QCOMPARE(progress.All_Label->text(), "전체 진행 상태(전체 파일)" + QString(38, ' '));
        QCOMPARE(progress.Cancel_Button->geometry(), QRect(96, 64, 81, 25));
        QCOMPARE(progress.Cancel_Button->text(), QString("취    소"));
        QCOMPARE(progress.Cancel_Button->font().pixelSize(), 13);
        QCOMPARE(progress.font().pixelSize(), 11);

        progress.show();
        QVERIFY(QTest::qWaitForWindowExposed(&progress));
        // close returns false when the window refuses the close event.
        QVERIFY(!progress.close());
        // Escape is sent to the window and to its button, since the button is where the key would
        // arrive when it has the focus.
        QTest::keyClick(&progress, Qt::Key_Escape);
        QTest::keyClick(progress.Cancel_Button, Qt::Key_Escape);
        Settle();
        QVERIFY(progress.isVisible());

        // Set by hand to stand for a run in progress. Cancel clears it and leaves the window up;
        // taking the window down is left to the run itself.
        fixture.Form().FKeepRunning = 1;
        QTest::mouseClick(progress.Cancel_Button, Qt::LeftButton);
        QCOMPARE(fixture.Form().FKeepRunning, 0);
        QVERIFY(progress.isVisible());
    }

    // Reaches a state in which the Mixing picture can be clicked although the mix list is empty:
    // add one file, then leave the output folder and enter it again.
    void AnEmptyMixListIsWarnedAboutAndStillPacked()
    {
        TWindowFixture fixture(ThreeFiles);
        TVantrel_Form& form = fixture.Form();
        ClickRow(form.Current_ListView, 0);
        QVERIFY(ClickPicture(form.AddFile));
        // Choosing the output folder now empties the list but leaves Mixing up.
        OpenFolder(form.Mix_DirectoryListBox, QDir(fixture.Root()).dirName());
        OpenFolder(form.Mix_DirectoryListBox, "out");
        QVERIFY(form.FLists.Mix.Empty());
        // No error about the size may appear: the single box checked below is the warning about
        // the empty list.
        TypeSize(form, "not a number either");

        QVERIFY(ClickPicture(form.MixingImage));

        QCOMPARE(TestDialogs().Shown.size(), 1);
        QCOMPARE(TestDialogs().Shown[0].Kind, TKind::Warning);
        QCOMPARE(TestDialogs().Shown[0].Message, QString("믹싱될 파일을 선택해 주십시오"));
        QCOMPARE(TestDialogs().Shown[0].Caption, QString(" 주의"));
        // The run goes on after the warning and writes an empty first chunk and a text file
        // without image declarations, but shows no completion box.
        QVERIFY(QFile::exists(fixture.OutputFolder() + "/MixImage_1.dat"));
        QCOMPARE(ReadFile(fixture.OutputFolder() + "/MixImage_1.dat"), QByteArray());
        const QByteArray text = ReadFile(fixture.OutputFolder() + "/MixImageText.txt");
        // With no declarations the text begins with the blank line that otherwise separates them
        // from the stream variable.
        QVERIFY(text.startsWith("\r\nInputStream is = null;\r\n"));
        QVERIFY(!text.contains("Image img"));
        QVERIFY(!form.MixingImage->isVisible());
        QCOMPARE(form.FListFilled, 0);
        QVERIFY(!fixture.Progress().isVisible());
    }

    // The missing file is the last of the three, so a failing run still reports 33 and 66 and
    // passes through the same minimising steps as a complete one.
    void TheWindowsAreMinimisedTogetherAndTheMainWindowEndsInFront_data()
    {
        QTest::addColumn<QString>("missing");
        QTest::newRow("complete run") << "";
        QTest::newRow("failed run") << "c.lbm";
    }

    // The user may put a run out of sight: either window takes the other
    // down and back with it, the run goes on meanwhile, and however it ends,
    // the main window is in sight and active for the message that follows.
    void TheWindowsAreMinimisedTogetherAndTheMainWindowEndsInFront()
    {
        QFETCH(QString, missing);
        TWindowFixture fixture(ThreeFiles);
        TVantrel_Form& form = fixture.Form();
        TProgress_Form& progress = fixture.Progress();
        PrepareRun(fixture, "1");
        // Removed after PrepareRun, so the file is still a row in the mix list and is missed only
        // when the run comes to read it.
        if (!missing.isEmpty())
            QVERIFY(QFile::remove(fixture.SourceFolder() + "/" + missing));
        QList<bool> downTogether;
        QList<bool> upTogether;
        connect(progress.All_ProgressBar, &QProgressBar::valueChanged, [&](int value) {
            // At 33 the progress window goes down and must take the main window with it. At 66
            // both must still be down, which also shows that packing went on, and restoring the
            // main window must bring the other back.
            if (value == 33) {
                progress.showMinimized();
                downTogether << form.isMinimized();
            }
            if (value == 66) {
                downTogether << (form.isMinimized() && progress.isMinimized());
                form.showNormal();
                upTogether << (!progress.isMinimized() && progress.isVisible());
            }
        });
        // Starts as false and is set only while a box is up, so it also fails if no box came.
        bool mainShownWhenTold = false;
        TestDialogs().WhileShown(
            [&](const auto&) { mainShownWhenTold = form.isVisible() && !form.isMinimized(); });

        QVERIFY(ClickPicture(form.MixingImage));

        QCOMPARE(TestDialogs().Shown.size(), 1);
        QCOMPARE(TestDialogs().Shown[0].Kind, missing.isEmpty() ? TKind::Completion : TKind::Error);
        // The number of entries matters as much as their values: two and one prove that both
        // reports arrived.
        QCOMPARE(downTogether, QList<bool>({true, true}));
        QCOMPARE(upTogether, QList<bool>({true}));
        QVERIFY(mainShownWhenTold);
        QVERIFY(form.isVisible());
        QVERIFY(!form.isMinimized());
        // Activation comes from the window system with some delay, so it is waited for rather than
        // read at once.
        QVERIFY(QTest::qWaitForWindowActive(&form));
        QVERIFY(!progress.isVisible());
    }

    // The test minimises the main window at the first report and does not restore it, so it is the
    // run that has to bring it back before the completion box.
    void TheMainWindowMinimisedUntilTheEndComesBackInFront()
    {
        TWindowFixture fixture(ThreeFiles);
        TVantrel_Form& form = fixture.Form();
        TProgress_Form& progress = fixture.Progress();
        PrepareRun(fixture, "1");
        QList<bool> down;
        connect(progress.All_ProgressBar, &QProgressBar::valueChanged, [&](int value) {
            if (value == 33)
                form.showMinimized();
            // The reports at 66 and 100 each add an entry, and both must find the two windows
            // still down.
            if (value > 33)
                down << (form.isMinimized() && progress.isMinimized());
        });
        bool mainShownWhenTold = false;
        TestDialogs().WhileShown(
            [&](const auto&) { mainShownWhenTold = form.isVisible() && !form.isMinimized(); });

        QVERIFY(ClickPicture(form.MixingImage));

        QCOMPARE(down, QList<bool>({true, true}));
        QCOMPARE(TestDialogs().Shown.size(), 1);
        QCOMPARE(TestDialogs().Shown[0].Kind, TKind::Completion);
        QVERIFY(mainShownWhenTold);
        QVERIFY(QTest::qWaitForWindowActive(&form));
    }

    // A chunk size that is no number makes the first run fail. The second run changes only the
    // size and packs the three files again, which shows that the failure left the mix list filled.
    void TheWindowWorksOnAfterAFailedRun()
    {
        TWindowFixture fixture(ThreeFiles);
        TVantrel_Form& form = fixture.Form();
        PrepareRun(fixture, "abc");
        QVERIFY(ClickPicture(form.MixingImage));
        QCOMPARE(TestDialogs().Shown.size(), 1);

        // The failed run wrote nothing, so nothing is asked about.
        QVERIFY(Listing(fixture.OutputFolder()).empty());
        TypeSize(form, "50");
        QVERIFY(ClickPicture(form.MixingImage));
        // Just one box more than before, the completion, so no question about replacing files came
        // in between.
        QCOMPARE(TestDialogs().Shown.size(), 2);
        QCOMPARE(TestDialogs().Shown[1].Kind, TKind::Completion);
        QCOMPARE(ReadFile(fixture.OutputFolder() + "/MixImage_1.dat"),
                 Pattern(600, 1) + Pattern(500, 2) + Pattern(300, 3));
    }
};

// The moc output is included below because the Q_OBJECT class is defined in this source file and
// not in a header; without it the class's meta-object would be missing at link time.
GLIMPAK_WINDOW_TEST(TRunHostTest)
#include "RunHost_test.moc"
