#include "Interrupt.h"

#include <csignal>
#include <poll.h>

namespace {

volatile std::sig_atomic_t InterruptSeen = 0;

extern "C" void NoteInterrupt(int)
{
    InterruptSeen = 1;
}

} // namespace

void CatchInterrupt()
{
    struct sigaction action {};
    action.sa_handler = NoteInterrupt;
    sigemptyset(&action.sa_mask);
    // No SA_RESTART: a blocked write or wait returns at once.
    action.sa_flags = 0;
    sigaction(SIGINT, &action, nullptr);
}

bool Interrupted()
{
    return InterruptSeen != 0;
}

bool WaitForInputUnlessInterrupted(int fd)
{
    // Ctrl-C is held back between the look at the flag and the wait, and let
    // through only inside ppoll, so that it cannot slip in unnoticed.
    sigset_t interrupt;
    sigset_t previous;
    sigemptyset(&interrupt);
    sigaddset(&interrupt, SIGINT);
    sigprocmask(SIG_BLOCK, &interrupt, &previous);
    bool ready = false;
    if (!Interrupted()) {
        pollfd watch{fd, POLLIN, 0};
        ready = ppoll(&watch, 1, nullptr, &previous) > 0;
    }
    sigprocmask(SIG_SETMASK, &previous, nullptr);
    return ready;
}
