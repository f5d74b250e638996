#include "EnglishMeaning.h"

#include "EngineTexts.h"

#include <QRegularExpression>

QString EnglishMeaning(const QString& message)
{
    if (message == QString::fromUtf8(EmptyListWarning))
        return "Please choose the files to mix.";
    if (message == QString::fromUtf8("믹싱이 모두 끝났습니다!"))
        return "Mixing is all done.";
    // The overwrite question, around the path of the file.
    static const QRegularExpression overwrite(QString::fromUtf8(
        "^이미 파일이 존재합니다\\.\n(.*)을/를 \n덮어씌우시겠습니까\\?$"),
                                              QRegularExpression::DotMatchesEverythingOption);
    if (const QRegularExpressionMatch match = overwrite.match(message); match.hasMatch())
        return "The file " + match.captured(1) + " already exists. Replace it?";
    return {};
}
