/*
 * Decides from clock readings alone whether a scan gives way to the window, and for what. The
 * caller asks BeginTurn, does the work, then calls EndTurn, which measures it; a None turn is not
 * ended. FSorted carries a showing from its SortIn turn to its Show turn, even across a catch-up.
 */
#include "ui/ShowingSchedule.h"

#include <algorithm>
#include <utility>

TShowingSchedule::TShowingSchedule(TClock clock) : FClock(std::move(clock)) {}

void TShowingSchedule::Start()
{
    FTurnTaken = false;
    FCaughtUp = false;
    FTurn = TTurn::None;
    FSorted = false;
    FShowCost = 0;
    FShownOnce = false;
    FShowWait = ShowIntervalMs;
}

TShowingSchedule::TTurn TShowingSchedule::BeginTurn()
{
    const std::int64_t now = FClock();
    const std::int64_t sinceTurn = now - FTurnEnded;
    if (FTurnTaken && sinceTurn < TurnIntervalMs)
        return TTurn::None;
    // One catch-up after a hold, not two in a row: a machine so slow that
    // every gap is long still shows rows.
    const bool held = FTurnTaken && sinceTurn >= HeldMs && !FCaughtUp;
    FCaughtUp = held;
    FTurnBegun = now;
    if (held)
        FTurn = TTurn::CatchUp;
    else if (!FShownOnce || now - FShown >= FShowWait)
        FTurn = FSorted ? TTurn::Show : TTurn::SortIn;
    else
        FTurn = TTurn::Events;
    return FTurn;
}

void TShowingSchedule::EndTurn()
{
    const std::int64_t now = FClock();
    FTurnEnded = now;
    FTurnTaken = true;
    if (FTurn != TTurn::SortIn && FTurn != TTurn::Show)
        return;
    FShowCost += now - FTurnBegun;
    FSorted = FTurn == TTurn::SortIn;
    if (FSorted)
        return;
    // Sorting for 20 ms and laying out for 10 cost 30 together, so the next showing waits max(50,
    // 4 * 30) = 120 ms.
    FShowWait = std::max(ShowIntervalMs, ShowCostShare * FShowCost);
    FShowCost = 0;
    FShown = now;
    FShownOnce = true;
}
