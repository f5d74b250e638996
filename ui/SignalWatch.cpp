#include "SignalWatch.h"

#include "Error.h"

#include <QSocketNotifier>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace {

constexpr int Watched[] = {SIGTERM, SIGINT, SIGHUP};

// Written by the handler, so it has to be reachable without an object.
int PipeEnds[2] = {-1, -1};

extern "C" void NoteSignal(int signal)
{
    const int saved = errno;
    const unsigned char number = static_cast<unsigned char>(signal);
    // A full pipe already holds enough to wake the window up.
    [[maybe_unused]] const ssize_t written = write(PipeEnds[1], &number, 1);
    errno = saved;
}

void Handle(int signal, void (*handler)(int))
{
    struct sigaction action {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction(signal, &action, nullptr);
}

} // namespace

TSignalWatch::TSignalWatch(QObject* parent) : QObject(parent)
{
    if (pipe2(PipeEnds, O_CLOEXEC | O_NONBLOCK) != 0)
        throw TGlimpakError("Cannot watch for signals", std::strerror(errno));
    FNotifier = new QSocketNotifier(PipeEnds[0], QSocketNotifier::Read, this);
    connect(FNotifier, &QSocketNotifier::activated, this, &TSignalWatch::ReadPipe);
    for (const int signal : Watched)
        Handle(signal, NoteSignal);
}

TSignalWatch::~TSignalWatch()
{
    for (const int signal : Watched)
        Handle(signal, SIG_DFL);
    delete FNotifier;
    close(PipeEnds[0]);
    close(PipeEnds[1]);
    PipeEnds[0] = PipeEnds[1] = -1;
}

void TSignalWatch::ReadPipe()
{
    unsigned char number = 0;
    while (read(PipeEnds[0], &number, 1) == 1)
        emit Received(number);
}
