/*
 * Measures how adding, copying and deleting rows grow with the length of the list. Measure runs
 * four operations on one TFileLists at a given size, and ListsBench calls it for three sizes, each
 * ten times the last, and prints the growth between them. The steps in Measure depend on their
 * order, since later ones use the rows and selection left by earlier ones.
 */
#include "bench/Benches.h"

#include "bench/BenchSupport.h"
#include "core/FileLists.h"

#include <cstdio>

namespace {

TFileRow RowNumber(int i)
{
    char name[40];
    // Row 1 is n_sprite_0007919.png and row 2 a_sprite_0015838.png, so rows don't arrive in name
    // order.
    std::snprintf(name, sizeof name, "%c_sprite_%07d.png", 'a' + (i * 13) % 26, (i * 7919) % 1000003);
    return TFileRow{name, "1K", "2026-12-20 10:00:00", "/home/user/game/res"};
}

struct TFigures {
    double AddOneByOne = 0;
    double AddSelectedEmpty = 0;
    double AddSelectedFull = 0;
    double DeleteEveryOther = 0;
};

TFigures Measure(int count)
{
    TFigures f;
    TFileLists lists;
    f.AddOneByOne = BestTime(
        5,
        [&] {
            lists.Current.Clear();
            EvictCaches();
        },
        [&] {
            for (int i = 0; i < count; ++i)
                lists.Current.Add(RowNumber(i));
            // Asking for a row inside the timed part counts any sorting put off until then.
            lists.Current.Row(0);
        });
    // Current still holds the last run's rows; selecting them once, untimed, serves all the
    // measurements below.
    lists.SelectAll(&lists.Current);
    f.AddSelectedEmpty = BestTime(
        5,
        [&] {
            lists.Mix.Clear();
            EvictCaches();
        },
        [&] {
            lists.AddSelectedToMix(&lists.Current);
            lists.Mix.Row(0);
        });
    // Mix is deliberately not cleared: it keeps the rows of the measurement above, so each one
    // added is a duplicate.
    f.AddSelectedFull = BestTime(5, EvictCaches, [&] { lists.AddSelectedToMix(&lists.Current); });
    f.DeleteEveryOther = BestTime(
        5,
        [&] {
            // Deleting changes Mix, so every run rebuilds it and selects rows 0, 2, 4 and so on
            // again.
            lists.Mix.Clear();
            lists.AddSelectedToMix(&lists.Current);
            for (std::size_t i = 0; i < lists.Mix.Count(); i += 2)
                lists.Mix.SetSelected(i, true);
            EvictCaches();
        },
        [&] { lists.DeleteSelected(&lists.Mix); });
    return f;
}

} // namespace

void ListsBench()
{
    BenchLocale();
    std::printf("Lists: 10x the rows may cost at most 15x the time (caches emptied before each run)\n");
    const TFigures f[] = {Measure(10000), Measure(100000), Measure(1000000)};
    const auto line = [](const char* what, double a, double b, double c) {
        // Times of 2, 24 and 300 ms print as x12.00 and x12.50, both within the target.
        std::printf("%-40s 10k %8.2f ms | 100k %8.2f ms | 1M %9.2f ms | x%5.2f, x%5.2f (target <= 15)\n",
                    what, a * 1000, b * 1000, c * 1000, b / a, c / b);
    };
    line("add rows one at a time", f[0].AddOneByOne, f[1].AddOneByOne, f[2].AddOneByOne);
    line("AddSelectedToMix into an empty list", f[0].AddSelectedEmpty, f[1].AddSelectedEmpty,
         f[2].AddSelectedEmpty);
    line("AddSelectedToMix again (all duplicates)", f[0].AddSelectedFull, f[1].AddSelectedFull,
         f[2].AddSelectedFull);
    line("DeleteSelected of every other row", f[0].DeleteEveryOther, f[1].DeleteEveryOther,
         f[2].DeleteEveryOther);
}
