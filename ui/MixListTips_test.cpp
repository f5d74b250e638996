// The mix list tells, in a row's tooltip, why that row's declaration in the
// loader text will not compile; every other tooltip stays the column's text.
#include "testsupport/ui/UiTestSupport.h"

#include "core/JavaNames.h"
#include "core/RowList.h"
#include "ui/DeclarationMarks.h"
#include "ui/FileListView.h"
#include "ui/Picture.h"
#include "ui/RowListModel.h"

#include <QApplication>
#include <QBuffer>
#include <QComboBox>
#include <QHelpEvent>
#include <QImage>
#include <QSignalSpy>
#include <QTest>
#include <QToolTip>

namespace {

const QString ZeroWidth = QString::fromUtf8("a\xe2\x80\x8b.png"); // U+200B, which javac leaves out

QByteArray Png(int width)
{
    QImage image(width, 4, QImage::Format_RGB32);
    image.fill(Qt::green);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// A PNG's signature and header chunk before other bytes: the image checks
// find nothing to say about it, and the tooltip has no picture to show.
QByteArray PngHeadOnly(int seed)
{
    return Png(1).left(33) + Pattern(10, seed);
}

const TWindowFixture::TFiles Files = {
    {"a.png", PngHeadOnly(1)}, {ZeroWidth, PngHeadOnly(2)},  {"sky-1.png", PngHeadOnly(3)},
    {"b.png", PngHeadOnly(4)}, {"하늘.png", PngHeadOnly(5)}, {"x.lbm", Pattern(15, 6)},
    {"x.png", PngHeadOnly(7)},
};

// In Korean, with the English meaning after it.
const QString NotIdentifier =
    "'img%1'은/는 자바 식별자가 아니어서 MixImageText.txt의 선언이 컴파일되지 않습니다 "
    "(not a Java identifier: its declaration in MixImageText.txt will not compile)";
const QString SameVariable =
    "'%1'도 같은 변수 'img%2'을/를 선언하므로 MixImageText.txt가 컴파일되지 않습니다 "
    "(it declares the same variable too: MixImageText.txt will not compile)";
const QString Invisible =
    " (이름 속의 보이지 않는 문자는 컴파일할 때 무시됩니다: the invisible characters in a "
    "name are dropped when it compiles)";

QString Tip(const TFileListView* view, const QString& name, int column = TRowListModel::Name)
{
    const QStringList names = ShownNames(view);
    const int row = static_cast<int>(names.indexOf(name));
    if (row < 0)
        return "no row " + name;
    return view->model()->index(row, column).data(Qt::ToolTipRole).toString();
}

// The icon a list shows before the row's name.
qint64 Mark(const TFileListView* view, const QString& name)
{
    const int row = static_cast<int>(ShownNames(view).indexOf(name));
    return view->model()->index(row, TRowListModel::Name).data(Qt::DecorationRole).value<QIcon>().cacheKey();
}

std::size_t PositionOf(const TRowList& list, const std::string& name)
{
    for (std::size_t i = 0; i < list.SettledCount(); ++i)
        if (list.SettledRow(i).Name() == name)
            return i;
    throw std::runtime_error("no row " + name);
}

// The marks are those of the list's rows as they are now, row by row.
bool MarksMatchTheRows(TRowList& list, TDeclarationMarks& marks)
{
    std::vector<std::string_view> names;
    for (std::size_t i = 0; i < list.SettledCount(); ++i)
        names.push_back(list.SettledRow(i).Name());
    const std::vector<TDeclarationTrouble> troubles = DeclarationTroubles(names);
    for (std::size_t i = 0; i < names.size(); ++i)
        if (marks.Collides(i) != troubles[i].SameAs.has_value() || marks.SameAs(i) != troubles[i].SameAs)
            return false;
    return true;
}

} // namespace

class TMixListTipsTest : public QObject {
    Q_OBJECT

private slots:
    void RowsThatWillNotCompileSayWhy()
    {
        TWindowFixture fixture(Files);
        TVantrel_Form& form = fixture.Form();
        form.High_ComboBox->setCurrentIndex(2);
        ClickRow(form.Current_ListView, 0);
        QVERIFY(ClickPicture(form.AddAll));
        Settle();
        const TFileListView* mix = form.Mix_ListView;
        QCOMPARE(ShownNames(mix).size(), Files.size());

        QCOMPARE(Tip(mix, "sky-1.png"), "sky-1.png\n" + NotIdentifier.arg("sky-1"));
        QCOMPARE(Tip(mix, "x.lbm"), "x.lbm\n" + SameVariable.arg("x.png", "x"));
        QCOMPARE(Tip(mix, "x.png"), "x.png\n" + SameVariable.arg("x.lbm", "x"));
        QCOMPARE(Tip(mix, "a.png"), "a.png\n" + SameVariable.arg(ZeroWidth, "a") + Invisible);
        QCOMPARE(Tip(mix, ZeroWidth), ZeroWidth + "\n" + SameVariable.arg("a.png", "a") + Invisible);
        // The other columns tell it too, after their own text.
        QVERIFY(Tip(mix, "x.lbm", TRowListModel::Size).endsWith("\n" + SameVariable.arg("x.png", "x")));
        for (const char* fine : {"b.png", "하늘.png"}) {
            QCOMPARE(Tip(mix, fine), QString(fine));
            // The date's tooltip is the date with its time, and no more, once
            // the file's times are read (on a worker, which a busy machine
            // may keep past the window's short wait).
            const QString column =
                mix->model()->index(ShownNames(mix).indexOf(fine), TRowListModel::Date).data().toString();
            QTRY_VERIFY(Tip(mix, fine, TRowListModel::Date).startsWith(column + " "));
            QVERIFY(!Tip(mix, fine, TRowListModel::Date).contains('\n'));
        }
        // The rows in trouble are marked: another icon than the star.
        const qint64 star = form.Star_ImageList.cacheKey();
        for (const QString& troubled :
             {QString("sky-1.png"), QString("x.lbm"), QString("x.png"), QString("a.png"), ZeroWidth})
            QVERIFY2(Mark(mix, troubled) != star, qPrintable(troubled));
        for (const char* fine : {"b.png", "하늘.png"})
            QCOMPARE(Mark(mix, fine), star);
        // Removing one of a colliding pair clears the other's mark.
        ClickRow(form.Mix_ListView, static_cast<int>(ShownNames(mix).indexOf("x.png")));
        QVERIFY(ClickPicture(form.Remove));
        Settle();
        QCOMPARE(Mark(mix, "x.lbm"), star);

        // The source list's rows are no declarations yet.
        QCOMPARE(Tip(form.Current_ListView, "sky-1.png"), QString("sky-1.png"));
        QCOMPARE(Tip(form.Current_ListView, "x.lbm"), QString("x.lbm"));
        QCOMPARE(Mark(form.Current_ListView, "sky-1.png"), star);
    }

    // The engine's image checks mark the rows whose files will fail: an empty
    // file, a ".png" that is no PNG; the tooltip says what was found.
    void RowsTheImageChecksWarnAboutAreMarked()
    {
        TWindowFixture fixture({{"empty.lbm", {}},
                                {"fake.png", Pattern(40, 1)},
                                {"fine.png", PngHeadOnly(8)},
                                {"other.lbm", Pattern(40, 2)}});
        TVantrel_Form& form = fixture.Form();
        form.High_ComboBox->setCurrentIndex(2);
        Settle();
        ClickRow(form.Current_ListView, 0);
        QVERIFY(ClickPicture(form.AddAll));
        Settle();
        const TFileListView* mix = form.Mix_ListView;
        const qint64 star = form.Star_ImageList.cacheKey();
        QVERIFY(Mark(mix, "empty.lbm") != star);
        QVERIFY(Mark(mix, "fake.png") != star);
        QCOMPARE(Mark(mix, "fine.png"), star);
        QCOMPARE(Mark(mix, "other.lbm"), star);
        QVERIFY2(Tip(mix, "empty.lbm").startsWith("empty.lbm\nempty.lbm: is empty"),
                 qPrintable(Tip(mix, "empty.lbm")));
        QVERIFY2(Tip(mix, "fake.png").contains("\nfake.png: does not start with the PNG signature"),
                 qPrintable(Tip(mix, "fake.png")));
        QCOMPARE(Tip(mix, "fine.png"), QString("fine.png"));
        // The source list leaves the checks to the mix list.
        QCOMPARE(Mark(form.Current_ListView, "empty.lbm"), star);
    }

    void ATipFollowsTheRowsOfTheList()
    {
        TWindowFixture fixture(Files);
        TVantrel_Form& form = fixture.Form();
        form.High_ComboBox->setCurrentIndex(1);
        ClickRow(form.Current_ListView, 0);
        QVERIFY(ClickPicture(form.AddAll));
        Settle();
        QCOMPARE(Tip(form.Mix_ListView, "a.png"), "a.png\n" + SameVariable.arg(ZeroWidth, "a") + Invisible);

        ClickRow(form.Mix_ListView, static_cast<int>(ShownNames(form.Mix_ListView).indexOf(ZeroWidth)));
        QVERIFY(ClickPicture(form.Remove));
        Settle();
        QCOMPARE(Tip(form.Mix_ListView, "a.png"), QString("a.png"));
    }

    // A long list's collisions are worked out on a worker. Until it is done,
    // the names the last census found colliding stay marked, and a census of
    // rows that changed meanwhile is never shown.
    void ALongListsMarksComeFromAWorkerAndFollowItsRows()
    {
        TRowList list;
        for (std::size_t i = 0; i < TDeclarationMarks::WorkerFrom + 5000; ++i)
            list.Add(TFileRow{"s" + std::to_string(i) + ".lbm", "1", "", "/src"});
        list.Add(TFileRow{"s7.png", "1", "", "/src"});
        list.Row(0);
        TDeclarationMarks marks(list, nullptr);
        QSignalSpy landed(&marks, &TDeclarationMarks::Landed);
        QVERIFY(!marks.Collides(PositionOf(list, "s7.png")));
        QVERIFY(!marks.Current());
        QVERIFY(landed.wait(60000));
        QVERIFY(marks.Collides(PositionOf(list, "s7.png")));
        QCOMPARE(marks.SameAs(PositionOf(list, "s7.lbm")), PositionOf(list, "s7.png"));
        QVERIFY(!marks.Collides(PositionOf(list, "s8.lbm")));

        // One of the pair goes, another name for s9 comes.
        list.Delete(PositionOf(list, "s7.png"));
        list.Add(TFileRow{"s9\xe2\x80\x8b.lbm", "1", "", "/src"});
        list.Row(0);
        QVERIFY(marks.Collides(PositionOf(list, "s7.lbm")));
        QVERIFY(!marks.Collides(PositionOf(list, "s9.lbm")));
        // A change while the worker counts stops it; its census is dropped.
        list.Add(TFileRow{"s10.png", "1", "", "/src"});
        list.Row(0);
        QVERIFY(!marks.Collides(PositionOf(list, "s10.png")));
        QVERIFY(landed.wait(60000));
        QCOMPARE(landed.count(), 2);
        QVERIFY(!marks.Collides(PositionOf(list, "s7.lbm")));
        for (const char* colliding : {"s9.lbm", "s9\xe2\x80\x8b.lbm", "s10.lbm", "s10.png"})
            QVERIFY2(marks.Collides(PositionOf(list, colliding)), colliding);
        QVERIFY(MarksMatchTheRows(list, marks));
    }

    // The view asks for the tip the way it does when the pointer rests on a row.
    void TheViewShowsTheTip()
    {
        TWindowFixture fixture(Files);
        TVantrel_Form& form = fixture.Form();
        form.High_ComboBox->setCurrentIndex(2);
        ClickRow(form.Current_ListView, 0);
        QVERIFY(ClickPicture(form.AddAll));
        Settle();
        TFileListView* mix = form.Mix_ListView;
        const QModelIndex row = mix->model()->index(ShownNames(mix).indexOf("sky-1.png"),
                                                    TRowListModel::Name);
        const QPoint at = mix->visualRect(row).center();
        QHelpEvent hover(QEvent::ToolTip, at, mix->viewport()->mapToGlobal(at));
        QApplication::sendEvent(mix->viewport(), &hover);
        QTRY_COMPARE(QToolTip::text(), "sky-1.png\n" + NotIdentifier.arg("sky-1"));
        QToolTip::hideText();
    }
};

GLIMPAK_WINDOW_TEST(TMixListTipsTest)
#include "MixListTips_test.moc"
