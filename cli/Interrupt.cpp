/*
 * Answers questions about caught signals from what Disk has counted, holding no state here.
 */
#include "cli/Interrupt.h"

#include "core/Disk.h"

void CatchInterrupt()
{
    Disk::CountInterrupts();
}

bool Interrupted()
{
    return Disk::InterruptCount() != 0;
}

bool AbortWanted()
{
    return Disk::InterruptCount() >= 2;
}

int InterruptSignal()
{
    return Disk::FirstInterrupt();
}

const char* SignalName(int signal)
{
    switch (signal) {
    case Disk::TerminateSignal:
        return "SIGTERM";
    case Disk::HangUpSignal:
        return "SIGHUP";
    // SIGINT is also the answer for 0, when none was caught.
    default:
        return "SIGINT";
    }
}
