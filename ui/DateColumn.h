#pragma once

#include "core/Disk.h"

#include <QString>

#include <string>

class QDate;
class QLocale;

// The date in a numeric form of the locale that fits the window's date
// column: the locale's short form where it is all digits ("26. 12. 20." in
// Korean, "12/20/26" in American English, "20.12.26" in German), with a
// two-digit year; otherwise "26-12-20" (the C locale's short form spells
// the month).
QString NumericDate(const QDate& date, const QLocale& locale);

// The window's date column text: the numeric date alone (the column has no
// room for the time), or before day one the time alone, as the column's
// rule has it.
std::string DateColumnText(const Disk::TTime& stamp);

// The tooltip of a row's date: the column's full text, time and all, of the
// file as it is now; the column text when the file cannot be looked at.
QString DateToolTip(const std::string& path, const QString& columnText);
