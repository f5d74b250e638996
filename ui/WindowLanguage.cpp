/*
 * Chooses a translation resource from the messages locale and the user's language list, then loads
 * and installs it in the application. An empty choice or a failed load leaves the texts as
 * written.
 */
#include "ui/WindowLanguage.h"

#include <QCoreApplication>
#include <QFile>
#include <QLocale>
#include <QTranslator>

namespace {

bool IsCLocale(const QString& name)
{
    return name.isEmpty() || name == "C" || name == "POSIX" || name.startsWith("C.");
}

// The first of the variables the C library takes a messages locale from.
QString MessagesLocale()
{
    // A variable that is set but empty counts as unset, so the next one is asked.
    for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const QString value = qEnvironmentVariable(variable);
        if (!value.isEmpty())
            return value;
    }
    return {};
}

} // namespace

QString TranslationFor(const QString& messagesLocale, const QStringList& uiLanguages)
{
    if (IsCLocale(messagesLocale))
        return {};
    for (const QString& language : uiLanguages) {
        // "en-US" is looked for as en_US, then as en.
        QStringList parts = QString(language).replace('-', '_').split('_');
        // Ends the whole search rather than skipping the entry: "ko-KR, en-US" gives no
        // translation even if an English one exists.
        if (parts.front() == "ko" || IsCLocale(language))
            return {};
        for (; !parts.isEmpty(); parts.removeLast()) {
            const QString resource = ":/translations/glimpak_" + parts.join('_') + ".qm";
            if (QFile::exists(resource))
                return resource;
        }
    }
    return {};
}

void InstallWindowTranslation(QCoreApplication& application)
{
    const QString resource = TranslationFor(MessagesLocale(), QLocale::system().uiLanguages());
    if (resource.isEmpty())
        return;
    // The application owns the translator, which must outlive this function because installing it
    // does not pass on ownership.
    auto* translator = new QTranslator(&application);
    if (translator->load(resource))
        QCoreApplication::installTranslator(translator);
    else
        delete translator;
}
