#pragma once

#include "ui/Unit1.h"
#include "ui/Unit2.h"

class TDialogs;

// The program's two windows and the run host between them, created in the
// start-up order: the main window (which lists the source folder once the
// event loop runs, after it is shown), then the progress window, hidden until
// a run.
class TGlimpakWindows {
public:
    explicit TGlimpakWindows(TDialogs& dialogs);

    TVantrel_Form Vantrel_Form;
    TProgress_Form Progress_Form;
    TWindowRunHost RunHost;
};
