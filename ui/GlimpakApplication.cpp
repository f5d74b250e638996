#include "ui/GlimpakApplication.h"

#include "ui/Bytes.h"
#include "ui/Dialogs.h"
#include "ui/WindowLanguage.h"
#include "core/Error.h"

#include <QIcon>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>
#include <QStyleFactory>

// The artwork and the translations are compiled into this static library;
// their registration has to be asked for by name or the linker leaves them
// out.
static void RegisterResources()
{
    Q_INIT_RESOURCE(glimpak);
    Q_INIT_RESOURCE(glimpak_translations);
}

QString ErrorBoxText(const QString& message)
{
    if (!message.isEmpty() && message.back() > QChar('.'))
        return message + '.';
    return message;
}

TGlimpakApplication::TGlimpakApplication(int& argc, char** argv, TDialogs& dialogs)
    : QApplication(argc, argv), FDialogs(dialogs)
{
    RegisterResources();
    setApplicationName("GLIMPAK");
    // One look on every desktop: the window is laid out to the pixel.
    setStyle(QStyleFactory::create("Fusion"));
    setWindowIcon(QIcon(":/assets/glimpak.svg"));
    LoadQtTranslation();
    InstallWindowTranslation(*this);
}

void TGlimpakApplication::LoadQtTranslation()
{
    // The standard buttons of the boxes (Yes, No, OK) in the user's language.
    auto* translator = new QTranslator(this);
    if (translator->load(QLocale::system(), "qtbase", "_",
                         QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        installTranslator(translator);
    else
        delete translator;
}

bool TGlimpakApplication::notify(QObject* receiver, QEvent* event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception& failure) {
        ShowException(failure);
        return true; // handled, by telling the user
    }
}

void TGlimpakApplication::ShowException(const std::exception& failure)
{
    const auto* ours = dynamic_cast<const TGlimpakError*>(&failure);
    FDialogs.Error(activeWindow(), ErrorBoxText(FromBytes(failure.what())),
                   ours != nullptr ? FromBytes(ours->Reason()) : QString());
}
