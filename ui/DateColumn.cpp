/*
 * Turns time stamps into the window's short date texts. The core functions choose what a text
 * contains, and LocalNumericDate is handed to them to spell the date in the user's locale.
 */
#include "ui/DateColumn.h"

#include "core/ColumnText.h"

#include <QDate>
#include <QLocale>
#include <QRegularExpression>

namespace {

std::string LocalNumericDate(const std::tm& local)
{
    // std::tm counts years from 1900 and months from 0: 126 and 11 mean December 2026.
    const QDate date(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday);
    return NumericDate(date, QLocale()).toLocal8Bit().toStdString();
}

} // namespace

QString NumericDate(const QDate& date, const QLocale& locale)
{
    // A format with month or day names is too wide, and so is a four-digit
    // year.
    static const QRegularExpression named("MMM|ddd|[^dMy.,/ \\-]");
    // "M/d/yyyy" becomes "M/d/yy" and passes the check below.
    QString format = locale.dateFormat(QLocale::ShortFormat).replace("yyyy", "yy");
    if (format.contains(named))
        format = "yy-MM-dd";
    return locale.toString(date, format);
}

std::string DateColumnText(const Disk::TTime& stamp)
{
    return DateOnlyText(stamp, LocalNumericDate);
}

QString DateToolTip(const std::string& path, const QString& columnText)
{
    Disk::TEntry entry;
    if (!Disk::Stat(path, true, entry).Ok())
        return columnText;
    return QString::fromLocal8Bit(DateText(entry.Accessed, LocalNumericDate));
}
