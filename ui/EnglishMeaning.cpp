/*
 * Recognises a message by its whole Korean text and puts the variable parts into an English
 * sentence. The patterns must follow the Korean wording exactly, line breaks included, or the
 * meaning comes back empty.
 */
#include "ui/EnglishMeaning.h"

#include "core/EngineTexts.h"

#include <QRegularExpression>

QString EnglishMeaning(const QString& message)
{
    if (message == QString::fromUtf8(EmptyListWarning))
        return "Please choose the files to mix.";
    if (message == QString::fromUtf8("믹싱이 모두 끝났습니다!"))
        return "Mixing is all done.";
    // The overwrite question, around the path of the file.
    static const QRegularExpression overwrite(
        QString::fromUtf8("^이미 파일이 존재합니다\\.\n(.*)을/를 \n덮어씌우시겠습니까\\?$"),
        QRegularExpression::DotMatchesEverythingOption);
    // The dot also matches line breaks here, so a path containing one is still captured whole.
    if (const QRegularExpressionMatch match = overwrite.match(message); match.hasMatch())
        return "The file " + match.captured(1) + " already exists. Replace it?";
    static const QRegularExpression leftover(QString::fromUtf8(
        "^출력 폴더에 이전 실행의 파일이 남아 있습니다\\.\n(.*) \\((\\d+)개\\)\n지우시겠습니까\\?$"));
    // A count of "1개" gives "(1 file)", "3개" gives "(3 files)".
    if (const QRegularExpressionMatch match = leftover.match(message); match.hasMatch())
        return "The output folder still holds " + match.captured(1) + " (" + match.captured(2) +
               (match.captured(2) == "1" ? " file" : " files") +
               ") from an earlier, longer run. Remove them?";
    return {};
}
