#include "core/Disk.h"
#include "ui/GlimpakApplication.h"
#include "ui/GlimpakWindows.h"
#include "ui/MessageBoxDialogs.h"
#include "core/PrintableText.h"
#include "ui/SignalWatch.h"
#include "core/Version.h"

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>
#include <string_view>

namespace {

const char* const HelpText =
    "Usage: glimpak [OPTION]\n"
    "Open the GLIMPAK window: gather .lbm and .png images into a mix list and pack\n"
    "them into MixImage_<n>.dat resource files, with MixImageText.txt, the Java code\n"
    "that cuts every image back out.\n"
    "\n"
    "Both panes start in the current folder, so the output lands beside the images\n"
    "unless another output folder is chosen.\n"
    "\n"
    "  -h, --help     display this help and exit\n"
    "  -V, --version  output version information and exit\n"
    "\n"
    "The window needs a graphical display. To pack without one, from a build\n"
    "script, use glimpak-pack; 'man glimpak-pack' lists its options.\n";

const char* const VersionText = "glimpak (GLIMPAK) " GLIMPAK_VERSION "\n" GLIMPAK_LICENCE_TEXT;

// What the terminal hears instead of a window: a text on standard output, or
// a usage line on standard error. Returns the exit status.
int Answer(std::string_view argument)
{
    if (argument == "-h" || argument == "--help" || argument == "-V" || argument == "--version") {
        const char* text = (argument == "-h" || argument == "--help") ? HelpText : VersionText;
        // Text that never reached its reader is a failure, as for any tool.
        if (std::fputs(text, stdout) < 0 || std::fflush(stdout) != 0)
            return 1;
        return 0;
    }
    const char* what = argument.starts_with('-') ? "unrecognized option" : "unexpected argument";
    // Escaped, so that an argument cannot drive the terminal it is shown on.
    const std::string shown = PrintableText(std::string(argument));
    std::fprintf(stderr, "glimpak: %s '%s'\nUsage: glimpak [--help | --version]\n", what, shown.c_str());
    return 2;
}

bool Set(const char* variable)
{
    const char* value = std::getenv(variable);
    return value != nullptr && *value != '\0';
}

// Without a display Qt would abort with a long text about its platform
// plugins; a user who chose no other platform is told in one line instead.
bool NoDisplay()
{
    return !Set("QT_QPA_PLATFORM") && !Set("DISPLAY") && !Set("WAYLAND_DISPLAY");
}

} // namespace

int main(int argc, char** argv)
{
    // Before anything opens a file: Qt opens fonts and sockets early.
    Disk::PrepareStandardStreams();
    if (argc > 1)
        return Answer(argv[1]);
    if (NoDisplay()) {
        std::fputs("glimpak: no display to open the window on (DISPLAY is not set);\n"
                   "glimpak-pack packs without a window\n",
                   stderr);
        return 1;
    }
    TMessageBoxDialogs dialogs;
    TGlimpakApplication application(argc, argv, dialogs);
    try {
        TGlimpakWindows windows(dialogs);
        TSignalWatch interrupts;
        QObject::connect(&interrupts, &TSignalWatch::Received, &windows.Vantrel_Form,
                         &TVantrel_Form::QuitOnSignal);
        windows.Vantrel_Form.show();
        // Where no window manager hands out the keyboard focus, the window
        // takes it itself.
        windows.Vantrel_Form.activateWindow();
        return application.exec();
    } catch (const std::exception& failure) {
        // A failure while the windows are made ends the program quietly once
        // the user has seen it.
        application.ShowException(failure);
        return 0;
    }
}
