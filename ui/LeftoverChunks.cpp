#include "ui/LeftoverChunks.h"

#include "ui/Bytes.h"
#include "ui/Dialogs.h"
#include "core/OutputFolder.h"
#include "core/OutputNames.h"
#include "core/RunRows.h"

#include <QCoreApplication>
#include <QStringList>

namespace {

// A range where no chunk between is kept; otherwise the first few by name,
// so that a kept one is not shown as going.
QString ChunkNames(const std::vector<std::int32_t>& numbers)
{
    const auto count = static_cast<std::int64_t>(numbers.size());
    if (count > 1 && numbers.back() - numbers.front() + 1 == count)
        return FromBytes(ChunkName(numbers.front())) + " ~ " + FromBytes(ChunkName(numbers.back()));
    constexpr std::size_t shown = 5;
    QStringList names;
    for (std::size_t i = 0; i < numbers.size() && i < shown; ++i)
        names << FromBytes(ChunkName(numbers[i]));
    if (numbers.size() > shown)
        names << "...";
    return names.join(", ");
}

} // namespace

QString LeftoverQuestion(const std::vector<std::int32_t>& numbers)
{
    const QString names = ChunkNames(numbers);
    const auto count = static_cast<int>(numbers.size());
    return QCoreApplication::translate(
               "LeftoverChunks", "출력 폴더에 이전 실행의 파일이 남아 있습니다.\n%1 (%n개)\n지우시겠습니까?",
               nullptr, count)
        .arg(names);
}

std::vector<std::int32_t> OfferLeftoverRemoval(TDialogs& dialogs, QWidget* owner, TOutputFolder& output,
                                               std::int32_t lastChunk, const TRunRows& sources)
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
