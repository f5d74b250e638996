#pragma once

#include <QString>

// The English meaning of a Korean message of the program, for the message
// boxes to show beneath it; empty for a message that has none (the
// platform's own messages are English already).
QString EnglishMeaning(const QString& message);
