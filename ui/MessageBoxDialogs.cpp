#include "MessageBoxDialogs.h"

#include <QMessageBox>
#include <QPushButton>

namespace {

void ShowBox(QWidget* owner, QMessageBox::Icon icon, const QString& caption,
             const QString& message)
{
    QMessageBox box(icon, caption, message, QMessageBox::Ok, owner);
    box.exec();
}

} // namespace

void TMessageBoxDialogs::Warning(QWidget* owner, const QString& message, const QString& caption)
{
    ShowBox(owner, QMessageBox::Critical, caption, message);
}

bool TMessageBoxDialogs::Confirm(QWidget* owner, const QString& message)
{
    QMessageBox box(QMessageBox::Question, "Confirm", message, QMessageBox::NoButton, owner);
    QPushButton* yes = box.addButton("&Yes", QMessageBox::YesRole);
    QPushButton* no = box.addButton("&No", QMessageBox::NoRole);
    box.setDefaultButton(yes);
    box.setEscapeButton(no);
    box.exec();
    return box.clickedButton() == yes;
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
