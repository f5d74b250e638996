/*
 * Finds the names that share a spelling by hashing the spellings, sorting the hashes and comparing
 * text only where hashes meet. SameVariables builds the hashes and cuts them into runs of equal
 * ones; SortOutRun spells each run's names again and records the pairs. So nameAt must give the
 * same name for a position on both calls.
 */
#include "core/SameVariables.h"

#include "core/JavaNames.h"
#include "core/LoaderText.h"

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace {

// How many names go by between two looks at the stop flag.
constexpr std::size_t StopCheckEvery = 4096;

struct TDeclarer {
    std::size_t Hash;
    std::size_t Position;
};

std::string SpellingOf(std::string_view fileName)
{
    return JavacSpelling(BaseNameView(fileName));
}

// The files of one run of equal hashes, grouped by their exact spelling:
// the first of each group is the first declarer of its variable.
void SortOutRun(const std::vector<TDeclarer>& run, const std::function<std::string_view(std::size_t)>& nameAt,
                TSameVariables& same)
{
    std::vector<std::pair<std::string, std::size_t>> spelled;
    for (const TDeclarer& declarer : run)
        spelled.emplace_back(SpellingOf(nameAt(declarer.Position)), declarer.Position);
    // Pairs sort by spelling, then by position, so each group begins with its earliest file.
    std::sort(spelled.begin(), spelled.end());
    for (auto first = spelled.begin(); first != spelled.end();) {
        const auto end = std::find_if(first, spelled.end(),
                                      [&](const auto& s) { return s.first != first->first; });
        // A group of one merely met another spelling's hash, so it gets no entry.
        if (end - first > 1) {
            // Spelling "sprite3" at 3, 7 and 9000 gives 3 to 7, 7 to 3 and 9000 to 3.
            same[first->second] = (first + 1)->second;
            for (auto other = first + 1; other != end; ++other)
                same[other->second] = first->second;
        }
        first = end;
    }
}

} // namespace

std::optional<TSameVariables> SameVariables(std::size_t count,
                                            const std::function<std::string_view(std::size_t)>& nameAt,
                                            const std::atomic<bool>& stop)
{
    std::vector<TDeclarer> declarers;
    declarers.reserve(count);
    const std::hash<std::string> hash;
    for (std::size_t i = 0; i < count; ++i) {
        // Position 0 is checked too, so a stop set beforehand asks for no name.
        if (i % StopCheckEvery == 0 && stop.load(std::memory_order_relaxed))
            return std::nullopt;
        declarers.push_back({hash(SpellingOf(nameAt(i))), i});
    }
    // By hash, and in packing order within one hash.
    std::sort(declarers.begin(), declarers.end(), [](const TDeclarer& a, const TDeclarer& b) {
        return a.Hash != b.Hash ? a.Hash < b.Hash : a.Position < b.Position;
    });
    // The last look at the flag: the sort before it and the grouping after it run to their end.
    if (stop.load(std::memory_order_relaxed))
        return std::nullopt;
    TSameVariables same;
    std::vector<TDeclarer> run;
    for (std::size_t i = 0; i < declarers.size();) {
        std::size_t end = i + 1;
        while (end < declarers.size() && declarers[end].Hash == declarers[i].Hash)
            ++end;
        // Equal spellings have equal hashes, so a lone hash needs no text comparison.
        if (end - i > 1) {
            run.assign(declarers.begin() + static_cast<std::ptrdiff_t>(i),
                       declarers.begin() + static_cast<std::ptrdiff_t>(end));
            SortOutRun(run, nameAt, same);
        }
        i = end;
    }
    return same;
}
