#include "ui/MessageBoxDialogs.h"

#include "ui/EnglishMeaning.h"

#include <QMessageBox>

namespace {

// The Korean text stays as it is; its English meaning goes beneath it.
void AddMeaning(QMessageBox& box, const QString& message)
{
    box.setInformativeText(EnglishMeaning(message));
}

void ShowBox(QWidget* owner, QMessageBox::Icon icon, const QString& caption, const QString& message)
{
    QMessageBox box(icon, caption, message, QMessageBox::Ok, owner);
    AddMeaning(box, message);
    box.exec();
}

} // namespace

void TMessageBoxDialogs::Warning(QWidget* owner, const QString& message, const QString& caption)
{
    ShowBox(owner, QMessageBox::Critical, caption, message);
}

bool TMessageBoxDialogs::Confirm(QWidget* owner, const QString& message)
{
    // Standard buttons, so that they speak the user's language ("&Yes" and
    // "&No" in English).
    QMessageBox box(QMessageBox::Question, "Confirm", message, QMessageBox::Yes | QMessageBox::No, owner);
    AddMeaning(box, message);
    box.setDefaultButton(QMessageBox::Yes);
    box.setEscapeButton(QMessageBox::No);
    box.exec();
    return box.clickedButton() == box.button(QMessageBox::Yes);
}

void TMessageBoxDialogs::Completion(QWidget* owner, const QString& message, const QString& caption)
{
    ShowBox(owner, QMessageBox::NoIcon, caption, message);
}

void TMessageBoxDialogs::Error(QWidget* owner, const QString& message, const QString& reason)
{
    QMessageBox box(QMessageBox::Critical, "GLIMPAK", message, QMessageBox::Ok, owner);
    box.setDetailedText(reason);
    box.exec();
}
