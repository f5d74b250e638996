#pragma once

#include <QString>
#include <QStringList>

class QCoreApplication;

// The window's texts are Korean; translations of them into other languages
// are built into the program as :/translations/glimpak_<language>.qm.

// The translation for a user whose messages locale (LC_ALL, LC_MESSAGES or
// LANG, the first one set) is the one given and whose languages, most wanted
// first, are the ones given (LANGUAGE, as Qt reads it): the resource of the
// first language that has one. None, an empty text, where a Korean language
// comes first (the texts' own), for the C and POSIX locales (which, as
// gettext does, pay no heed to LANGUAGE), and for languages without one.
QString TranslationFor(const QString& messagesLocale, const QStringList& uiLanguages);

// Installs the translation for the user the program runs for, if any.
void InstallWindowTranslation(QCoreApplication& application);
