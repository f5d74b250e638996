#include "ChunkSizeCheck.h"

#include "Error.h"
#include "IntegerText.h"

void CheckChunkSize(const std::string& text)
{
    if (StrToInt(text) < 1)
        throw TGlimpakError(SizeBelowOneMessage);
}
