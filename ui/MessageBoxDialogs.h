/*
 * Shows each dialog as a modal QMessageBox, so a call returns only once the user has closed it;
 * Confirm alone returns an answer.
 */
#pragma once

#include "ui/Dialogs.h"

// The dialogs as the user sees them.
class TMessageBoxDialogs : public TDialogs {
public:
    void Warning(QWidget* owner, const QString& message, const QString& caption) override;
    bool Confirm(QWidget* owner, const QString& message) override;
    void Completion(QWidget* owner, const QString& message, const QString& caption) override;
    void Error(QWidget* owner, const QString& message, const QString& reason) override;
};
