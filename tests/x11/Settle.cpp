// Waits until the program behind a window has handled every X event that
// reached it before: the window is pinged (_NET_WM_PING, which a Qt program
// answers from its event loop) and the answer awaited, three times over, so
// that what the program posted to itself meanwhile (a repaint, a drop) has
// run and been drawn too. The real-input tests wait on this instead of
// sleeping between gestures.
//   glimpak_x11_settle WINDOW TIMEOUT_SECONDS [WATCH_SECONDS]
// Exits 0 once answered, 1 if the window did not answer in time. Given
// WATCH_SECONDS, it asks again and again for that long, each time as soon
// as the window has answered, and prints the longest answer in
// milliseconds: the window's own delay, without a program's start in it.
#include <X11/Xlib.h>

#include <poll.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>

namespace {

using TClock = std::chrono::steady_clock;

constexpr int SRounds = 3;

struct TPing {
    Display* FDisplay;
    Window FWindow;
    Atom FProtocols;
    Atom FPing;
};

bool IsAnswer(const TPing& ping, const XEvent& event, long token)
{
    return event.type == ClientMessage && event.xclient.message_type == ping.FProtocols &&
           static_cast<Atom>(event.xclient.data.l[0]) == ping.FPing &&
           static_cast<Window>(event.xclient.data.l[2]) == ping.FWindow && event.xclient.data.l[3] == token;
}

void Send(const TPing& ping, long token)
{
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = ping.FWindow;
    event.xclient.message_type = ping.FProtocols;
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(ping.FPing);
    event.xclient.data.l[1] = CurrentTime;
    event.xclient.data.l[2] = static_cast<long>(ping.FWindow);
    event.xclient.data.l[3] = token;
    XSendEvent(ping.FDisplay, ping.FWindow, False, NoEventMask, &event);
    XFlush(ping.FDisplay);
}

// The answer comes back to the root window, where this program listens.
bool AwaitAnswer(const TPing& ping, long token, TClock::time_point deadline)
{
    for (;;) {
        while (XPending(ping.FDisplay)) {
            XEvent event;
            XNextEvent(ping.FDisplay, &event);
            if (IsAnswer(ping, event, token))
                return true;
        }
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - TClock::now());
        if (left.count() <= 0)
            return false;
        pollfd connection{ConnectionNumber(ping.FDisplay), POLLIN, 0};
        poll(&connection, 1, static_cast<int>(left.count()));
    }
}

// The three rounds of one settle; false if the window did not answer
// before the deadline.
bool Settle(const TPing& ping, TClock::time_point deadline)
{
    for (long round = 1; round <= SRounds; ++round) {
        Send(ping, round);
        if (!AwaitAnswer(ping, round, deadline))
            return false;
    }
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 3 && argc != 4) {
        std::fprintf(stderr, "usage: %s WINDOW TIMEOUT_SECONDS [WATCH_SECONDS]\n", argv[0]);
        return 2;
    }
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        std::fprintf(stderr, "%s: cannot open the display\n", argv[0]);
        return 1;
    }
    const TPing ping{display, static_cast<Window>(std::strtoul(argv[1], nullptr, 0)),
                     XInternAtom(display, "WM_PROTOCOLS", False),
                     XInternAtom(display, "_NET_WM_PING", False)};
    XSelectInput(display, DefaultRootWindow(display), StructureNotifyMask);
    const auto timeout = std::chrono::seconds(std::atoi(argv[2]));
    const auto watchEnd = TClock::now() + std::chrono::seconds(argc == 4 ? std::atoi(argv[3]) : 0);
    TClock::duration longest{};
    do {
        const auto asked = TClock::now();
        if (!Settle(ping, asked + timeout)) {
            std::fprintf(stderr, "%s: window %s did not answer\n", argv[0], argv[1]);
            return 1;
        }
        longest = std::max(longest, TClock::now() - asked);
    } while (TClock::now() < watchEnd);
    if (argc == 4)
        std::printf("%lld\n", static_cast<long long>(
                                  std::chrono::duration_cast<std::chrono::milliseconds>(longest).count()));
    XCloseDisplay(display);
    return 0;
}
