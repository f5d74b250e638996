#pragma once

#include <QString>

class QWidget;

// The modal message boxes of the program, behind one seam so that a test can
// answer them without a user.
class TDialogs {
public:
    virtual ~TDialogs() = default;

    // Error icon, OK.
    virtual void Warning(QWidget* owner, const QString& message, const QString& caption) = 0;
    // Question icon, "&Yes" and "&No", caption "Confirm"; true only for Yes.
    virtual bool Confirm(QWidget* owner, const QString& message) = 0;
    // No icon, OK.
    virtual void Completion(QWidget* owner, const QString& message, const QString& caption) = 0;
    // The standard error box: caption "GLIMPAK", error icon, OK; the
    // system's reason, when there is one, as the box's detail.
    virtual void Error(QWidget* owner, const QString& message, const QString& reason) = 0;
};
