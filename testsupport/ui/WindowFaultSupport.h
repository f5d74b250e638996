#pragma once

#include "UiTestSupport.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>
#include <map>
#include <string>

// What a folder holds, entry by entry (names as raw bytes): a file's size and
// checksum (and, when asked for, its modification time), a folder, or a
// link's target. A folder that is not there lists as NoFolder.
using TListing = std::map<std::string, QString>;
TListing Listing(const QString& folder, bool withTimes = false);
extern const TListing NoFolder;
// The listing entry of a file with these bytes.
QString FileEntry(const QByteArray& bytes);
// One line per entry, for comparing with readable differences.
QStringList Lines(const TListing& listing);
// Entries of after that are new or differ from before; entries that went
// away are not counted.
QStringList Touched(const TListing& before, const TListing& after);

// Creates a file by the raw bytes of its path, which need not be UTF-8.
void WriteBytes(const std::string& path, const QByteArray& bytes);
// Dates every file of the folder back to 2001, so that a rewrite cannot keep
// its modification time by falling in the same clock tick.
void AgeFiles(const QString& folder);

// Types the text into Tag_Edit as the user does.
void TypeSize(TVantrel_Form& form, const QString& text);
// The user's road up to Mixing: the output folder "out" chosen, every source
// row of the folder shown into the mix list, the size typed in.
void PrepareRun(TWindowFixture& fixture, const QString& size);

// Whether the program holds a file open in the folder (or in a folder of that
// path that was removed).
bool HoldsFileOpenIn(const QString& folder);

// Notes how the windows looked while each message box was up: after a failed
// run the box must find them already at rest.
class TBoxWatch {
public:
    explicit TBoxWatch(TWindowFixture& fixture);
    QStringList Problems;
};

// How the windows differ from their rest after a failed run: main window
// usable, progress window gone, no hourglass, no output file open, and the
// mix list still filled (nothing was finished) with Mixing offered again.
QStringList NotAtRestAfterFailure(TWindowFixture& fixture, std::size_t mixRows);

// Changes a path's permission bits for the lifetime of the object, so that
// the temporary folders can be removed even after a failed check.
class TModeScope {
public:
    TModeScope(const QString& path, unsigned mode, unsigned modeAfter);
    ~TModeScope();
    TModeScope(const TModeScope&) = delete;
    TModeScope& operator=(const TModeScope&) = delete;

private:
    std::string FPath;
    unsigned FModeAfter;
};

// Calls back each time the watched window is shown.
class TShowWatch : public QObject {
public:
    TShowWatch(QWidget& window, std::function<void()> shown);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::function<void()> FShown;
};

// A run through the window that fails. The source folder holds three files
// (a.lbm 600 bytes, b.lbm 500, c.lbm 300), all of them in the mix list.
struct TFailureCase {
    QString Size = "50";
    // Done to the folders before Mixing is released.
    std::function<void(TWindowFixture&)> Spoil = {};
    // Done when the progress window first shows, before the first file.
    std::function<void(TWindowFixture&)> AtFirstFile = {};
    // Undoes what must be undone before the folders are looked at.
    std::function<void(TWindowFixture&)> Mend = {};
    // The text of the standard error box; %1 stands for the fixture's root.
    QString Message = {};
    // The output folder afterwards.
    TListing Output = {};
};

TWindowFixture::TFiles ThreeSources();
QByteArray SourceBytes(char name);

// Runs the case and checks the message, the windows, the output folder and
// that no source was touched (QTest checks: call it last in a test function).
void RunFailureCase(const TFailureCase& failure);
