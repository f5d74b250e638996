#include "DateColumn.h"

#include "ColumnText.h"

#include <QDate>
#include <QLocale>

std::string DateColumnText(const Disk::TTime& stamp)
{
    return DateText(stamp, [](const std::tm& local) {
        const QDate date(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday);
        return QLocale().toString(date, QLocale::ShortFormat).toLocal8Bit().toStdString();
    });
}
