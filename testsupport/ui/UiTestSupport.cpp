/*
 * Drives the program's windows as a user would, with mouse and key events, and reads back what the
 * lists and message boxes showed. RunWindowTest pins the locale and builds the application; each
 * TWindowFixture then opens the windows on a fresh folder, and both use the recorder from
 * TestDialogs. The click helpers end with Settle, so that posted work has run before a test looks
 * at the result. Broken preconditions mostly end the process through qFatal.
 */
#include "testsupport/ui/UiTestSupport.h"

#include "ui/DirectoryListBox.h"
#include "ui/FileListView.h"
#include "ui/GlimpakApplication.h"
#include "ui/Picture.h"
#include "ui/RowListModel.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QTest>

#include <clocale>
#include <cstdlib>
#include <ctime>

void TRecordingDialogs::Warning(QWidget*, const QString& message, const QString& caption)
{
    Record(TKind::Warning, message, caption);
}

bool TRecordingDialogs::Confirm(QWidget*, const QString& message)
{
    // Recording comes first and runs the WhileShown callback, so the callback can still queue the
    // answer to this very question.
    Record(TKind::Confirm, message, "Confirm");
    if (FAnswers.empty())
        return false;
    const bool yes = FAnswers.front();
    FAnswers.pop();
    return yes;
}

void TRecordingDialogs::Completion(QWidget*, const QString& message, const QString& caption)
{
    Record(TKind::Completion, message, caption);
}

void TRecordingDialogs::Error(QWidget*, const QString& message, const QString& reason)
{
    Record(TKind::Error, message, "GLIMPAK", reason);
}

void TRecordingDialogs::Reset()
{
    Shown.clear();
    FAnswers = {};
    FLook = {};
}

void TRecordingDialogs::Record(TKind kind, const QString& message, const QString& caption,
                               const QString& detail)
{
    Shown.append({kind, message, caption, detail});
    // The reference points into Shown, so the callback may use it only until Shown grows or is
    // cleared.
    if (FLook)
        FLook(Shown.back());
}

TRecordingDialogs& TestDialogs()
{
    static TRecordingDialogs dialogs;
    return dialogs;
}

TWindowFixture::TWindowFixture(const TFiles& sourceFiles) : FStartFolder(QDir::currentPath())
{
    QDir(Root()).mkpath("src");
    QDir(Root()).mkpath("out");
    for (const auto& [name, bytes] : sourceFiles) {
        const QString path = SourceFolder() + "/" + name;
        QDir().mkpath(QFileInfo(path).path());
        WriteFile(path, bytes);
    }
    TestDialogs().Reset();
    // The files are written and the folder made current before the windows are built, because the
    // windows start from there.
    QDir::setCurrent(SourceFolder());
    FWindows = std::make_unique<TGlimpakWindows>(TestDialogs());
    Form().show();
    if (!QTest::qWaitForWindowExposed(&Form()))
        qFatal("the main window did not show");
    Settle();
}

TWindowFixture::~TWindowFixture()
{
    // The windows close while their folder still exists, and the process leaves that folder before
    // FRoot, destroyed after this body, removes it. The last Reset also drops a callback that may
    // refer to the finished test's variables.
    FWindows.reset();
    QDir::setCurrent(FStartFolder);
    TestDialogs().Reset();
}

void WriteFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
        qFatal("cannot write %s", qPrintable(path));
}

// A file that cannot be opened reads as empty, whereas the std::string overload throws.
QByteArray ReadFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

QByteArray Pattern(int length, int seed)
{
    // The casts select the overload from TestSupport.h; plain int arguments would call this
    // function again without end.
    return QByteArray::fromStdString(
        ::Pattern(static_cast<std::size_t>(length), static_cast<unsigned>(seed)));
}

void Settle()
{
    // A release posts its command, and the command posts the lists' catch-up.
    for (int pass = 0; pass < 3; ++pass)
        QCoreApplication::processEvents();
}

QStringList ListedNames(TRowList& list)
{
    QStringList names;
    for (const std::string& name : Names(list))
        names << QFile::decodeName(QByteArray::fromStdString(name));
    return names;
}

QStringList ShownNames(const TFileListView* view)
{
    QStringList names;
    const QAbstractItemModel* model = view->model();
    for (int row = 0; row < model->rowCount(); ++row)
        names << model->index(row, TRowListModel::Name).data().toString();
    return names;
}

void ClickRow(TFileListView* view, int row, Qt::KeyboardModifiers modifiers)
{
    // The view must have caught up with its rows before the index is taken, and the row must be
    // scrolled into sight before its rectangle gives a point inside the viewport.
    Settle();
    const QModelIndex index = view->model()->index(row, TRowListModel::Name);
    view->scrollTo(index);
    QTest::mouseClick(view->viewport(), Qt::LeftButton, modifiers, view->visualRect(index).center());
    Settle();
}

void ClickEmptyPart(TFileListView* view)
{
    // Three pixels above the lower edge, which is empty only while the rows do not fill the view.
    const QPoint belowRows(view->viewport()->width() / 2, view->viewport()->height() - 3);
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, belowRows);
    Settle();
}

bool ClickPicture(TPicture* picture, Qt::MouseButton button)
{
    if (!picture->isVisible())
        return false;
    QTest::mousePress(picture, button);
    QTest::mouseRelease(picture, button);
    Settle();
    return true;
}

void WaitForSubfolders(const TDirectoryListBox* list)
{
    // Waiting keeps the event loop running, so the worker's result can arrive; after 20 seconds
    // the process ends.
    if (!QTest::qWaitFor([list] { return list->SubfoldersShown(); }, 20000))
        qFatal("%s never showed the subfolders of %s", qPrintable(list->objectName()),
               list->Directory().c_str());
}

void OpenFolder(TDirectoryListBox* list, const QString& text)
{
    // A folder opened just before may still be loading, as when PrepareRun opens two in a row.
    WaitForSubfolders(list);
    const QList<QListWidgetItem*> found = list->findItems(text, Qt::MatchExactly);
    if (found.isEmpty())
        qFatal("no folder %s in %s", qPrintable(text), qPrintable(list->objectName()));
    const QPoint centre = list->visualItemRect(found.front()).center();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, centre);
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, centre);
    Settle();
}

TListing Listing(const QString& folder, bool withTimes)
{
    const std::string path = QFile::encodeName(folder).toStdString();
    if (!withTimes)
        return Listing(path);
    TListing listing = StampedListing(path);
    listing.erase(".");
    return listing;
}

void AgeAll(const QString& folder)
{
    AgeAll(QFile::encodeName(folder).toStdString());
}

void TypeSize(TVantrel_Form& form, const QString& text)
{
    // The first character typed replaces the selection. An empty text types nothing, so old
    // content stays and the comparison at the end fails.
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

// A failed check returns from this helper only, so the caller runs on unless it asks QTest whether
// the test has failed.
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

TShowWatch::TShowWatch(QWidget& window, std::function<void()> shown) : FShown(std::move(shown))
{
    window.installEventFilter(this);
}

bool TShowWatch::eventFilter(QObject*, QEvent* event)
{
    if (event->type() == QEvent::Show)
        FShown();
    // False lets the event go on to the window, which handles it after the callback has run.
    return false;
}

int RunWindowTest(int argc, char** argv, const std::function<int(int, char**)>& runTests)
{
    // These must be set before the application is constructed, since it reads the locale from the
    // environment at that point.
    setenv("LOCPATH", TestLocaleDir().c_str(), 1);
    setenv("LC_ALL", "ko_KR.UTF-8", 1);
    setenv("TZ", "UTC", 1);
    tzset();
    TGlimpakApplication application(argc, argv, TestDialogs());
    // The application has just taken the locale from the environment.
    const char* locale = std::setlocale(LC_ALL, nullptr);
    if (locale == nullptr || std::string(locale) != "ko_KR.UTF-8")
        qFatal("test locale ko_KR.UTF-8 is missing from %s", TestLocaleDir().c_str());
    return runTests(argc, argv);
}
