/*
 * Drives the real windows for tests, inside a throwaway folder and under a fixed locale and time
 * zone. RunWindowTest prepares the environment and builds the application before any test runs.
 * Each TWindowFixture then fills its own folder, makes it the current one and shows the windows,
 * whose dialogs go to the single recorder behind TestDialogs. The mouse helpers let posted events
 * run after a click, so a test can read the lists straight away.
 */
#include "UiTestSupport.h"

#include "DirectoryListBox.h"
#include "FileListView.h"
#include "GlimpakApplication.h"
#include "Picture.h"
#include "RowListModel.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>

#include <clocale>
#include <cstdlib>
#include <ctime>
#include <filesystem>

void TRecordingDialogs::Warning(QWidget*, const QString& message, const QString& caption)
{
    Record(TKind::Warning, message, caption);
}

bool TRecordingDialogs::Confirm(QWidget*, const QString& message)
{
    // Recorded before an answer is taken, so FLook runs while the question is still open.
    Record(TKind::Confirm, message, "Confirm");
    // Answers are used in the order queued, and an empty queue means no: with only true queued,
    // the first question gets true and the second false.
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
    // Appended before the callback runs, so FLook finds the new entry already last in Shown.
    Shown.append({kind, message, caption, detail});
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
    if (!FRoot.isValid())
        qFatal("cannot create a temporary folder");
    QDir(Root()).mkpath("src");
    QDir(Root()).mkpath("out");
    for (const auto& [name, bytes] : sourceFiles) {
        const QString path = SourceFolder() + "/" + name;
        // A name may hold subfolders: "sub/a.lbm" needs src/sub first, because opening a file does
        // not create its folder.
        QDir().mkpath(QFileInfo(path).path());
        WriteFile(path, bytes);
    }
    // The recorder outlives each fixture, so leftovers are cleared before the new windows can show
    // a dialog.
    TestDialogs().Reset();
    QDir::setCurrent(SourceFolder());
    FWindows = std::make_unique<TGlimpakWindows>(TestDialogs());
    Form().show();
    if (!QTest::qWaitForWindowExposed(&Form()))
        qFatal("the main window did not show");
    Settle();
}

TWindowFixture::~TWindowFixture()
{
    // The windows go first, while their folder and the recorder still exist; the current folder
    // then moves out of the tree about to be deleted.
    FWindows.reset();
    QDir::setCurrent(FStartFolder);
    TestDialogs().Reset();
    // By bytes: QTemporaryDir cannot remove a name that does not decode.
    std::error_code ignored;
    std::filesystem::remove_all(std::filesystem::path(QFile::encodeName(FRoot.path()).toStdString()), ignored);
}

void WriteFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
        qFatal("cannot write %s", qPrintable(path));
}

// A file that cannot be opened reads as empty, just like one of zero length.
QByteArray ReadFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

QByteArray Pattern(int length, int seed)
{
    QByteArray bytes(length, '\0');
    // Repeatable bytes that wrap at 256: seed 1 gives 31, 38, 45, and at index 33 the sum 262
    // becomes 6.
    for (int i = 0; i < length; ++i)
        bytes[i] = static_cast<char>((i * 7 + seed * 31) & 0xFF);
    return bytes;
}

void Settle()
{
    // A release posts its command, and the command posts the lists' catch-up.
    for (int pass = 0; pass < 3; ++pass)
        QCoreApplication::processEvents();
}

QStringList Names(const TRowList& list)
{
    QStringList names;
    for (std::size_t i = 0; i < list.Count(); ++i)
        names << QString::fromStdString(list.Row(i).Name);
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
    Settle();
    const QModelIndex index = view->model()->index(row, TRowListModel::Name);
    // A row outside the viewport has no point to click, so it is scrolled into view before its
    // rectangle is taken.
    view->scrollTo(index);
    QTest::mouseClick(view->viewport(), Qt::LeftButton, modifiers, view->visualRect(index).center());
    Settle();
}

void ClickEmptyPart(TFileListView* view)
{
    // Three pixels above the bottom edge, which is empty only while the rows do not fill the
    // viewport.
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

void OpenFolder(TDirectoryListBox* list, const QString& text)
{
    const QList<QListWidgetItem*> found = list->findItems(text, Qt::MatchExactly);
    if (found.isEmpty())
        qFatal("no folder %s in %s", qPrintable(text), qPrintable(list->objectName()));
    const QPoint centre = list->visualItemRect(found.front()).center();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, centre);
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, centre);
    Settle();
}

int RunWindowTest(int argc, char** argv, const std::function<int(int, char**)>& runTests)
{
    // These must be set before the application is built, since it reads its locale from the
    // environment.
    setenv("LOCPATH", GLIMPAK_LOCALE_DIR, 1);
    setenv("LC_ALL", "ko_KR.UTF-8", 1);
    setenv("TZ", "UTC", 1);
    tzset();
    TGlimpakApplication application(argc, argv, TestDialogs());
    // The application has just taken the locale from the environment.
    const char* locale = std::setlocale(LC_ALL, nullptr);
    if (locale == nullptr || std::string(locale) != "ko_KR.UTF-8")
        qFatal("test locale ko_KR.UTF-8 is missing from %s", GLIMPAK_LOCALE_DIR);
    return runTests(argc, argv);
}
