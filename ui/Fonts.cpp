/*
 * Builds each font from an ordered list of families, of which Qt uses the first it can find. Sizes
 * in pixels do not grow with the screen's dpi.
 */
#include "ui/Fonts.h"

#include <QStringList>

namespace {

QFont FontOf(const QStringList& families, int pixels)
{
    QFont font;
    font.setFamilies(families);
    font.setPixelSize(pixels);
    return font;
}

} // namespace

QFont GulimFont(int pixels)
{
    return FontOf({"Gulim", "NanumGothic", "Noto Sans CJK KR"}, pixels);
}

QFont GulimCheFont(int pixels)
{
    return FontOf({"GulimChe", "NanumGothicCoding", "Noto Sans Mono CJK KR"}, pixels);
}

QFont SansSerifFont(int pixels)
{
    return FontOf({"MS Sans Serif", "DejaVu Sans", "NanumGothic"}, pixels);
}
