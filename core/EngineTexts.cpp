/*
 * Puts path, unaltered, on the middle line of a three-line question.
 */
#include "core/EngineTexts.h"

std::string OverwriteQuestion(const std::string& path)
{
    return "이미 파일이 존재합니다.\n" + path + "을/를 \n덮어씌우시겠습니까?";
}
