/*
 * Builds both windows, then gives the main one the host that needs both.
 */
#include "ui/GlimpakWindows.h"

TGlimpakWindows::TGlimpakWindows(TDialogs& dialogs)
    : Progress_Form(Vantrel_Form), RunHost(Vantrel_Form, Progress_Form, dialogs)
{
    Vantrel_Form.UseRunHost(RunHost);
}
