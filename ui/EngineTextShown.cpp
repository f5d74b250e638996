#include "ui/EngineTextShown.h"

#include "ui/Bytes.h"
#include "core/EngineTexts.h"

#include <QCoreApplication>

namespace {

constexpr const char* Context = "EngineTexts";

// The engine's texts that have translations, as lupdate finds them here.
const char* const Translated[] = {
    QT_TRANSLATE_NOOP("EngineTexts", "믹싱될 파일을 선택해 주십시오"),
    QT_TRANSLATE_NOOP("EngineTexts", " 주의"),
    QT_TRANSLATE_NOOP("EngineTexts", "이미 파일이 존재합니다.\n%1을/를 \n덮어씌우시겠습니까?"),
};

QString Translate(const std::string& source)
{
    for (const char* text : Translated)
        if (source == text)
            return QCoreApplication::translate(Context, text);
    return FromBytes(source);
}

} // namespace

QString EngineTextShown(const std::string& text)
{
    // The question is the engine's with a path put in: its pieces around
    // the place of the path find the path again.
    const std::string question = OverwriteQuestion("%1");
    const std::size_t place = question.find("%1");
    const std::string before = question.substr(0, place);
    const std::string after = question.substr(place + 2);
    if (text.size() >= before.size() + after.size() && text.starts_with(before) && text.ends_with(after)) {
        const std::string path = text.substr(before.size(), text.size() - before.size() - after.size());
        return Translate(question).arg(FromBytes(path));
    }
    return Translate(text);
}
