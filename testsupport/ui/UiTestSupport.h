#pragma once

#include "ui/Dialogs.h"
#include "testsupport/FolderState.h"
#include "ui/GlimpakWindows.h"
#include "testsupport/TestSupport.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <QTest>

#include <functional>
#include <memory>
#include <queue>
#include <string>
#include <utility>
#include <vector>

class QListWidgetItem;
class TDirectoryListBox;
class TFileListView;
class TPicture;
class TRowList;

// Answers the program's message boxes instead of a user and notes what each
// one said. The real boxes are checked on their own (MessageBoxDialogs_test).
class TRecordingDialogs : public TDialogs {
public:
    enum class TKind { Warning, Confirm, Completion, Error };
    struct TShown {
        TKind Kind;
        QString Message;
        QString Caption;
        QString Detail; // the error box's reason
    };

    void Warning(QWidget* owner, const QString& message, const QString& caption) override;
    bool Confirm(QWidget* owner, const QString& message) override;
    void Completion(QWidget* owner, const QString& message, const QString& caption) override;
    void Error(QWidget* owner, const QString& message, const QString& reason) override;

    void Reset();
    // Answers for the coming confirmations, in order; an unexpected question
    // is answered No.
    void AnswerConfirm(bool yes) { FAnswers.push(yes); }
    // Runs while a box is up, as if the user looked at the windows then.
    void WhileShown(std::function<void(const TShown&)> look) { FLook = std::move(look); }

    QList<TShown> Shown;

private:
    void Record(TKind kind, const QString& message, const QString& caption, const QString& detail = {});

    std::queue<bool> FAnswers;
    std::function<void(const TShown&)> FLook;
};

// The one set of dialogs the test application and every window share.
TRecordingDialogs& TestDialogs();

// The program's windows started, as the user starts it, from a source folder
// of given files (a name may lead into a subfolder) in a fresh temporary
// folder; an empty "out" folder lies beside it.
class TWindowFixture {
public:
    using TFiles = std::vector<std::pair<QString, QByteArray>>;

    explicit TWindowFixture(const TFiles& sourceFiles);
    ~TWindowFixture();

    QString Root() const { return QFile::decodeName(QByteArray::fromStdString(FRoot.Path())); }
    QString SourceFolder() const { return Root() + "/src"; }
    QString OutputFolder() const { return Root() + "/out"; }

    TVantrel_Form& Form() { return FWindows->Vantrel_Form; }
    TProgress_Form& Progress() { return FWindows->Progress_Form; }

private:
    TTempDir FRoot;
    QString FStartFolder;
    std::unique_ptr<TGlimpakWindows> FWindows;
};

void WriteFile(const QString& path, const QByteArray& bytes);
QByteArray ReadFile(const QString& path);
// The bytes of Pattern in TestSupport.h.
QByteArray Pattern(int length, int seed);

// Lets posted work (picture commands, the lists catching up with their rows)
// happen.
void Settle();

// The names of the list's rows decoded as the window decodes them, and the
// names a file list shows.
QStringList ListedNames(TRowList& list);
QStringList ShownNames(const TFileListView* view);
// Clicks a row of a file list as the user does; with Ctrl it adds to the
// selection.
void ClickRow(TFileListView* view, int row, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
void ClickEmptyPart(TFileListView* view);
// A press and release on the picture, as the user clicks it; false when the
// picture is hidden, so that the user could not have clicked it.
[[nodiscard]] bool ClickPicture(TPicture* picture, Qt::MouseButton button = Qt::LeftButton);
// Waits until the folder list shows the subfolders it reads on a worker.
void WaitForSubfolders(const TDirectoryListBox* list);
// Opens a folder of a folder list by double-clicking the item with that text.
void OpenFolder(TDirectoryListBox* list, const QString& text);

// The folder's listing (FolderState.h), the path given as the window names
// it; with times, each entry's stamp is in it. The folder's own stamp is
// left out: a case may spoil the folder (remove a source) before the run.
TListing Listing(const QString& folder, bool withTimes = false);
void AgeAll(const QString& folder);

// Types the text into Tag_Edit as the user does.
void TypeSize(TVantrel_Form& form, const QString& text);
// The user's road up to Mixing: the output folder "out" chosen, every source
// row of the folder shown into the mix list, the size typed in.
void PrepareRun(TWindowFixture& fixture, const QString& size);

// Calls back each time the watched window is shown.
class TShowWatch : public QObject {
public:
    TShowWatch(QWidget& window, std::function<void()> shown);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::function<void()> FShown;
};

// Pins the locale and the time zone before the application starts, so that
// sort order and column texts do not depend on the machine, starts the
// application and runs the tests inside it.
int RunWindowTest(int argc, char** argv, const std::function<int(int, char**)>& runTests);

// Lists of byte strings (the folder listings' lines) in QCOMPARE's messages.
namespace QTest {
template <> inline char* toString(const std::vector<std::string>& lines)
{
    QByteArray text = "{";
    for (const std::string& line : lines)
        text += "\n    " + QByteArray::fromStdString(line);
    return qstrdup(text + (lines.empty() ? "}" : "\n}"));
}
} // namespace QTest

#define GLIMPAK_WINDOW_TEST(TestClass)                                                                       \
    int main(int argc, char** argv)                                                                          \
    {                                                                                                        \
        return RunWindowTest(argc, argv, [](int count, char** arguments) {                                   \
            TestClass test;                                                                                  \
            return QTest::qExec(&test, count, arguments);                                                    \
        });                                                                                                  \
    }
