/*
 * Checks the schedule's turns against scripted scans on a clock that moves only when told. Follow
 * plays a list of steps: it lets time pass, compares the turn given with the one expected, then
 * spends the turn's cost before ending it. The table covers pauses, costs and holds at their exact
 * limits, and the last test covers a restart.
 */
#include "ui/ShowingSchedule.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using TTurn = TShowingSchedule::TTurn;

// A clock the test sets: real time cannot be stepped to the millisecond, and
// the schedule's rules sit at exact distances in time.
struct TFakeClock {
    std::int64_t Now = 1000;
};

// One turn asked for: the time that passes before it, what the schedule
// makes of it, and how long its work takes.
struct TStep {
    // Counted from the end of the previous turn's work, or from the previous step if that was a
    // None.
    std::int64_t Before;
    TTurn Turn;
    std::int64_t Cost = 0;
};

// Turns are compared by name so that a failure prints words instead of enum values.
const char* Name(TTurn turn)
{
    switch (turn) {
    case TTurn::None:
        return "None";
    case TTurn::Events:
        return "Events";
    case TTurn::CatchUp:
        return "CatchUp";
    case TTurn::SortIn:
        return "SortIn";
    case TTurn::Show:
        return "Show";
    }
    return "?";
}

void Follow(TShowingSchedule& schedule, TFakeClock& clock, const std::vector<TStep>& steps,
            const std::string& what)
{
    for (std::size_t i = 0; i < steps.size(); ++i) {
        clock.Now += steps[i].Before;
        const TTurn turn = schedule.BeginTurn();
        // One side is a std::string so that the texts are compared, not the pointers. A failure
        // leaves Follow only, and the caller's loop goes on to the next case.
        ASSERT_EQ(Name(turn), std::string(Name(steps[i].Turn))) << what << ", step " << i;
        // A None turn is not ended, so the gap keeps growing from the last real turn: steps of 14,
        // 0 and 1 ms add up to the 15 that allow a Show.
        if (turn == TTurn::None)
            continue;
        clock.Now += steps[i].Cost;
        schedule.EndTurn();
    }
}

TEST(ShowingSchedule, TurnsOfAScan)
{
    struct TCase {
        const char* What;
        std::vector<TStep> Steps;
    };
    // Where a showing cost 30 ms, the wait is 120. One case asks at 119 ms and still gets Events,
    // then SortIn at 134; the next asks at exactly 120 and gets SortIn.
    const TCase cases[] = {
        {"a scan shows at once, in two turns, then waits the least pause between showings",
         {{0, TTurn::SortIn, 2},
          {5, TTurn::None},
          {10, TTurn::Show, 3},
          {15, TTurn::Events},
          {15, TTurn::Events},
          {15, TTurn::Events},
          {15, TTurn::SortIn},
          {15, TTurn::Show}}},
        {"a showing that cost 30 ms is followed by four times that before the next",
         {{0, TTurn::SortIn, 20},
          {15, TTurn::Show, 10},
          {15, TTurn::Events},
          {15, TTurn::Events},
          {15, TTurn::Events},
          {15, TTurn::Events},
          {15, TTurn::Events},
          {15, TTurn::Events},
          {14, TTurn::None},
          {15, TTurn::Events},
          {15, TTurn::SortIn}}},
        {"the next showing comes as soon as its wait is over",
         {{0, TTurn::SortIn, 20},
          {15, TTurn::Show, 10},
          {15, TTurn::Events},
          {15, TTurn::Events},
          {15, TTurn::Events},
          {15, TTurn::Events},
          {15, TTurn::Events},
          {15, TTurn::Events},
          {15, TTurn::Events},
          {15, TTurn::SortIn}}},
        {"a program held between the two turns of a showing takes input first",
         {{0, TTurn::SortIn}, {250, TTurn::CatchUp}, {15, TTurn::Show}}},
        {"held before a showing is due: the input is taken, then the rows are shown",
         {{0, TTurn::SortIn},
          {15, TTurn::Show},
          {15, TTurn::Events},
          {100, TTurn::CatchUp},
          {15, TTurn::SortIn}}},
        {"a gap just short of a hold is an ordinary turn", {{0, TTurn::SortIn}, {99, TTurn::Show}}},
        {"a machine that holds every turn long still shows rows every other turn",
         {{0, TTurn::SortIn},
          {300, TTurn::CatchUp},
          {300, TTurn::Show},
          {300, TTurn::CatchUp},
          {300, TTurn::SortIn}}},
        {"turns too close together give way to the scan",
         {{0, TTurn::SortIn}, {14, TTurn::None}, {0, TTurn::None}, {1, TTurn::Show}}},
    };
    for (const TCase& c : cases) {
        // Each case has its own clock and schedule, so no timing carries over. The clock is
        // declared first because the schedule reads it by reference.
        TFakeClock clock;
        TShowingSchedule schedule([&clock] { return clock.Now; });
        schedule.Start();
        Follow(schedule, clock, c.Steps, c.What);
    }
}

// A new scan starts over: its first turn comes at once and sorts in, whatever
// the scan before it was doing.
TEST(ShowingSchedule, ANewScanStartsOver)
{
    TFakeClock clock;
    TShowingSchedule schedule([&clock] { return clock.Now; });
    schedule.Start();
    Follow(schedule, clock, {{0, TTurn::SortIn, 40}}, "the first scan");
    schedule.Start();
    // The 1 ms step shows that the least gap between turns does not apply after Start. The last
    // SortIn comes 15 + 35 = 50 ms after the Show; had the first scan's 40 ms been kept, the wait
    // would be 160 and the turn Events.
    Follow(schedule, clock, {{1, TTurn::SortIn}, {15, TTurn::Show}, {15, TTurn::Events}, {35, TTurn::SortIn}},
           "the second scan, its wait unlengthened by the first's cost");
}

} // namespace
