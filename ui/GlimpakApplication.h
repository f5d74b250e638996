#pragma once

#include <QApplication>

#include <exception>

class TDialogs;

// The message of the standard error box: a full stop is appended when the
// last character sorts after "." (a message ending in a letter or a digit).
QString ErrorBoxText(const QString& message);

// The application object. An exception that escapes the handling of any
// event is caught here, once, and shown in the standard error box; the event
// loop then goes on.
class TGlimpakApplication : public QApplication {
    Q_OBJECT

public:
    TGlimpakApplication(int& argc, char** argv, TDialogs& dialogs);

    bool notify(QObject* receiver, QEvent* event) override;
    void ShowException(const std::exception& failure);

private:
    void LoadQtTranslation();

    TDialogs& FDialogs;
};
