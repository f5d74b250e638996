/*
 * Copies a name unit by unit, writing each direction-changing character as its hex code and
 * leaving the others as they are.
 */
#include "ui/VisibleText.h"

namespace {

bool ReordersText(char16_t c)
{
    return c == 0x061C || c == 0x200E || c == 0x200F || (c >= 0x202A && c <= 0x202E) ||
           (c >= 0x2066 && c <= 0x2069);
}

} // namespace

QString VisibleText(const QString& name)
{
    QString shown;
    shown.reserve(name.size());
    for (const QChar c : name) {
        // U+061C yields "61C", which the padding makes "061C".
        if (ReordersText(c.unicode()))
            shown += "\\u" + QString::number(c.unicode(), 16).toUpper().rightJustified(4, '0');
        else
            shown += c;
    }
    return shown;
}
