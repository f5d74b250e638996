// The same rows packed through the window and through glimpak-pack give the
// same files, byte for byte.
#include "testsupport/ProgramRun.h"
#include "testsupport/ui/UiTestSupport.h"

#include "ui/DirectoryListBox.h"
#include "ui/FileListView.h"
#include "ui/Picture.h"

#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QProcess>
#include <QTest>

// Builds one tree of files, packs it by clicking through the form, packs it again by starting
// glimpak-pack as a process, and compares the two output folders. Type, size and folder order have
// to be set alike on both sides, or a difference would say nothing about the packing. A failed
// QVERIFY or QCOMPARE leaves the slot at once, so later steps can rely on the earlier ones.
class TSameOutputTest : public QObject {
    Q_OBJECT

private slots:
    void WindowAndCommandLineWriteTheSameBytes()
    {
        // Mixed case, Korean, both types, a file of neither type, and a name
        // taken twice (the second folder's a.png is skipped by both).
        TWindowFixture fixture({{"b.png", Pattern(900, 1)},
                                {"A.lbm", Pattern(1500, 2)},
                                {"\xea\xb0\x80.png", Pattern(700, 3)},
                                {"a.png", Pattern(400, 4)},
                                {"Z.lbm", Pattern(2100, 5)},
                                {"notes.txt", Pattern(50, 6)},
                                {"more/a.png", Pattern(300, 7)},
                                {"more/c.lbm", Pattern(1200, 8)}});
        TVantrel_Form& form = fixture.Form();
        form.High_ComboBox->setCurrentIndex(2);
        OpenFolder(form.Mix_DirectoryListBox, QDir(fixture.Root()).dirName());
        OpenFolder(form.Mix_DirectoryListBox, "out");
        ClickEmptyPart(form.Current_ListView);
        QVERIFY(ClickPicture(form.AddAll));
        OpenFolder(form.Current_DirectoryListBox, "more");
        ClickEmptyPart(form.Current_ListView);
        QVERIFY(ClickPicture(form.AddAll));
        // Five images come from the first folder, without notes.txt, and only c.lbm from the
        // second, whose a.png is already taken.
        QCOMPARE(form.FLists.Mix.Count(), std::size_t{6});
        TypeSize(form, "2");
        QVERIFY(ClickPicture(form.MixingImage));
        Settle();

        const QString cliOut = fixture.Root() + "/cli";
        QVERIFY(QDir().mkdir(cliOut));
        QProcess pack;
        pack.setStandardInputFile(QProcess::nullDevice());
        pack.start(QString::fromStdString(PackProgram()),
                   {"--type", "both", "--size", "2", "--out", cliOut, "--quiet", fixture.SourceFolder(),
                    fixture.SourceFolder() + "/more"});
        QVERIFY(pack.waitForFinished(30000));
        QCOMPARE(pack.exitCode(), 0);
        QCOMPARE(pack.readAllStandardError(), QByteArray());

        const TListing window = Listing(fixture.OutputFolder());
        // The text file and at least three others: the 6800 bytes of images must really be split,
        // so that the comparison covers changes of chunk.
        QVERIFY(window.size() >= 4);
        QVERIFY(window.count("MixImageText.txt") == 1);
        const TListing cli = Listing(cliOut);
        // QCOMPARE shows both values on a mismatch, so it goes first; the QVERIFY after it
        // compares the listings themselves but can only report false.
        QCOMPARE(Lines(cli), Lines(window));
        QVERIFY(cli == window);
    }
};

GLIMPAK_WINDOW_TEST(TSameOutputTest)

#include "SameOutput_test.moc"
