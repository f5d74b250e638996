#pragma once

#include "testsupport/ui/UiTestSupport.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>
#include <string>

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
