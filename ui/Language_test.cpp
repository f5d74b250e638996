// The window in the user's language: which translation a user gets, and that
// the English window, its boxes and its pictures hold no Korean, while the
// window without a translation keeps its Korean texts.
#include "testsupport/ui/UiTestSupport.h"

#include "ui/Artwork.h"
#include "ui/EnglishMeaning.h"
#include "ui/FileListView.h"
#include "ui/Picture.h"
#include "ui/RowListModel.h"
#include "ui/WindowLanguage.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAccessible>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>
#include <QTest>
#include <QTranslator>

#include <algorithm>
#include <memory>

namespace {

using TKind = TRecordingDialogs::TKind;

const QString English = ":/translations/glimpak_en.qm";

// Hangul syllables and jamo, compatibility jamo included.
bool HasKorean(const QString& text)
{
    static const QRegularExpression hangul("[\\x{1100}-\\x{11FF}\\x{3130}-\\x{318F}\\x{AC00}-\\x{D7AF}]");
    return text.contains(hangul);
}

// The translation installed for as long as the scope lasts; none for an
// empty resource.
class TTranslationScope {
public:
    explicit TTranslationScope(const QString& resource)
    {
        if (resource.isEmpty())
            return;
        FTranslator = std::make_unique<QTranslator>();
        if (!FTranslator->load(resource) || !QCoreApplication::installTranslator(FTranslator.get()))
            qFatal("cannot install the translation %s", qPrintable(resource));
    }
    ~TTranslationScope()
    {
        if (FTranslator)
            QCoreApplication::removeTranslator(FTranslator.get());
    }

private:
    std::unique_ptr<QTranslator> FTranslator;
};

// Where each text was found, beside the text.
using TTexts = QList<std::pair<QString, QString>>;

// The date cells are written as the locale writes dates (LC_TIME, Korean in
// these tests), not in the window's language: their first line, the date,
// is left out.
void AddModelTexts(const QAbstractItemModel& model, const QString& where, TTexts& texts)
{
    for (int column = 0; column < model.columnCount(); ++column)
        for (const int role : {int(Qt::DisplayRole), int(Qt::ToolTipRole)})
            texts << std::pair(where + " header", model.headerData(column, Qt::Horizontal, role).toString());
    for (int row = 0; row < model.rowCount(); ++row)
        for (int column = 0; column < model.columnCount(); ++column)
            for (const int role :
                 {int(Qt::DisplayRole), int(Qt::ToolTipRole), int(Qt::AccessibleDescriptionRole)}) {
                QString text = model.index(row, column).data(role).toString();
                if (column == TRowListModel::Date && role != Qt::AccessibleDescriptionRole)
                    text = text.section('\n', 1);
                texts << std::pair(where + " cell", text);
            }
}

// What the window's widgets say: their own texts, tooltips and accessible
// names and descriptions, the lists' headers and cells, and what the
// accessibility tree gives a screen reader.
void AddWidgetTexts(QWidget& window, TTexts& texts)
{
    QList<QWidget*> widgets = window.findChildren<QWidget*>();
    widgets.prepend(&window);
    for (QWidget* widget : widgets) {
        const QString where = widget->objectName().isEmpty() ? widget->metaObject()->className()
                                                             : widget->objectName();
        texts << std::pair(where + " title", widget->windowTitle())
              << std::pair(where + " tooltip", widget->toolTip())
              << std::pair(where + " name", widget->accessibleName())
              << std::pair(where + " description", widget->accessibleDescription());
        if (const auto* label = qobject_cast<QLabel*>(widget))
            texts << std::pair(where + " text", label->text());
        if (const auto* button = qobject_cast<QAbstractButton*>(widget))
            texts << std::pair(where + " text", button->text());
        if (const auto* edit = qobject_cast<QLineEdit*>(widget))
            texts << std::pair(where + " placeholder", edit->placeholderText());
        if (const auto* combo = qobject_cast<QComboBox*>(widget))
            for (int i = 0; i < combo->count(); ++i)
                texts << std::pair(where + " item", combo->itemText(i));
        if (const auto* view = qobject_cast<QAbstractItemView*>(widget); view != nullptr && view->model())
            AddModelTexts(*view->model(), where, texts);
        if (QAccessibleInterface* node = QAccessible::queryAccessibleInterface(widget))
            for (const QAccessible::Text kind :
                 {QAccessible::Name, QAccessible::Description, QAccessible::Help})
                texts << std::pair(where + " accessible", node->text(kind));
    }
}

QStringList KoreanOf(const TTexts& texts)
{
    QStringList found;
    for (const auto& [where, text] : texts)
        if (HasKorean(text))
            found << where + ": " + text;
    return found;
}

bool HasText(const TTexts& texts, const QString& wanted)
{
    return std::any_of(texts.begin(), texts.end(), [&](const auto& found) { return found.second == wanted; });
}

// Rows of every kind of mark: a name that is no Java identifier, two that
// declare one variable (one of them through an invisible character), an
// empty file, a ".png" that is no PNG.
const TWindowFixture::TFiles MarkedFiles = {
    {"sky-1.lbm", Pattern(40, 1)},
    {"x.lbm", Pattern(40, 2)},
    {"x.png", Pattern(40, 3)},
    {"a.lbm", Pattern(40, 4)},
    {QString::fromUtf8("a\xe2\x80\x8b.lbm"), Pattern(40, 5)},
    {"empty.lbm", {}},
    {"fine.lbm", Pattern(40, 6)},
};

// The window with every row in the mix list and its marks in.
void FillWithMarkedRows(TWindowFixture& fixture)
{
    TVantrel_Form& form = fixture.Form();
    form.High_ComboBox->setCurrentIndex(2);
    Settle();
    ClickRow(form.Current_ListView, 0);
    QVERIFY(ClickPicture(form.AddAll));
    QTRY_VERIFY(static_cast<std::size_t>(form.Mix_ListView->model()->rowCount()) == MarkedFiles.size());
    const QModelIndex empty = form.Mix_ListView->model()->index(
        static_cast<int>(ShownNames(form.Mix_ListView).indexOf("empty.lbm")), 0);
    QTRY_VERIFY(empty.data(Qt::ToolTipRole).toString().contains("is empty"));
}

// What the source list says of a folder without files of the type chosen
// (which type to choose), and of a folder gone.
TTexts EmptySourceTexts()
{
    TWindowFixture fixture({{"only.lbm", Pattern(40, 1)}});
    TVantrel_Form& form = fixture.Form();
    form.High_ComboBox->setCurrentIndex(1);
    Settle();
    TTexts texts{{"type hint", form.Current_ListView->toolTip()}};
    QDir(fixture.SourceFolder()).removeRecursively();
    QTest::keyClick(&form, Qt::Key_F5);
    Settle();
    texts << std::pair("gone", form.Current_ListView->accessibleDescription());
    return texts;
}

// The boxes of the runs a user meets: an empty mix list; a size below 1; a
// run whose output is already there, with leftover chunks of a longer one;
// the completion. Each box with the English meaning it shows beneath.
TTexts BoxTexts(TWindowFixture& fixture)
{
    TVantrel_Form& form = fixture.Form();
    PrepareRun(fixture, "0");
    if (!ClickPicture(form.MixingImage))
        return {};
    WriteFile(fixture.OutputFolder() + "/MixImage_1.dat", "old");
    WriteFile(fixture.OutputFolder() + "/MixImageText.txt", "old");
    WriteFile(fixture.OutputFolder() + "/MixImage_9.dat", "old");
    TypeSize(form, "1");
    for (int answer = 0; answer < 3; ++answer)
        TestDialogs().AnswerConfirm(true);
    if (!ClickPicture(form.MixingImage))
        return {};
    Settle();
    // The windows are back at rest, the mix list emptied: Mixing warns.
    TypeSize(form, "1");
    form.MixingImageMouseDown();
    form.MixingImageMouseUp();
    TTexts texts;
    for (const auto& shown : TestDialogs().Shown) {
        const QString where = QString("box %1").arg(static_cast<int>(shown.Kind));
        texts << std::pair(where, shown.Message) << std::pair(where + " caption", shown.Caption)
              << std::pair(where + " detail", shown.Detail)
              << std::pair(where + " meaning", EnglishMeaning(shown.Message));
    }
    return texts;
}

} // namespace

class TLanguageTest : public QObject {
    Q_OBJECT

private slots:
    void EachUserGetsTheTranslationOfTheirLanguage_data()
    {
        QTest::addColumn<QString>("messagesLocale");
        QTest::addColumn<QStringList>("uiLanguages");
        QTest::addColumn<QString>("translation");
        QTest::newRow("Korean") << "ko_KR.UTF-8" << QStringList{"ko-KR"} << QString();
        QTest::newRow("C") << "C" << QStringList{"C"} << QString();
        QTest::newRow("C.UTF-8, LANGUAGE=en") << "C.UTF-8" << QStringList{"en"} << QString();
        QTest::newRow("POSIX, LANGUAGE=en") << "POSIX" << QStringList{"en"} << QString();
        QTest::newRow("no locale set") << "" << QStringList{"en-US"} << QString();
        QTest::newRow("American") << "en_US.UTF-8" << QStringList{"en-US"} << English;
        QTest::newRow("British") << "en_GB.UTF-8" << QStringList{"en-GB"} << English;
        QTest::newRow("plain en") << "en" << QStringList{"en"} << English;
        QTest::newRow("Korean locale, LANGUAGE=en") << "ko_KR.UTF-8" << QStringList{"en"} << English;
        QTest::newRow("German") << "de_DE.UTF-8" << QStringList{"de-DE"} << QString();
        QTest::newRow("German, then English") << "de_DE.UTF-8" << QStringList{"de-DE", "en"} << English;
        QTest::newRow("Korean, then English") << "de_DE.UTF-8" << QStringList{"ko", "en"} << QString();
        QTest::newRow("English, then Korean") << "ko_KR.UTF-8" << QStringList{"en-US", "ko"} << English;
    }

    void EachUserGetsTheTranslationOfTheirLanguage()
    {
        QFETCH(QString, messagesLocale);
        QFETCH(QStringList, uiLanguages);
        QFETCH(QString, translation);
        QCOMPARE(TranslationFor(messagesLocale, uiLanguages), translation);
    }

    void TheEnglishWindowHasNoKorean()
    {
        const TTranslationScope english(TranslationFor("en_US.UTF-8", {"en-US"}));
        TWindowFixture fixture(MarkedFiles);
        FillWithMarkedRows(fixture);
        TTexts texts;
        AddWidgetTexts(fixture.Form(), texts);
        AddWidgetTexts(fixture.Progress(), texts);
        fixture.Progress().Cancel_ButtonClick();
        AddWidgetTexts(fixture.Progress(), texts);
        texts << EmptySourceTexts();
        const QStringList korean = KoreanOf(texts);
        QVERIFY2(korean.isEmpty(), qPrintable(korean.join('\n')));
        // What was looked at: the headers, the marks' explanations, the
        // names a screen reader hears.
        for (const char* shown : {"Name", "Files to mix", "Source drive", "Cancel", "Progress"})
            QVERIFY2(HasText(texts, shown), shown);
        QVERIFY(HasText(texts, "No .png files here, but 1 .lbm file: choose lbm as the image type"));
        QVERIFY(std::any_of(texts.begin(), texts.end(), [](const auto& found) {
            return found.second.startsWith("The folder is gone: ");
        }));
        QVERIFY(std::any_of(texts.begin(), texts.end(), [](const auto& found) {
            return found.second.startsWith("Warning: 'imgsky-1' is not a Java identifier");
        }));
    }

    void TheEnglishBoxesHaveNoKorean()
    {
        const TTranslationScope english(English);
        TWindowFixture fixture({{"a.lbm", Pattern(600, 1)}, {"b.lbm", Pattern(500, 2)}});
        const TTexts texts = BoxTexts(fixture);
        QList<TKind> kinds;
        for (const auto& shown : TestDialogs().Shown)
            kinds << shown.Kind;
        // The size refused; two files and the leftover chunk asked about; done;
        // then, the list empty, its warning and the question before the
        // chunk it writes (answered No).
        QCOMPARE(kinds, (QList<TKind>{TKind::Error, TKind::Confirm, TKind::Confirm, TKind::Confirm,
                                      TKind::Completion, TKind::Warning, TKind::Confirm}));
        const QStringList korean = KoreanOf(texts);
        QVERIFY2(korean.isEmpty(), qPrintable(korean.join('\n')));
        QVERIFY(HasText(texts, "The file " + fixture.OutputFolder() +
                                   "/MixImage_1.dat already exists. "
                                   "Replace it?"));
        QVERIFY(HasText(texts, "The output folder still holds MixImage_9.dat (1 file) from an earlier, "
                               "longer run. Remove it?"));
    }

    // The same looks without a translation find the Korean texts as they
    // always were.
    void TheWindowWithoutATranslationKeepsItsKorean()
    {
        TWindowFixture fixture(MarkedFiles);
        FillWithMarkedRows(fixture);
        TTexts texts;
        AddWidgetTexts(fixture.Form(), texts);
        AddWidgetTexts(fixture.Progress(), texts);
        for (const char* shown :
             {"이 름", "믹싱할 파일 (Files to mix)", "원본 드라이브 (Source drive)", "취    소", "진행 상태"})
            QVERIFY2(HasText(texts, QString::fromUtf8(shown)), shown);
        const QStringList empty = KoreanOf(EmptySourceTexts());
        QCOMPARE(empty.size(), 2);
        TWindowFixture runs({{"a.lbm", Pattern(600, 1)}, {"b.lbm", Pattern(500, 2)}});
        const TTexts boxes = BoxTexts(runs);
        QVERIFY(HasText(boxes, QString::fromUtf8("믹싱될 파일을 선택해 주십시오")));
        QVERIFY(HasText(boxes, "Please choose the files to mix."));
        QVERIFY(HasText(boxes, QString::fromUtf8("이미 파일이 존재합니다.\n") + runs.OutputFolder() +
                                   QString::fromUtf8("/MixImage_1.dat을/를 \n덮어씌우시겠습니까?")));
    }

    // The captions painted into the pictures follow the language too.
    void ThePicturesCaptionsFollowTheLanguage()
    {
        const QStringList pictures = QDir(":/assets").entryList({"*.svg"});
        QVERIFY(pictures.contains("top_bar.svg"));
        QStringList korean;
        for (const QString& picture : pictures)
            if (HasKorean(QString::fromUtf8(TranslatedArtwork(":/assets/" + picture))))
                korean << picture;
        QCOMPARE(korean, QStringList{"top_bar.svg"});
        const TTranslationScope english(English);
        for (const QString& picture : pictures) {
            const QString svg = QString::fromUtf8(TranslatedArtwork(":/assets/" + picture));
            QVERIFY2(!HasKorean(svg), qPrintable(picture));
        }
        QVERIFY(QString::fromUtf8(TranslatedArtwork(":/assets/top_bar.svg")).contains(">Image type</text>"));
    }
};

GLIMPAK_WINDOW_TEST(TLanguageTest)
#include "Language_test.moc"
