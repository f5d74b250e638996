// What a file list shows beyond its rows: headings that stand apart, a date
// column whose date fits, rows a drag can start from, and the picture in a
// PNG row's tooltip.
#include "UiTestSupport.h"

#include "FileListView.h"
#include "RowListModel.h"

#include <QBuffer>
#include <QComboBox>
#include <QHeaderView>
#include <QImage>
#include <QRegularExpression>
#include <QTest>
#include <QTextDocument>
#include <QUrl>

#include <sys/stat.h>
#include <utime.h>

namespace {

// Where the drawing of one column of a picture ends, counted from the
// column's right edge: the first column, going left, that holds a pixel
// darker than the background.
int InkGapFromRight(const QImage& image, int left, int right, int top, int bottom)
{
    const QRgb background = image.pixel(right - 1, top + (bottom - top) / 2);
    for (int x = right - 1; x >= left; --x)
        for (int y = top; y < bottom; ++y)
            if (qGray(image.pixel(x, y)) + 60 < qGray(background))
                return right - 1 - x;
    return -1;
}

int InkGapFromLeft(const QImage& image, int left, int right, int top, int bottom)
{
    const QRgb background = image.pixel(left + 1, top + (bottom - top) / 2);
    for (int x = left + 1; x < right; ++x)
        for (int y = top; y < bottom; ++y)
            if (qGray(image.pixel(x, y)) + 60 < qGray(background))
                return x - left;
    return -1;
}

QByteArray PngOf(QSize size)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::red);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

void SetModified(const QString& path, std::time_t when)
{
    const utimbuf times{when, when};
    if (utime(QFile::encodeName(path).constData(), &times) != 0)
        qFatal("cannot date %s", qPrintable(path));
}

} // namespace

class TListLooksTest : public QObject {
    Q_OBJECT

private slots:
    void HeadingsSitAsFarFromTheDividerAsTheCells()
    {
        TWindowFixture fixture({{"a.lbm", Pattern(1, 1)}});
        TFileListView* view = fixture.Form().Current_ListView;
        Settle();
        QHeaderView* header = view->header();
        const QImage heading = header->grab().toImage();
        const QImage cells = view->viewport()->grab().toImage();
        const int sizeLeft = header->sectionViewportPosition(TRowListModel::Size);
        const int sizeRight = sizeLeft + header->sectionSize(TRowListModel::Size);
        const int dateRight = sizeRight + header->sectionSize(TRowListModel::Date);
        const int rowBottom = view->visualRect(view->model()->index(0, 0)).bottom();

        // "크 기" is right-aligned like the sizes below it, "날 짜" left-aligned
        // like the dates: each keeps at least the cells' distance from the
        // divider between them, so the two headings do not run together.
        const int cellRight = InkGapFromRight(cells, sizeLeft, sizeRight, 0, rowBottom);
        const int headingRight = InkGapFromRight(heading, sizeLeft, sizeRight, 2, heading.height() - 2);
        const int cellLeft = InkGapFromLeft(cells, sizeRight, dateRight, 0, rowBottom);
        const int headingLeft = InkGapFromLeft(heading, sizeRight, dateRight, 2, heading.height() - 2);
        QVERIFY2(cellRight > 0 && cellLeft > 0, "no cell text found");
        QVERIFY2(headingRight >= cellRight - 1,
                 qPrintable(QString("heading %1 px, cell %2 px").arg(headingRight).arg(cellRight)));
        QVERIFY2(headingLeft >= cellLeft - 1,
                 qPrintable(QString("heading %1 px, cell %2 px").arg(headingLeft).arg(cellLeft)));
    }

    void TheDateColumnShowsTheNumericShortDate_data()
    {
        QTest::addColumn<std::time_t>("modified");
        QTest::addColumn<QString>("shown");
        // The window's tests run under ko_KR.UTF-8 and UTC.
        QTest::newRow("afternoon") << std::time_t{1797771845} << "26. 12. 20. 13시 04분 05초";
        QTest::newRow("midnight shows the date alone") << std::time_t{1797724800} << "26. 12. 20.";
    }

    void TheDateColumnShowsTheNumericShortDate()
    {
        QFETCH(std::time_t, modified);
        QFETCH(QString, shown);
        TWindowFixture fixture({});
        WriteFile(fixture.SourceFolder() + "/a.lbm", Pattern(1, 1));
        SetModified(fixture.SourceFolder() + "/a.lbm", modified);
        TVantrel_Form& form = fixture.Form();
        form.RescanSource();
        Settle();
        const QModelIndex date = form.Current_ListView->model()->index(0, TRowListModel::Date);
        QCOMPARE(date.data().toString(), shown);
        QCOMPARE(date.data(Qt::ToolTipRole).toString(), shown);
        // The date itself is not cut off by the column.
        const QFontMetrics metrics(form.Current_ListView->font());
        QVERIFY(metrics.horizontalAdvance("26. 12. 20.") <
                form.Current_ListView->header()->sectionSize(TRowListModel::Date) - 6);
    }

    void APngRowsTooltipShowsThePictureWithin128Pixels_data()
    {
        QTest::addColumn<QSize>("picture");
        QTest::addColumn<QSize>("shown");
        QTest::newRow("wide, scaled down") << QSize(512, 256) << QSize(128, 64);
        QTest::newRow("tall, scaled down") << QSize(100, 400) << QSize(32, 128);
        QTest::newRow("small, as it is") << QSize(16, 24) << QSize(16, 24);
    }

    void APngRowsTooltipShowsThePictureWithin128Pixels()
    {
        QFETCH(QSize, picture);
        QFETCH(QSize, shown);
        TWindowFixture fixture({{"s.png", PngOf(picture)}, {"t.lbm", PngOf(picture)}});
        TVantrel_Form& form = fixture.Form();
        form.High_ComboBox->setCurrentIndex(2);
        Settle();
        const QAbstractItemModel* model = form.Current_ListView->model();
        QCOMPARE(ShownNames(form.Current_ListView), QStringList({"s.png", "t.lbm"}));

        // The tooltip is rich text as a tooltip shows it; its image must load.
        const QString tip = model->index(0, TRowListModel::Name).data(Qt::ToolTipRole).toString();
        QVERIFY(Qt::mightBeRichText(tip));
        QTextDocument document;
        document.setHtml(tip);
        QVERIFY(document.toPlainText().contains("s.png"));
        const QRegularExpressionMatch source = QRegularExpression("src=\"([^\"]+)\"").match(tip);
        QVERIFY(source.hasMatch());
        const QImage thumbnail =
            document.resource(QTextDocument::ImageResource, QUrl(source.captured(1))).value<QImage>();
        QCOMPARE(thumbnail.size(), shown);
        QCOMPARE(thumbnail.pixelColor(shown.width() / 2, shown.height() / 2), QColor(Qt::red));

        // An .lbm row keeps its text, whatever its bytes are.
        QCOMPARE(model->index(1, TRowListModel::Name).data(Qt::ToolTipRole).toString(), QString("t.lbm"));
    }

    void APngThatIsNoPictureKeepsTheTextTooltip()
    {
        TWindowFixture fixture({{"broken.png", Pattern(300, 1)}});
        TVantrel_Form& form = fixture.Form();
        form.High_ComboBox->setCurrentIndex(1);
        Settle();
        QCOMPARE(form.Current_ListView->model()->index(0, TRowListModel::Name).data(Qt::ToolTipRole).toString(),
                 QString("broken.png"));
    }

    void EveryRowCanStartADrag()
    {
        TWindowFixture fixture({{"a.lbm", Pattern(1, 1)}, {"b.lbm", Pattern(2, 2)}});
        TVantrel_Form& form = fixture.Form();
        ClickEmptyPart(form.Current_ListView);
        QVERIFY(ClickPicture(form.AddAll));
        Settle();
        for (TFileListView* view : {form.Current_ListView, form.Mix_ListView}) {
            QVERIFY(view->dragEnabled());
            for (int row = 0; row < 2; ++row)
                for (int column = 0; column < TRowListModel::ColumnCount; ++column)
                    QVERIFY(view->model()->index(row, column).flags().testFlag(Qt::ItemIsDragEnabled));
        }
    }
};

GLIMPAK_WINDOW_TEST(TListLooksTest)
#include "ListLooks_test.moc"
