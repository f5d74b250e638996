#include "Interrupt.h"

#include <csignal>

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
    // No SA_RESTART: a read waiting for an answer returns at once.
    action.sa_flags = 0;
    sigaction(SIGINT, &action, nullptr);
}

bool Interrupted()
{
    return InterruptSeen != 0;
}
