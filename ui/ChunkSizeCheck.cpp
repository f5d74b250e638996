/*
 * Refuses a chunk size by throwing, so a plain return means it passed.
 */
#include "ui/ChunkSizeCheck.h"

#include "ui/Bytes.h"

#include "core/Error.h"
#include "core/IntegerText.h"

#include <QCoreApplication>

void CheckChunkSize(const std::string& text)
{
    // "0" parses but is below 1 and throws here; "1" passes.
    if (StrToInt(text) < 1)
        throw TGlimpakError(ToBytes(QCoreApplication::translate("ChunkSizeCheck", SizeBelowOneMessage)));
}
