// What a file list shows beyond its rows: headings that stand apart, a date
// column whose date fits, rows a drag can start from, and the picture in a
// PNG row's tooltip.
#include "testsupport/ui/UiTestSupport.h"

#include "ui/DateColumn.h"

#include "ui/FileListView.h"
#include "ui/Picture.h"
#include "ui/RowListModel.h"

#include <QBuffer>
#include <QComboBox>
#include <QHeaderView>
#include <QImage>
#include <QRegularExpression>
#include <QScrollBar>
#include <QTest>
#include <QTextDocument>
#include <QUrl>

#include <algorithm>
#include <vector>

#include <sys/stat.h>
#include <utime.h>

namespace {

// Which columns of a strip of the picture hold ink.
std::vector<bool> InkColumns(const QImage& image, int left, int right, int top, int bottom)
{
    std::vector<bool> ink;
    // The right and bottom bounds are left out, so strips that share an edge never count a column
    // twice. One pixel with a grey value below 110 (of 255) marks the whole column, and the scan
    // down it stops there.
    for (int x = left; x < right; ++x) {
        bool found = false;
        for (int y = top; y < bottom && !found; ++y)
            found = qGray(image.pixel(x, y)) < 110;
        ink.push_back(found);
    }
    return ink;
}

// The number of blank columns on the left. Without any ink the search ends at the vector's end, so
// the result is the strip's full width.
int FirstInk(const std::vector<bool>& ink)
{
    return static_cast<int>(std::find(ink.begin(), ink.end(), true) - ink.begin());
}

// The same search from the right: the number of blank columns after the last inked one, or the
// full width for a blank strip.
int BlankAfterLastInk(const std::vector<bool>& ink)
{
    return static_cast<int>(std::find(ink.rbegin(), ink.rend(), true) - ink.rbegin());
}

// The widest blank between two inked columns: the space inside a heading.
int WidestBlankInside(const std::vector<bool>& ink)
{
    int widest = 0;
    int blank = 0;
    // Starting at the first ink leaves out the left margin. The right margin drops out too,
    // because a blank is measured only when an inked column closes it. For 0 1 0 0 1 0 the run of
    // two is taken at the fifth column, the last blank is never compared, and the result is 2. A
    // strip without ink skips the loop and gives 0.
    for (std::size_t x = static_cast<std::size_t>(FirstInk(ink)); x < ink.size(); ++x) {
        if (!ink[x]) {
            ++blank;
            continue;
        }
        widest = std::max(widest, blank);
        blank = 0;
    }
    return widest;
}

QByteArray PngOf(QSize size, QImage::Format format = QImage::Format_RGB32)
{
    QImage image(size, format);
    image.fill(Qt::red);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    // QImage::save needs a device that is already open for writing; what it writes lands in bytes
    // through the buffer.
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// Sets both the access and the modification time, in whole seconds since 1970. A failure ends the
// whole test program, since a file with the wrong date would only make later comparisons
// misleading.
void SetModified(const QString& path, std::time_t when)
{
    const utimbuf times{when, when};
    if (utime(QFile::encodeName(path).constData(), &times) != 0)
        qFatal("cannot date %s", qPrintable(path));
}

} // namespace

// Each test builds its own TWindowFixture with the files it needs and reads the result from the
// window's lists, their models or their headers. Qt Test calls a function ending in _data before
// its namesake, then runs the namesake once for each row. QFETCH finds a column by its variable's
// name, so the names and types in the two must agree.
class TListLooksTest : public QObject {
    Q_OBJECT

private slots:
    void TheSizeAndDateHeadingsReadAsTwoWords()
    {
        TWindowFixture fixture({});
        TFileListView* view = fixture.Form().Current_ListView;
        QHeaderView* header = view->horizontalHeader();
        const QImage heading = header->grab().toImage();
        const int sizeLeft = header->sectionViewportPosition(TRowListModel::Size);
        const int sizeRight = sizeLeft + header->sectionSize(TRowListModel::Size);
        // Adding the widths up holds only while the date section stands directly to the right of
        // the size section.
        const int dateRight = sizeRight + header->sectionSize(TRowListModel::Date);
        // The two pixel rows at the top and at the bottom are left out, so a line drawn along the
        // header's edge is not taken for ink.
        const std::vector<bool> size = InkColumns(heading, sizeLeft, sizeRight, 2, heading.height() - 2);
        const std::vector<bool> date = InkColumns(heading, sizeRight, dateRight, 2, heading.height() - 2);
        // "크 기" and "날 짜" each hold a blank; the space between the two
        // headings must be wider, or "크 기날 짜" reads as one word.
        const int between = BlankAfterLastInk(size) + FirstInk(date);
        // The gap has to beat the wider of the two inner blanks, and being equal is not enough.
        const int inside = std::max(WidestBlankInside(size), WidestBlankInside(date));
        QVERIFY2(between > inside,
                 qPrintable(QString("between %1 px, inside %2 px").arg(between).arg(inside)));
    }

    void TheDateColumnShowsTheNumericShortDate_data()
    {
        QTest::addColumn<std::time_t>("modified");
        QTest::addColumn<QString>("shown");
        // The window's tests run under ko_KR.UTF-8 and UTC.
        QTest::addColumn<QString>("tip");
        // 1797771845 is 47045 seconds past midnight: 13 hours (46800), 4 minutes (240) and 5
        // seconds.
        QTest::newRow("afternoon: the time in the tooltip") << std::time_t{1797771845} << "26. 12. 20."
                                                            << "26. 12. 20. 13시 04분 05초";
        // 1797724800 is exactly 20807 days of 86400 seconds, so the time of day is zero and the
        // tooltip has no time to add.
        QTest::newRow("midnight shows the date alone") << std::time_t{1797724800} << "26. 12. 20."
                                                       << "26. 12. 20.";
    }

    void TheDateColumnShowsTheNumericShortDate()
    {
        QFETCH(std::time_t, modified);
        QFETCH(QString, shown);
        QFETCH(QString, tip);
        TWindowFixture fixture({});
        WriteFile(fixture.SourceFolder() + "/a.lbm", Pattern(1, 1));
        // The order matters: writing the file gives it the current time, so it is dated
        // afterwards, and the rescan comes last because the window was already up before the file
        // existed.
        SetModified(fixture.SourceFolder() + "/a.lbm", modified);
        TVantrel_Form& form = fixture.Form();
        form.RescanSource();
        Settle();
        const QModelIndex date = form.Current_ListView->model()->index(0, TRowListModel::Date);
        QCOMPARE(date.data().toString(), shown);
        QCOMPARE(date.data(Qt::ToolTipRole).toString(), tip);
    }

    void TheNumericDateFitsTheColumnInEveryLocale_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("shown");
        QTest::newRow("C spells the month: the numeric form instead") << "C"
                                                                      << "26-12-20";
        QTest::newRow("American English") << "en_US"
                                          << "12/20/26";
        QTest::newRow("German") << "de_DE"
                                << "20.12.26";
        QTest::newRow("Korean") << "ko_KR"
                                << "26. 12. 20.";
        QTest::newRow("British English") << "en_GB"
                                         << "20/12/26";
    }

    void TheNumericDateFitsTheColumnInEveryLocale()
    {
        QFETCH(QString, locale);
        QFETCH(QString, shown);
        // NumericDate needs no window; the fixture is here for the list's real font and column
        // width, which the text is measured against.
        TWindowFixture fixture({});
        const QString text = NumericDate(QDate(2026, 12, 20), QLocale(locale));
        QCOMPARE(text, shown);
        // Whole within the column, beside the cell's margins.
        const QFontMetrics metrics(fixture.Form().Current_ListView->font());
        QVERIFY2(metrics.horizontalAdvance(text) <
                     fixture.Form().Current_ListView->horizontalHeader()->sectionSize(TRowListModel::Date) -
                         6,
                 qPrintable(text));
    }

    void APngRowsTooltipShowsThePictureWithin128Pixels_data()
    {
        QTest::addColumn<QSize>("picture");
        QTest::addColumn<QSize>("shown");
        // The longer side sets the scale: 512 to 128 is a quarter, so 256 becomes 64. In the next
        // row 400 to 128 is 0.32, so 100 becomes 32.
        QTest::newRow("wide, scaled down") << QSize(512, 256) << QSize(128, 64);
        QTest::newRow("tall, scaled down") << QSize(100, 400) << QSize(32, 128);
        QTest::newRow("small, as it is") << QSize(16, 24) << QSize(16, 24);
        // Scaled in proportion, the width would be 128 / 300, less than half a pixel. A side must
        // stay at least 1, or there would be no picture left; the next row asks the same of the
        // height.
        QTest::newRow("a strip one pixel wide") << QSize(1, 300) << QSize(1, 128);
        QTest::newRow("a strip one pixel high") << QSize(500, 1) << QSize(128, 1);
    }

    void APngRowsTooltipShowsThePictureWithin128Pixels()
    {
        QFETCH(QSize, picture);
        QFETCH(QSize, shown);
        // Both files hold the same PNG bytes, so only the extension can account for the difference
        // between their tooltips.
        TWindowFixture fixture({{"s.png", PngOf(picture)}, {"t.lbm", PngOf(picture)}});
        TVantrel_Form& form = fixture.Form();
        form.High_ComboBox->setCurrentIndex(2);
        Settle();
        const QAbstractItemModel* model = form.Current_ListView->model();
        // Pins the order of the rows, as the checks below reach them by number: 0 is the PNG and 1
        // the .lbm.
        QCOMPARE(ShownNames(form.Current_ListView), QStringList({"s.png", "t.lbm"}));

        // The tooltip is rich text as a tooltip shows it; its image must load.
        const QString tip = model->index(0, TRowListModel::Name).data(Qt::ToolTipRole).toString();
        // QToolTip makes the same guess to choose between rich and plain text; if it failed, the
        // user would see the markup itself.
        QVERIFY(Qt::mightBeRichText(tip));
        QTextDocument document;
        document.setHtml(tip);
        QVERIFY(document.toPlainText().contains("s.png"));
        const QRegularExpressionMatch source = QRegularExpression("src=\"([^\"]+)\"").match(tip);
        QVERIFY(source.hasMatch());
        // An image that does not load comes out as a null QImage, whose size of 0 x 0 fails the
        // comparison below.
        const QImage thumbnail =
            document.resource(QTextDocument::ImageResource, QUrl(source.captured(1))).value<QImage>();
        QCOMPARE(thumbnail.size(), shown);
        // For a side of one pixel the halved coordinate is 0, which is still inside the image. The
        // picture is one flat colour, so scaling must leave the red exact.
        QCOMPARE(thumbnail.pixelColor(shown.width() / 2, shown.height() / 2), QColor(Qt::red));

        // An .lbm row keeps its text, whatever its bytes are.
        QCOMPARE(model->index(1, TRowListModel::Name).data(Qt::ToolTipRole).toString(), QString("t.lbm"));
    }

    // The name column makes room for a vertical scroll bar, so that no
    // horizontal one comes with it; in a larger window it is wider.
    void TheColumnsFitBesideTheVerticalScrollBar()
    {
        TWindowFixture::TFiles many;
        for (int i = 0; i < 40; ++i)
            many.emplace_back(QString("f%1.lbm").arg(i, 2, 10, QChar('0')), Pattern(1, i));
        TWindowFixture fixture(many);
        TVantrel_Form& form = fixture.Form();
        // Nothing has been added to the mix list, so it has no rows to scroll and shows the name
        // column's full width.
        const TFileListView* empty = form.Mix_ListView;
        const TFileListView* full = form.Current_ListView;
        // The scroll bar appears only when the view lays out its rows, so the test waits for it
        // before measuring.
        QTRY_VERIFY(full->verticalScrollBar()->isVisible());
        QVERIFY(!full->horizontalScrollBar()->isVisible());
        QCOMPARE(empty->horizontalHeader()->sectionSize(TRowListModel::Name), 250);
        QCOMPARE(full->horizontalHeader()->sectionSize(TRowListModel::Name),
                 250 - full->verticalScrollBar()->width());

        // 200 pixels wider than 640, all of which go to the name column: 250 + 200 = 450. The
        // height stays at 480, so the forty rows still need their vertical scroll bar.
        form.resize(840, 480);
        QTRY_COMPARE(empty->horizontalHeader()->sectionSize(TRowListModel::Name), 450);
        QVERIFY(!full->horizontalScrollBar()->isVisible());
    }

    void APngWithoutAPictureToShowKeepsTheTextTooltip()
    {
        // One bit a pixel keeps the file small; the window would still have to
        // decode 25 million pixels.
        const QByteArray huge = PngOf(QSize(5000, 5000), QImage::Format_Mono);
        TWindowFixture fixture({{"broken.png", Pattern(300, 1)}, {"huge.png", huge}});
        TVantrel_Form& form = fixture.Form();
        // This choice lists the .png files, which puts broken.png in row 0 and huge.png in row 1.
        form.High_ComboBox->setCurrentIndex(1);
        Settle();
        const QAbstractItemModel* model = form.Current_ListView->model();
        QCOMPARE(model->index(0, TRowListModel::Name).data(Qt::ToolTipRole).toString(),
                 QString("broken.png"));
        QCOMPARE(model->index(1, TRowListModel::Name).data(Qt::ToolTipRole).toString(), QString("huge.png"));
    }

    // Started where the images are of the other type, the empty source list
    // says which type finds them; once it is chosen, the hint goes.
    void AnEmptySourceListNamesTheTypeThatWouldFindFiles()
    {
        TWindowFixture fixture({{"a.png", Pattern(1, 1)}, {"b.png", Pattern(2, 2)}});
        TVantrel_Form& form = fixture.Form();
        Settle();
        // No type has been chosen yet: the window starts with .lbm, which matches neither file.
        QCOMPARE(form.Current_ListView->model()->rowCount(), 0);
        QCOMPARE(
            form.Current_ListView->toolTip(),
            QString::fromUtf8("이 폴더에는 .lbm 파일이 없고 .png 파일이 2개 있습니다: 이미지타입에서 png를 "
                              "고르십시오 (no .lbm files here, but 2 .png files: choose png as the image "
                              "type)"));
        form.High_ComboBox->setCurrentIndex(1);
        Settle();
        QCOMPARE(form.Current_ListView->model()->rowCount(), 2);
        QCOMPARE(form.Current_ListView->toolTip(), QString());
    }

    void CharactersThatReorderANameAreShownByTheirCode_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("shown");
        // The character is replaced by a backslash, a u and its four hex digits, as plain text;
        // the doubled backslash in the literal stands for one on the screen.
        QTest::newRow("right-to-left override")
            << QString::fromUtf8("abc\u202Egpj.lbm") << "abc\\u202Egpj.lbm";
        QTest::newRow("isolate and mark")
            << QString::fromUtf8("a\u2067b\u200F.lbm") << "a\\u2067b\\u200F.lbm";
        // Being outside ASCII is no reason to replace a character; only those that change the
        // reading order are.
        QTest::newRow("Korean is left alone")
            << QString::fromUtf8("하늘.lbm") << QString::fromUtf8("하늘.lbm");
    }

    // In the list and its tooltip, in both lists.
    void CharactersThatReorderANameAreShownByTheirCode()
    {
        QFETCH(QString, name);
        QFETCH(QString, shown);
        TWindowFixture fixture({{name, Pattern(10, 1)}});
        TVantrel_Form& form = fixture.Form();
        Settle();
        ClickRow(form.Current_ListView, 0);
        QVERIFY(ClickPicture(form.AddAll));
        Settle();
        for (const TFileListView* view : {form.Current_ListView, form.Mix_ListView}) {
            const QModelIndex cell = view->model()->index(0, TRowListModel::Name);
            QCOMPARE(cell.data().toString(), shown);
            // Only the start is compared, because a mix list tooltip may go on with a line about
            // why the row's declaration will not compile.
            QVERIFY(cell.data(Qt::ToolTipRole).toString().startsWith(shown));
        }
    }

    void EveryRowCanStartADrag()
    {
        TWindowFixture fixture({{"a.lbm", Pattern(1, 1)}, {"b.lbm", Pattern(2, 2)}});
        TVantrel_Form& form = fixture.Form();
        ClickEmptyPart(form.Current_ListView);
        QVERIFY(ClickPicture(form.AddAll));
        Settle();
        for (TFileListView* view : {form.Current_ListView, form.Mix_ListView}) {
            // Qt starts a drag only if the view allows it and the item under the pointer carries
            // the drag flag, so both are checked, the flag in each column of both rows.
            QVERIFY(view->dragEnabled());
            for (int row = 0; row < 2; ++row)
                for (int column = 0; column < TRowListModel::ColumnCount; ++column)
                    QVERIFY(view->model()->index(row, column).flags().testFlag(Qt::ItemIsDragEnabled));
        }
    }
};

// The class has its Q_OBJECT in a .cpp file, so the moc output is included at the end, where the
// class is already declared.
GLIMPAK_WINDOW_TEST(TListLooksTest)
#include "ListLooks_test.moc"
