/*
 * Refuses, by exception, a chunk size text that reads below 1.
 */
#include "ui/ChunkSizeCheck.h"

#include "core/Error.h"
#include "core/IntegerText.h"

void CheckChunkSize(const std::string& text)
{
    if (StrToInt(text) < 1)
        throw TGlimpakError(SizeBelowOneMessage);
}
