#include "LeftoverChunks.h"

#include "Bytes.h"
#include "Dialogs.h"
#include "OutputFolder.h"
#include "OutputNames.h"

QString LeftoverQuestion(const std::vector<std::int32_t>& numbers)
{
    QString names = FromBytes(ChunkName(numbers.front()));
    if (numbers.size() > 1)
        names += " ~ " + FromBytes(ChunkName(numbers.back()));
    return QString::fromUtf8("출력 폴더에 이전 실행의 파일이 남아 있습니다.\n%1 (%2개)\n지우시겠습니까?")
        .arg(names)
        .arg(numbers.size());
}

std::vector<std::int32_t> OfferLeftoverRemoval(TDialogs& dialogs, QWidget* owner, TOutputFolder& output,
                                               std::int32_t lastChunk, const std::vector<TFileRow>& sources)
{
    std::vector<std::int32_t> removable;
    for (const TOutputFolder::TStaleChunk& stale : output.StaleChunks(lastChunk, sources))
        if (!stale.Source)
            removable.push_back(stale.Number);
    if (removable.empty() || !dialogs.Confirm(owner, LeftoverQuestion(removable)))
        return {};
    for (std::int32_t number : removable)
        output.RemoveFile(ChunkName(number));
    // Gone before the folder is let go, as after glimpak-pack --prune.
    output.FinishRemovals();
    return removable;
}
