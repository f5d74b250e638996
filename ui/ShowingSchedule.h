#pragma once

#include <cstdint>
#include <functional>

// When a scan under way lets the window take a turn, and which turns show
// the rows found so far. Showing new rows is done in two turns, each
// followed by the window's own: the rows are sorted into the list first,
// then the view catches up with them and lays itself out, so that the
// window waits for only one of the two at a time. A showing sorts the new
// rows in and lays the view out afresh, which costs more as the list grows,
// so the wait after one is kept to a few times what it cost: the showings
// stay a small share of the scan. The clock is the caller's, so that the
// schedule needs no window and no real time.
class TShowingSchedule {
public:
    // Milliseconds on a clock that never goes back.
    using TClock = std::function<std::int64_t()>;

    // How often the window takes a turn while a scan goes on, at the most.
    static constexpr std::int64_t TurnIntervalMs = 15;
    // A gap between two turns this long means the program was held.
    static constexpr std::int64_t HeldMs = 100;
    // How often rows are shown, at the most, and the wait after a showing
    // as a multiple of its cost.
    static constexpr std::int64_t ShowIntervalMs = 50;
    static constexpr std::int64_t ShowCostShare = 4;

    enum class TTurn {
        // Too soon after the last turn: the scan goes on.
        None,
        // The window handles its events; what it shows stays.
        Events,
        // After the program was held (stopped, or starved of the processor):
        // input given meanwhile, perhaps still on its way from the display,
        // is taken before any new rows are shown.
        CatchUp,
        // Input given so far is taken against the rows on the screen, then
        // the rows found are sorted into the list.
        SortIn,
        // Input given so far is taken, then the view catches up with the
        // list.
        Show,
    };

    explicit TShowingSchedule(TClock clock);

    // A new scan: its first turn comes at once and shows.
    void Start();
    // What this turn does; a turn other than None is ended by EndTurn once
    // its work is done.
    TTurn BeginTurn();
    void EndTurn();

private:
    TClock FClock;
    // When the last turn ended, and whether it was a catch-up.
    std::int64_t FTurnEnded = 0;
    bool FTurnTaken = false;
    bool FCaughtUp = false;
    // The showing under way: begun, and its cost so far over both turns.
    TTurn FTurn = TTurn::None;
    std::int64_t FTurnBegun = 0;
    bool FSorted = false;
    std::int64_t FShowCost = 0;
    // When the last showing ended, and how long the next waits after it.
    std::int64_t FShown = 0;
    bool FShownOnce = false;
    std::int64_t FShowWait = ShowIntervalMs;
};
