#include "GlimpakApplication.h"
#include "GlimpakWindows.h"
#include "MessageBoxDialogs.h"

#include <exception>

int main(int argc, char** argv)
{
    TMessageBoxDialogs dialogs;
    TGlimpakApplication application(argc, argv, dialogs);
    try {
        TGlimpakWindows windows(dialogs);
        windows.Vantrel_Form.show();
        return application.exec();
    } catch (const std::exception& failure) {
        // A failure while the windows are made ends the program quietly once
        // the user has seen it.
        application.ShowException(failure);
        return 0;
    }
}
