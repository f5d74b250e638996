#include "Interrupt.h"

#include <cerrno>
#include <csignal>
#include <poll.h>

namespace {

constexpr int CaughtSignals[] = {SIGINT, SIGTERM, SIGHUP};

volatile std::sig_atomic_t FirstSignal = 0;
volatile std::sig_atomic_t SignalCount = 0;
volatile std::sig_atomic_t Resized = 0;

extern "C" void NoteInterrupt(int signal)
{
    if (FirstSignal == 0)
        FirstSignal = signal;
    if (SignalCount < 2)
        SignalCount = SignalCount + 1;
}

extern "C" void NoteResize(int /*signal*/)
{
    Resized = 1;
}

sigset_t CaughtSet()
{
    sigset_t set;
    sigemptyset(&set);
    for (const int signal : CaughtSignals)
        sigaddset(&set, signal);
    return set;
}

} // namespace

void CatchInterrupt()
{
    struct sigaction action {};
    action.sa_handler = NoteInterrupt;
    // One handler runs at a time, so the count cannot be torn.
    action.sa_mask = CaughtSet();
    // No SA_RESTART: a blocked write or wait returns at once.
    action.sa_flags = 0;
    for (const int signal : CaughtSignals)
        sigaction(signal, &action, nullptr);
}

void WatchTerminalSize()
{
    struct sigaction action {};
    action.sa_handler = NoteResize;
    sigemptyset(&action.sa_mask);
    // A resize must not cut a write or a wait short.
    action.sa_flags = SA_RESTART;
    sigaction(SIGWINCH, &action, nullptr);
}

bool TerminalResized()
{
    if (Resized == 0)
        return false;
    Resized = 0;
    return true;
}

bool Interrupted()
{
    return SignalCount != 0;
}

bool AbortWanted()
{
    return SignalCount >= 2;
}

int InterruptSignal()
{
    return FirstSignal;
}

const char* SignalName(int signal)
{
    switch (signal) {
    case SIGTERM:
        return "SIGTERM";
    case SIGHUP:
        return "SIGHUP";
    default:
        return "SIGINT";
    }
}

bool WaitForInputUnlessInterrupted(int fd)
{
    // The signals are held back between the look at the flag and the wait,
    // and let through only inside ppoll, so that none can slip in unnoticed.
    const sigset_t caught = CaughtSet();
    sigset_t previous;
    sigprocmask(SIG_BLOCK, &caught, &previous);
    bool ready = false;
    // Another signal (the terminal resized) only wakes the wait.
    while (!Interrupted()) {
        pollfd watch{fd, POLLIN, 0};
        const int result = ppoll(&watch, 1, nullptr, &previous);
        ready = result > 0;
        if (result >= 0 || errno != EINTR)
            break;
    }
    sigprocmask(SIG_SETMASK, &previous, nullptr);
    return ready;
}
