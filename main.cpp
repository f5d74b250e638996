#include "GlimpakApplication.h"
#include "GlimpakWindows.h"
#include "MessageBoxDialogs.h"
#include "SignalWatch.h"

#include <exception>

int main(int argc, char** argv)
{
    TMessageBoxDialogs dialogs;
    TGlimpakApplication application(argc, argv, dialogs);
    try {
        TGlimpakWindows windows(dialogs);
        TSignalWatch interrupts;
        QObject::connect(&interrupts, &TSignalWatch::Received, &windows.Vantrel_Form,
                         &TVantrel_Form::QuitOnSignal);
        windows.Vantrel_Form.show();
        return application.exec();
    } catch (const std::exception& failure) {
        // A failure while the windows are made ends the program quietly once
        // the user has seen it.
        application.ShowException(failure);
        return 0;
    }
}
